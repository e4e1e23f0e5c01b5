// Pointer presses on colliders: the primary pointer (the first finger, which the left mouse button also
// drives) becomes mouse messages on the topmost collider (lowest z) under it, picked through the main
// camera: onMouseDown on the press, onMouseDrag every later frame while held, onMouseUp on release and
// onMouseUpAsButton when released over the same object. It stands above physics, rendering and input, which
// know nothing of each other.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/engine_system.h"

namespace engine {

class ColliderPointerSystem : public EngineSystem {
  public:
    ColliderPointerSystem();

    void pointerEvents() override;

    // Screen point (pixels, origin bottom left) to world point, or nullopt when nothing shows the world.
    // Through the main camera; without one, 100 pixels make one unit and the screen's origin is the world's.
    std::function<std::optional<Vec2>(Vec2 screen)> screenToWorld;

  private:
    GameObject* objectUnder(Vec2 screen) const;

    Handle<GameObject> pressed_;  // the object that got onMouseDown and waits for its release
};

}  // namespace engine
