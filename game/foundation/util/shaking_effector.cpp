// The decaying shakes.
#include "game/foundation/util/shaking_effector.h"

#include "engine/runtime/engine.h"
#include "game/foundation/util/pose.h"
#include "game/foundation/util/random.h"

namespace {

// Game time stays in double until two times are subtracted; only the short difference is narrowed
// to float.
double now() {
    return engine::Engine::current().gameTimeNow();
}

// A random offset on each axis within ±level × k, drawn x, y, z in that order.
engine::Vec3 offset(engine::Vec3 level, float k) {
    // Range takes its ends in either order, so a negative level or k is harmless here.
    const float x = Random::Range(-level.x * k, level.x * k);
    const float y = Random::Range(-level.y * k, level.y * k);
    const float z = Random::Range(-level.z * k, level.z * k);
    return {x, y, z};
}

}  // namespace

void ShakingEffector::start() {
    ResetOriPos();
    ResetOriEulerAngle();
}

void ShakingEffector::ResetOriPos() {
    oriPos = pose::position(gameObject());
}

void ShakingEffector::ResetOriEulerAngle() {
    oriEuler = pose::eulerAngles(gameObject());
}

// Ask for a reset only while the object is at rest: taken in the middle of a shake, the displaced
// position would become the new rest position, for running shakes as well.
void ShakingEffector::ShakePosition(engine::Vec3 level, float duration, bool resetOriPos) {
    if (resetOriPos) ResetOriPos();
    startRoutine(PositionShake(level, duration));
}

void ShakingEffector::ShakeRotation(engine::Vec3 level, float duration, bool resetOriEulerAngle) {
    if (resetOriEulerAngle) ResetOriEulerAngle();
    startRoutine(RotationShake(level, duration));
}

// A duration of zero or less skips the loop, and with it the division, and just sets the rest
// position.
engine::Routine ShakingEffector::PositionShake(engine::Vec3 level, float duration) {
    const double startTime = now();
    while (now() - startTime < duration) {
        co_await engine::nextPhysicsStep();
        // The amplitude falls in a straight line: 0.5 s into a 2 s shake k is 0.75. Time moves on
        // during the wait, so the last k can dip just below zero.
        const float k = 1 - static_cast<float>(now() - startTime) / duration;
        pose::setPosition(gameObject(), oriPos + offset(level, k));
    }
    // The last offset is seldom exactly zero, so the rest position is written outright. A longer
    // shake still running displaces the object again on its next step.
    pose::setPosition(gameObject(), oriPos);
}

// Fades like PositionShake but writes only angles, so one shake of each kind can run together
// without overwriting the other.
engine::Routine ShakingEffector::RotationShake(engine::Vec3 level, float duration) {
    const double startTime = now();
    while (now() - startTime < duration) {
        co_await engine::nextPhysicsStep();
        const float k = 1 - static_cast<float>(now() - startTime) / duration;
        pose::setEulerAngles(gameObject(), oriEuler + offset(level, k));
    }
    pose::setEulerAngles(gameObject(), oriEuler);
}

// A stopped routine never reaches its own closing write, so the rest pose is restored here, after
// the stop.
void ShakingEffector::StopAllShaking() {
    stopAllRoutines();
    pose::setPosition(gameObject(), oriPos);
    pose::setEulerAngles(gameObject(), oriEuler);
}

void ShakingEffector::reflect(engine::TypeBuilder<ShakingEffector>& t) {
    t.method("ResetOriPos", &ShakingEffector::ResetOriPos)
        .method("ResetOriEulerAngle", &ShakingEffector::ResetOriEulerAngle)
        .method("StopAllShaking", &ShakingEffector::StopAllShaking);
}

ENGINE_REGISTER_COMPONENT(ShakingEffector)
