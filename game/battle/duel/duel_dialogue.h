// The duels' dialogue waits: a story dialogue played through the scene's hub, waited for (per physics step)
// until it has started and then until it has ended.
#pragma once

#include <string>

#include "engine/core/routine.h"

// Waits until a dialogue runs, then until it has ended. Goes on at once in a scene without a hub, and after
// 1 s (with a warning) when no dialogue starts, so that a missing block never holds a duel.
engine::Routine waitDialogue();
// Plays the dialogue of `key` and waits for it as above.
engine::Routine sayAndWait(std::string key);
// Whether a dialogue runs now.
bool dialogueRunning();
