// The physics system: the world's place in the frame (steps, contact messages).
#include "engine/physics/physics_internal.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {
RegisterSystem<PhysicsSystem> registerPhysics;
}

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<detail::PhysicsWorld>(*this)) {}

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

}  // namespace engine
