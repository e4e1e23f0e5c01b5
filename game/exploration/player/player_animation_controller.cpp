// The cutscene walker.
#include "game/exploration/player/player_animation_controller.h"

#include "engine/runtime/engine.h"

// Moves and animates a sprite on a script's orders. MoveToOneDirectionPos only starts the
// coroutine, which sets facing and look, steps to the goal and returns the look to idle; _moving
// is true from its start to its end. Animator calls go through ani and are skipped when there is
// none, so the walk itself works without an animator.
engine::Animator* PlayerAnimationController::ani() {
    return _animator.get();
}

void PlayerAnimationController::setFloat(const char* name, float value) {
    if (engine::Animator* a = ani()) a->setFloat(name, value);
}

void PlayerAnimationController::MoveToOneDirectionPos(engine::Vec2 to, bool run, PlayerDirection direction,
                                                      float moveSpeed) {
    startRoutine(MoveToOneDirectionPos_Coroutine(to, run, direction, moveSpeed));
}

engine::Routine PlayerAnimationController::MoveToOneDirectionPos_Coroutine(engine::Vec2 to, bool run,
                                                                           PlayerDirection direction,
                                                                           float moveSpeed) {
    _moving = true;
    setFloat("Direction", static_cast<float>(direction));
    setFloat("Idle", run ? 2 : 1);
    // moveSpeed must be above zero unless the object already stands at the goal, since only
    // arrival ends this loop.
    while (!engine::nearlyEqual(transform().position().xy(), to)) {
        co_await engine::nextPhysicsStep();
        // At speed 3 and a delta of 0.02 s the step is 0.06 units.
        const float step = moveSpeed * engine::Engine::current().time().deltaTime();
        transform().setPosition(engine::Vec3(engine::moveTowards(transform().position().xy(), to, step)));
    }
    // Read after the loop, so z is 0 if a step was taken and unchanged if the walk began at its
    // goal.
    const float z = transform().position().z;
    transform().setPosition({to.x, to.y, z});  // exactly there, not a rounding error beside it
    setFloat("Idle", 0);
    _moving = false;
}

void PlayerAnimationController::Play(const std::string& stateName) {
    if (engine::Animator* a = ani()) a->play(stateName);
}

void PlayerAnimationController::reflect(engine::TypeBuilder<PlayerAnimationController>& t) {
    t.method("Play", &PlayerAnimationController::Play);
}

ENGINE_REGISTER_COMPONENT(PlayerAnimationController)
