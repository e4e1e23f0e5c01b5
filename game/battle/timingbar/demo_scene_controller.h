// DemoSceneController: the battle demo scenes show one timing-bar battle over and over. The rig is hidden
// while the scene wakes; once the fade-in is over the battle against the scene's opponent starts, and when it
// ends, won or lost, the scene loads itself again, which starts the battle anew.
#pragma once

#include "engine/core/registry.h"
#include "game/battle/timingbar/ch3_battle_types.h"

class DemoSceneController : public engine::Component {
  public:
    engine::Handle<engine::GameObject> battleGameobject;
    CH3_EmenyType emenyType = CH3_EmenyType::Punk;

    void BattleDemoFinish(engine::Object* sender, const ExitBattleArgs& e);

    void awake() override;
    void start() override;
    static void reflect(engine::TypeBuilder<DemoSceneController>& t);

  private:
    engine::Routine StartBattle();
    ExitBattleEventList::Subscription subscription_ = 0;
};
