// The shared trace events.
#include "game/foundation/trace/game_events.h"

// Gives each event its name and its argument labels; the template number counts those labels.
const engine::TraceEvent<1> kBattleStarted{"battle-start", {"kind"}};
const engine::TraceEvent<2> kBattleEnded{"battle-end", {"kind", "result"}};
const engine::TraceEvent<2> kPlayerCell{"cell", {"x", "y"}};
