// What the per-language labels ask of the front end without knowing it: a label of the main menu joins the
// menu, which keeps its labels' own settings. The front end sets the hook from a static initialiser.
#pragma once

class TextLanguage;

struct LocalisedHooks {
    // Adds a label to the scene's main menu; false when the scene has none (or no front end is linked).
    static inline bool (*joinMenu)(TextLanguage& label) = nullptr;
};
