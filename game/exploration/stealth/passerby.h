// Passerby_A: a background walker that loops between waypoints on the grid, pausing at each, with no sight,
// hearing or catch. It works in its parent's local coordinates throughout (its position, the waypoints and
// the home point are local positions and go to the grid as they are) and never marks grid cells. Its
// animator (on `_transform`) has an int "Direction" (down 0, right 1, up 2, left 3) and a float "Move".
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "game/exploration/path/node.h"

class Passerby_A : public engine::Component {
  public:
    NodePath Path;
    float MoveSpeed = 2;
    float MoveSpeed2 = 0;  // the speed kept through a pause
    float DelayTime = 0;
    std::vector<engine::Handle<engine::GameObject>> patrolCheck;  // taken by their local positions
    int Direction = 0;
    engine::Vec3 EnemyPos{};  // the home point
    engine::Handle<engine::Animator> anim;
    int state2 = 0;  // 0 loops through the waypoints; any other value ends a walk at its target
    int PatrolCount = 0;
    bool Restarting = false;  // a walk ends when it reaches a node
    bool Moving = false;
    engine::Handle<engine::GameObject> _transform;  // the walker's animator and home point are read from it

    // Walks to the target's cell, ending as soon as no more than SkipAmount nodes remain.
    engine::Routine Move(engine::Vec3 TargetPosition, int SkipAmount);
    // The pause at a waypoint, then the next leg.
    engine::Routine Delay();
    void DirectionSet(engine::Vec3 Goal);
    void ChangeTargerPosition(engine::Vec3 TargetPosition, int state);

    void awake() override;
    void start() override;
    static void reflect(engine::TypeBuilder<Passerby_A>& t);

  private:
    engine::Vec3 local() const { return transform().localPosition(); }
};
