// The bar rig's adapter: its place on the zooming camera, the bar animation's events, the camera and
// dark-hand shakes.
#include "game/battle/timingbar/bar_adaptive.h"

#include "engine/runtime/engine.h"
#include "game/battle/timingbar/new_movebar.h"
#include "game/foundation/util/shaking_effect.h"
#include "game/foundation/util/shaking_effector.h"

// Keeps the bar rig at a constant place and size on screen while the camera moves and zooms, and
// passes the rig's clip events on to the move bar. The offsets and scale measured once in start
// are the reference that lateUpdate rescales each frame by the camera's current size. Shakes are
// separate: the camera's goes through a shaker looked up beside the rig, the dark hands' through
// components below it whose strength a routine raises over time.
void ShakeBattleCamera(ShakingEffector* shaker, float amount) {
    if (!shaker) return;
    shaker->ShakePosition({amount, amount, amount}, 0.25f);
    shaker->ShakeRotation({amount, amount, amount}, 0.25f);
}

ShakingEffector* BattleCameraShakerUnder(engine::Transform* parent) {
    if (!parent) return nullptr;
    engine::Transform* camera = parent->find("Battle Camera");
    return camera ? camera->gameObject().getComponent<ShakingEffector>() : nullptr;
}

// A plain power by repeated multiplication: 0.5 with 2 gives 0.25. A power of zero or less gives
// 1.
float InvHigherPowers(float value, int pow) {
    float result = 1;
    for (int i = 0; i < pow; ++i) result *= value;
    return result;
}

// Raises the strength along a square curve, slow at first: from 0 to 2, half the time gives 0.5.
// The time is read after the wait, so the last pass lies at or past the end and the cap at 1 makes
// it land exactly on the target. A reach time of zero leaves the strength as it was.
engine::Routine CrossFadeShakingEffect(engine::Handle<ShakingEffect> target, float to, float reachTime) {
    if (!target) co_return;
    const float from = target->strength;
    auto& engine = engine::Engine::current();
    const double start = engine.gameTimeNow();
    while (engine.gameTimeNow() - start < reachTime) {
        co_await engine::nextPhysicsStep();
        // The target may have been destroyed during the wait.
        if (!target) co_return;
        const float e = static_cast<float>(engine.gameTimeNow() - start) / reachTime;
        target->strength = from + (to - from) * std::min(1.f, InvHigherPowers(e, 2));
    }
}

// ---- BarAdaptive
// ----------------------------------------------------------------------------------------------

ShakingEffector* BarAdaptive::battleCameraShaking() {
    // Looked up on first use and kept; while nothing is found, each call searches again. The
    // camera has to be a sibling of this rig, since the search begins at the parent.
    if (!_battleCameraShaking) _battleCameraShaking = BattleCameraShakerUnder(transform().parent());
    return _battleCameraShaking.get();
}

// Scales a length by the zoom since start: 10 measured at camera size 5 becomes 8 at size 4.
// Without a camera the length is returned unchanged.
float BarAdaptive::Adaptive(float f) const {
    return mainCamera ? f / baseCameraSize * mainCamera->orthographicSize : f;
}

// The offsets are camera minus rig, so lateUpdate subtracts them from the camera's position to get
// the rig's. Both use local positions, which agree only while the two share a parent space.
void BarAdaptive::start() {
    if (!mainCamera) return;
    const engine::Vec3 camera = mainCamera->transform().localPosition();
    const engine::Vec3 own = transform().localPosition();
    baseWidth = camera.x - own.x;
    baseHeight = camera.y - own.y;
    baseSizeX = transform().localScale().x;
    baseSizeY = transform().localScale().y;
    baseCameraSize = mainCamera->orthographicSize;
}

void BarAdaptive::lateUpdate() {
    // A base size of zero means that start has not measured a camera; Adaptive would divide by it.
    if (!mainCamera || baseCameraSize == 0) return;
    const engine::Vec3 camera = mainCamera->transform().localPosition();
    // Subtracting -10 puts the rig 10 units above the camera's z, whatever the zoom.
    transform().setLocalPosition(camera - engine::Vec3{Adaptive(baseWidth), Adaptive(baseHeight), -10});
    transform().setLocalScale({Adaptive(baseSizeX), Adaptive(baseSizeY), 1});
}

void BarAdaptive::AnimEvent_MoveTrue() {
    if (!movebar) return;
    movebar->canMove = true;
    // The final struggle skips this call but still gets its movement and, if set, its tutorial
    // objects.
    if (movebar->type != BarMode::FinalStruggle) movebar->WillEvent();
    if (movebar->tutorial) movebar->SetTutorialObjects();
}

void BarAdaptive::AnimEvent_RandomPart() {
    if (movebar) movebar->RandomParts();
}

void BarAdaptive::AnimEvent_EnemyAct() {
    if (movebar && movebar->type != BarMode::FinalStruggle) movebar->EnemyAciton();
}

void BarAdaptive::AnimEvent_Bar2Active() {
    if (movebar) movebar->Gao_Split_AnimationEvent_Bar2Active();
}

void BarAdaptive::AnimEvent_BarStartMove() {
    if (movebar) movebar->Gao_Split_AnimationEvent_BarStartMove();
}

void BarAdaptive::AnimEvent_RabbitBarStartMove() {
    if (movebar) movebar->Father_Rabbit_AnimationEvent_BarStartMove();
}

// Works in the final struggle alone, so a clip shared with other modes can carry the event without
// redrawing their parts. AnimEvent_RandomPart has no such condition.
void BarAdaptive::AnimEvent_BarReStart_FatherFinal() {
    if (movebar && movebar->type == BarMode::FinalStruggle) movebar->RandomParts();
}

// The event passes an int; any value but 0 counts as true.
void BarAdaptive::AnimEvent_SqueezeBar_AdjustMoveBarPos(int ultimate) {
    if (movebar) movebar->Rabbit_SqueezeBar_AdjustMoveBarPos(ultimate != 0);
}

void BarAdaptive::AnimEvent_SqueezeBar_End() {
    if (movebar) movebar->Rabbit_SqueezeBar_End();
}

void BarAdaptive::AnimEvent_SqueezeBar_ResetMoveBarPos() {
    if (movebar) movebar->Rabbit_SqueezeBar_ResetMoveBarPos();
}

void BarAdaptive::ShakeCamera(float amount) {
    ShakeBattleCamera(battleCameraShaking(), amount);
}

// The hands are searched below "PositionParent" by exact name; a missing link at any level gives
// nullptr, and the callers skip that hand.
ShakingEffect* BarAdaptive::darkHand(const char* name) {
    engine::Transform* parent = transform().find("PositionParent");
    engine::Transform* hand = parent ? parent->find(name) : nullptr;
    return hand ? hand->gameObject().getComponent<ShakingEffect>() : nullptr;
}

void BarAdaptive::StartShakingDarkHand(float timeToMaximum) {
    for (const char* name : {"Dark Hand_Left", "Dark Hand_Right"})
        if (ShakingEffect* shake = darkHand(name)) {
            shake->setEnabled(true);
            // Zeroed before the fade begins, because the fade takes its starting value from the
            // current strength; a repeated start would otherwise begin from the level last
            // reached.
            shake->strength = 0;
            CrossFadeShakingEffectValue(shake, 2, timeToMaximum);
        }
}

// Switches the effect off and leaves its strength as it is; StartShakingDarkHand resets it on the
// next use.
void BarAdaptive::StopShakingDarkHand() {
    for (const char* name : {"Dark Hand_Left", "Dark Hand_Right"})
        if (ShakingEffect* shake = darkHand(name)) shake->setEnabled(false);
}

void BarAdaptive::CrossFadeShakingEffectValue(ShakingEffect* target, float to, float reachTime) {
    startRoutine(CrossFadeShakingEffect(target, to, reachTime));
}

// The clips reach these methods through the strings, so a renamed method must keep its string or
// the clips must change with it.
void BarAdaptive::reflect(engine::TypeBuilder<BarAdaptive>& t) {
    t.field("mainCamera", &BarAdaptive::mainCamera)
        .field("movebar", &BarAdaptive::movebar)
        .method("AnimEvent_MoveTrue", &BarAdaptive::AnimEvent_MoveTrue)
        .method("AnimEvent_RandomPart", &BarAdaptive::AnimEvent_RandomPart)
        .method("AnimEvent_EnemyAct", &BarAdaptive::AnimEvent_EnemyAct)
        .method("AnimEvent_Bar2Active", &BarAdaptive::AnimEvent_Bar2Active)
        .method("AnimEvent_BarStartMove", &BarAdaptive::AnimEvent_BarStartMove)
        .method("AnimEvent_RabbitBarStartMove", &BarAdaptive::AnimEvent_RabbitBarStartMove)
        .method("AnimEvent_BarReStart_FatherFinal", &BarAdaptive::AnimEvent_BarReStart_FatherFinal)
        .method("AnimEvent_SqueezeBar_AdjustMoveBarPos", &BarAdaptive::AnimEvent_SqueezeBar_AdjustMoveBarPos)
        .method("AnimEvent_SqueezeBar_End", &BarAdaptive::AnimEvent_SqueezeBar_End)
        .method("AnimEvent_SqueezeBar_ResetMoveBarPos", &BarAdaptive::AnimEvent_SqueezeBar_ResetMoveBarPos)
        .method("ShakeCamera", &BarAdaptive::ShakeCamera)
        .method("StartShakingDarkHand", &BarAdaptive::StartShakingDarkHand)
        .method("StopShakingDarkHand", &BarAdaptive::StopShakingDarkHand);
}

ENGINE_REGISTER_COMPONENT(BarAdaptive)
