// MonsterRaceType: the kinds of monster a chapter-2 battle is fought against. The patrolling monsters carry
// their kind and the battle hub sets up the duel by it.
#pragma once

#include "engine/core/enum_names.h"

enum class MonsterRaceType { CrowMan = 0, MoonMoon = 1, Lion = 2, Gao = 3 };
ENGINE_ENUM_NAMES(MonsterRaceType, "CrowMan", "MoonMoon", "Lion", "Gao")

// "CrowMan", "MoonMoon", "Lion" or "Gao" for messages; "an unknown kind" for any other value.
const char* MonsterRaceTypeName(MonsterRaceType type);
