// The trace events of the chapter-2 duels, besides the shared battle-start and battle-end: a monster's blow
// beginning, a fighter's health after a hit, a blow or a ball blocked, and a debate round going live.
#pragma once

#include "engine/core/trace.h"

// A monster starts a blow: its kind and the pattern (the lion's "LionAttack", 0 for the others).
extern const engine::TraceEvent<2> kDuelAttack;
// A fighter's health after it changed: "player", "monster" or "rival", and the health left.
extern const engine::TraceEvent<2> kDuelHealth;
// A blow or a light ball met a defence: who defended ("player" or "monster").
extern const engine::TraceEvent<1> kDuelBlock;
// The rogue monsters beaten in the scene, after each count.
extern const engine::TraceEvent<1> kRoguesBeaten;
// A debate round goes live: "player" (the beams) or "rival" (a volley), with the opinion stated.
extern const engine::TraceEvent<2> kDebateRound;
