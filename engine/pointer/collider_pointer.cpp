// Mouse messages on colliders from the primary pointer.
#include "engine/pointer/collider_pointer.h"

#include "engine/core/guarded.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace engine {

namespace {
// Turns the phases of one pointer into mouse messages for game objects. Each call of
// pointerEvents() reads the pointer, and a press is mapped through screenToWorld to a physics
// point query that picks the object. pressed_ carries that object from the press to the release,
// so drag and release messages go to it even when the pointer has moved off it.
RegisterSystem<ColliderPointerSystem> registerColliderPointer;

// The primary pointer this frame: the first finger, which the left mouse button also drives.
const Touch* primaryPointer(Touch& storage) {
    // getTouch returns a copy, so the match is stored in the caller's Touch and the returned
    // pointer lives as long as that does.
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Touch t = Input::getTouch(i); t.fingerId == 0) {
            storage = t;
            return &storage;
        }
    return nullptr;
}

void send(GameObject* object, const char* hook, void (Component::*message)()) {
    sendToComponents(object, hook, [&](Component& c) { (c.*message)(); });
}
}  // namespace

ColliderPointerSystem::ColliderPointerSystem() {
    // This is only the default mapping and can be replaced from outside. Without a camera, pixel
    // (250, 100) becomes world point (2.5, 1).
    screenToWorld = [](Vec2 screen) -> std::optional<Vec2> {
        if (Camera* camera = Camera::main()) return camera->screenToWorldPoint({screen.x, screen.y, 0}).xy();
        return screen / 100.0f;
    };
}

GameObject* ColliderPointerSystem::objectUnder(Vec2 screen) const {
    std::optional<Vec2> world = screenToWorld ? screenToWorld(screen) : std::nullopt;
    if (!world) return nullptr;
    Collider2D* top = Physics2D::overlapPoint(*world);
    return top ? &top->gameObject() : nullptr;
}

void ColliderPointerSystem::pointerEvents() {
    Touch storage;
    const Touch* pointer = primaryPointer(storage);
    if (!pointer) {
        // A pointer that vanishes without an end phase drops the press silently: no onMouseUp is
        // sent.
        pressed_.reset();
        return;
    }
    switch (pointer->phase) {
        case TouchPhase::Began:
            if (GameObject* hit = objectUnder(pointer->position)) {
                pressed_ = hit;
                send(hit, "onMouseDown", &Component::onMouseDown);
            }
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (GameObject* held = pressed_.get()) send(held, "onMouseDrag", &Component::onMouseDrag);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (GameObject* held = pressed_.get()) {
                // Emptied before the messages go out, so the press is already over when the
                // handlers run.
                pressed_.reset();
                send(held, "onMouseUp", &Component::onMouseUp);
                // The object is picked afresh at the release position, so sliding off before
                // letting go gives onMouseUp alone. A cancelled touch never counts as a click.
                if (pointer->phase == TouchPhase::Ended && objectUnder(pointer->position) == held)
                    send(held, "onMouseUpAsButton", &Component::onMouseUpAsButton);
            }
            break;
    }
}

}  // namespace engine
