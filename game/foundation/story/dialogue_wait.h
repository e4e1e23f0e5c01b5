// The wait of a script that has just started a dialogue through the scene's hub: once per physics step,
// until the dialogue runs, then until it has ended.
#pragma once

#include "engine/core/routine.h"

// Goes on at once in a scene without a dialogue hub. The hub starts a dialogue inside ObjDialogSet, and a
// cell it cannot show still runs as one plain line, so the first half never waits long.
engine::Routine waitForDialogue();
