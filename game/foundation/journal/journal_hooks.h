// What the journal asks of the areas above it without knowing them: whether something of theirs holds the
// book shut right now. Each area sets its hook from a static initialiser; an unset hook holds nothing.
#pragma once

struct JournalHooks {
    // True while a duel runs (the battle area).
    static inline bool (*battling)() = nullptr;
    // True while a player controller is held still by a scene script or an animation (exploration).
    static inline bool (*playerLocked)() = nullptr;
};
