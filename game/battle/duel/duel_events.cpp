// The duels' trace events.
#include "game/battle/duel/duel_events.h"

// Each event lists its name and then its labels, in the order in which emit passes the values.
const engine::TraceEvent<2> kDuelAttack{"duel-attack", {"kind", "pattern"}};
const engine::TraceEvent<2> kDuelHealth{"duel-health", {"side", "hp"}};
const engine::TraceEvent<1> kDuelBlock{"duel-block", {"side"}};
const engine::TraceEvent<1> kRoguesBeaten{"rogues-beaten", {"count"}};
const engine::TraceEvent<2> kDebateRound{"debate-round", {"side", "opinion"}};
