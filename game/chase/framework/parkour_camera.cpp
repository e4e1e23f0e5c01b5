// The scrolling camera.
#include "game/chase/framework/parkour_camera.h"

#include <algorithm>

#include "engine/runtime/engine.h"

// Scrolls in the physics step and corrects the position in lateUpdate, so a scroll past the clamp
// box is pulled back in the same frame. CameraSlow touches only moveSpeed, which the next
// fixedUpdate reads.
void ParkourCamera::fixedUpdate() {
    const float step = engine::Engine::current().time().fixedDeltaTime();
    transform().translate(engine::Vec3{moveDir.x, moveDir.y, 0} * (moveSpeed * step));
}

void ParkourCamera::lateUpdate() {
    engine::Vec3 p = transform().position();
    // The lower bound is applied last, so it wins if the two bounds cross.
    p.x = std::max(clampPosMin.x, std::min(p.x, clampPosMax.x));
    p.y = std::max(clampPosMin.y, std::min(p.y, clampPosMax.y));
    transform().setPosition(p);
}

engine::Routine ParkourCamera::CameraSlow() {
    const float baseSpeed = moveSpeed;
    moveSpeed -= 5;
    const float step = engine::Engine::current().time().fixedDeltaTime();
    do {
        co_await engine::nextPhysicsStep();
        // From a speed of 8 the drop gives 3, and steps of 0.02 s add 0.1 each, so 50 steps
        // restore it. moveTowards ends on the target itself, which lets the loop compare exactly.
        moveSpeed = engine::moveTowards(moveSpeed, baseSpeed, 5 * step);
    } while (moveSpeed != baseSpeed);
}

void ParkourCamera::reflect(engine::TypeBuilder<ParkourCamera>& t) {
    t.field("moveDir", &ParkourCamera::moveDir)
        .field("clampPosMin", &ParkourCamera::clampPosMin)
        .field("clampPosMax", &ParkourCamera::clampPosMax);
}

ENGINE_REGISTER_COMPONENT(ParkourCamera)
