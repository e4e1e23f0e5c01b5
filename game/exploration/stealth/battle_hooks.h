// What a patrolling monster asks of the battle area without knowing it: the duel that its catch ends in.
// The battle area sets the hook from a static initialiser.
#pragma once

#include "game/exploration/stealth/monster_race_type.h"

namespace engine {
class Component;
}
class enemyAI_Monster;

struct BattleHooks {
    // Starts the duel of that kind against the monster through the scene's battle hub (the hub's
    // IntoBattle(type, monster)); `battleManager` is the monster's reference to the hub, or nullptr. False
    // when there is no hub to take the duel: the catch then ends as a won duel's return to exploration
    // would. Unset, every catch ends so.
    static inline bool (*intoBattle)(engine::Component* battleManager, MonsterRaceType type,
                                     enemyAI_Monster& monster) = nullptr;
};
