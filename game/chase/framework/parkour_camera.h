// ParkourCamera: the chase's scrolling camera. Each physics step it moves along its scroll direction at its
// speed; after each frame it keeps inside its clamp box. A hit slows it: the speed drops by 5 at once and
// comes back within a second.
#pragma once

#include "engine/core/registry.h"

class ParkourCamera : public engine::Component {
  public:
    engine::Vec2 moveDir{};
    engine::Vec2 clampPosMin{-999, -999};
    engine::Vec2 clampPosMax{999, 999};
    engine::RoutineHandle cameraSlow;  // the running slow-down, if any

    float MoveSpeed() const { return moveSpeed; }
    void MoveTowardsDirection(engine::Vec2 direction) { moveDir = direction; }
    engine::Routine CameraSlow();

    void fixedUpdate() override;
    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<ParkourCamera>& t);

  protected:
    float moveSpeed = 1;
};
