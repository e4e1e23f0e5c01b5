// DuelDemoTrigger: the battle demos' stand-in for a monster's catch and for a scene script's lead-in. When
// the player comes within reach of the trigger's object it holds the player at its cell and asks the battle
// hub for a duel of its kind, against its monster when it names one, the way a patrolling monster's catch and
// the classroom's lead-in do; without a player it asks once the scene's fade-in is over (the debate demo).
// It fires once.
#pragma once

#include "engine/core/registry.h"
#include "game/exploration/stealth/monster_race_type.h"

class BattleSceneManager;
class Player_Second;
class enemyAI_Monster;

class DuelDemoTrigger : public engine::Component {
  public:
    engine::Handle<BattleSceneManager> hub;
    engine::Handle<Player_Second> player;     // none: at once after the fade-in
    engine::Handle<enemyAI_Monster> monster;  // none: a duel without an exploration monster (the lion)
    MonsterRaceType kind = MonsterRaceType::CrowMan;
    float reach = 1.1f;  // world units between the player and the trigger's object

    void fixedUpdate() override;
    static void reflect(engine::TypeBuilder<DuelDemoTrigger>& t);

  private:
    bool fired_ = false;
};
