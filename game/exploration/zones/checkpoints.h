// The checkpoints of a level. The checkpoints of a scene are the children of one parent, numbered by their
// place among its children from 0. Touching one stores its number in the progress record (PlayData.
// SavePoint) and saves; when the scene starts, the checkpoint whose number is stored puts the player and the
// main camera on itself, so with the record at 0 the first child is where the player starts. The number
// stays in the record across scene changes until a chapter's reset or the menu's chapter select clears it;
// scene scripts read it to skip what was already played.
//
// ResetPlayData_CH1, placed in chapter 1's first scene, clears the chapter's checkpoint state.
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"

class SavePoint : public engine::Component {
  public:
    enum class FacingDirection : int { Right = 0, Up = 1, Left = 2, Down = 3 };

    FacingDirection startFacingDirection = FacingDirection::Right;
    engine::Handle<engine::GameObject> player;
    engine::Handle<engine::Animator> playerAni;  // may be empty; its float "Direction" takes the facing
    int SaveInt = 0;                             // this checkpoint's number
    std::vector<engine::Handle<engine::GameObject>> savePoints;  // the parent's children, in order

    void awake() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<SavePoint>& t);
};
ENGINE_ENUM_NAMES(SavePoint::FacingDirection, "Right", "Up", "Left", "Down")

class ResetPlayData_CH1 : public engine::Component {
  public:
    void start() override;
    static void reflect(engine::TypeBuilder<ResetPlayData_CH1>&) {}
};
