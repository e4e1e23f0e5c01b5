// What the dialogue hub asks of the scene's journal without knowing it: the journal sets the hook, and the
// hub calls it before every dialogue and question so that an open journal closes (its icon stays).
#pragma once

#include <functional>

struct DialogueHooks {
    // Closes the scene's journal if one is open; empty until the journal sets it.
    static inline std::function<void()> closeJournal;
};
