// What the developer menu asks of the chapter-3 battle without knowing it: the battle switches its "God of
// Fight" mode through this hook, which the battle area sets from a static initialiser.
#pragma once

struct BattleCheatHooks {
    // Switches the mode in the running chapter-3 battle; false when none runs (or no battle area is linked).
    static inline bool (*godOfFight)() = nullptr;
};
