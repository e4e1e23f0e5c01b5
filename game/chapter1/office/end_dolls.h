// EndDolls: the far end of the teachers' office. When the player reaches its zone the player is walked to
// the end of the office and faces the room; along the dolls' dialogue the dolls wake one by one (the
// children 11, 16 and 14 on the lines that name them, then every other one, in child order, with a short
// random pause between them), and when the dialogue is over the player runs out down the office's exit
// while the scene fades out to the next. A player the teacher never caught here earns the achievement.
//
// The object: the zone's trigger, and the dolls as its children, each with a disabled animator that
// plays "End" (at least 17 children: 11, 14 and 16 are addressed by number).
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"

class GameMain;

class EndDolls : public engine::Component {
  public:
    // The end of the office, and the way out below it.
    static constexpr engine::Vec3 kEnd{77.5f, 12.5f, 0};
    static constexpr engine::Vec3 kOut{77.5f, 4.5f, 0};

    engine::Handle<engine::GameObject> player;  // the player's object (Player_n; child 0: the sprite)
    std::vector<engine::Handle<engine::Animator>> anims;  // each child's animator, in child order
    engine::Handle<GameMain> gameMain;
    bool trigger = false;  // set by hand (a binding), it starts the ending too
    bool Close = false;    // the player is inside the zone
    bool T = false;        // the zone has started the ending

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<EndDolls>& t);

  private:
    engine::Routine DollsStart();
    void wake(int child);
};
