// The trace events that more than one area of the game reports; an area's own events are declared in the
// file that reports them (engine/core/trace.h says how to add one).
#pragma once

#include "engine/core/trace.h"

// A battle began, or ended: its kind ("duel", "debate", "timing-bar") and how it ended ("won", "lost").
extern const engine::TraceEvent<1> kBattleStarted;
extern const engine::TraceEvent<2> kBattleEnded;
// The player now stands in another cell of the walk grid.
extern const engine::TraceEvent<2> kPlayerCell;
