// The physics system: the world's place in the frame (steps, contact messages) and pointer presses on
// colliders.
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_internal.h"
#include "engine/render/camera.h"

namespace engine {

namespace {
RegisterSystem<PhysicsSystem> registerPhysics;

// The primary pointer this frame: the first finger, which the left mouse button also drives.
const Touch* primaryPointer(Touch& storage) {
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Touch t = Input::getTouch(i); t.fingerId == 0) {
            storage = t;
            return &storage;
        }
    return nullptr;
}
}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<detail::PhysicsWorld>(*this)) {
    screenToWorld = [](Vec2 screen) -> std::optional<Vec2> {
        if (Camera* camera = Camera::main()) return camera->screenToWorldPoint({screen.x, screen.y, 0}).xy();
        return screen / 100.0f;
    };
}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::physicsStep(float dt) {
    world_->step(dt);
}

void PhysicsSystem::afterPhysicsStep() {
    world_->deliver();
}

void PhysicsSystem::sceneUnloading(Scene& scene) {
    world_->sceneUnloading(scene);
}

void PhysicsSystem::pointerEvents() {
    Touch storage;
    const Touch* pointer = primaryPointer(storage);
    if (!pointer) {
        pressed_.reset();
        return;
    }
    auto objectUnder = [&]() -> GameObject* {
        std::optional<Vec2> world = screenToWorld ? screenToWorld(pointer->position) : std::nullopt;
        if (!world) return nullptr;
        Collider2D* top = Physics2D::overlapPoint(*world);
        return top ? &top->gameObject() : nullptr;
    };
    auto send = [](GameObject* object, const char* hook, void (Component::*message)()) {
        detail::PhysicsWorld::sendToObject(object, hook, [&](Component& c) { (c.*message)(); });
    };
    switch (pointer->phase) {
        case TouchPhase::Began:
            if (GameObject* hit = objectUnder()) {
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
                pressed_.reset();
                send(held, "onMouseUp", &Component::onMouseUp);
                if (pointer->phase == TouchPhase::Ended && objectUnder() == held)
                    send(held, "onMouseUpAsButton", &Component::onMouseUpAsButton);
            }
            break;
    }
}

}  // namespace engine
