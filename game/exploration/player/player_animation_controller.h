// PlayerAnimationController: a player sprite that a cutscene moves by script. It walks the sprite in a
// straight line to a point with a fixed facing and a walking or running look (animator floats "Direction"
// and "Idle"), ignoring the grid and whatever stands in the way, and plays named animator states.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"

class PlayerAnimationController : public engine::Component {
  public:
    // The controllers' facing codes.
    enum class PlayerDirection { Right = 0, Up = 1, Left = 2, Down = 3 };

    engine::Transform& trans() { return transform(); }
    engine::Animator* ani();
    bool moving() const { return _moving; }

    void MoveToOneDirectionPos(engine::Vec2 to, bool run, PlayerDirection direction, float moveSpeed);
    // The straight walk, for callers that start it themselves: facing and look at once, then one step per
    // physics step at moveSpeed until the object stands at `to` (its z becomes 0).
    engine::Routine MoveToOneDirectionPos_Coroutine(engine::Vec2 to, bool run, PlayerDirection direction,
                                                    float moveSpeed);
    void Play(const std::string& stateName);

    static void reflect(engine::TypeBuilder<PlayerAnimationController>& t);

  private:
    void setFloat(const char* name, float value);

    engine::Sibling<engine::Animator> _animator{this};
    bool _moving = false;
};
