// The corridor's door into the rainbow class: a press walks the player to the door and asks whether to go
// in; yes leaves for the next scene, no gives the player back.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/registry.h"

class Player_n;

class NextLevel : public engine::Component {
  public:
    // Where the player stands to go in.
    static constexpr engine::Vec3 kDoorStep{4.5f, 4.5f, 0};

    engine::Handle<engine::Animator>
        Player;  // the player's sprite animator: it faces up when the scene starts
    engine::Handle<Player_n> player;
    bool trigger = false;  // busy
    bool inputz = false;   // the door talks at once, without the walk

    void start() override;
    void onMouseDown() override;
    static void reflect(engine::TypeBuilder<NextLevel>& t);

  private:
    engine::Routine nextLevel();
};
