// Tweens: small timed changes to an object that run by themselves each frame in game time, such as a
// position shake for a door hit or a quake in a cutscene.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// A running tween; empty once it has ended or was killed, or its object is gone.
class TweenHandle {
  public:
    TweenHandle() = default;
    bool isActive() const;
    // Stops it where it is; with complete, it first jumps to its end (a shake: back to its rest position).
    void kill(bool complete = false);

  private:
    friend class Tween;
    explicit TweenHandle(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

class Tween {
  public:
    // Moves the object's local position by a new random offset within +-amount on each axis every frame, for
    // duration game seconds; with fadeOut the offsets shrink to nothing by the end. It ends exactly at the
    // position the object had when the shake began. A new shake of the same object takes over from a running
    // one and keeps its rest position.
    static TweenHandle shakePosition(GameObject& target, Vec3 amount, float duration, bool fadeOut = true);
    // Stops every tween of the object (see TweenHandle::kill); returns how many there were.
    static int kill(GameObject& target, bool complete = false);
};

}  // namespace engine
