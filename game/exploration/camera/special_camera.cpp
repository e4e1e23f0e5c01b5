// The camera over the table.
#include "game/exploration/camera/special_camera.h"

#include "game/exploration/camera/player_camera.h"

namespace {
constexpr float kGlide = 0.15f;
}

// Needs a live PCamera; callers check it first.
float SpecialCamera::clampX(float x) const {
    return engine::clamp(x, PCamera->Min.x, PCamera->Max.x);
}

void SpecialCamera::update() {
    if (!player || !PCamera) return;
    const float height = player->transform().localPosition().y;
    // Both flags start false, so the first frame off the line starts a glide whichever side the
    // player is on. Exactly at Pos_Y neither starts, and the current state is kept.
    if (height > Pos_Y && !Trigger)
        startRoutine(EnterTable());
    else if (height < Pos_Y && !Trigger2)
        startRoutine(ExitTable());
    const float x = clampX(player->transform().position().x);
    if (Trigger && tt) {
        const engine::Vec3 p = transform().position();
        transform().setPosition({x, p.y, p.z});
    }
    // Updated during the enter glide too, so that the glide heads for the player's present x.
    TargetPos.x = x;
}

engine::Routine SpecialCamera::EnterTable() {
    // Switched off before gliding, since the follow camera writes the same position in its own
    // updates.
    PCamera->setEnabled(false);
    Trigger = true;
    Trigger2 = false;
    tt = false;
    for (;;) {
        const engine::Vec3 local = transform().localPosition();
        if (engine::nearlyEqual(local, TargetPos)) {
            tt = true;
            co_return;
        }
        // Covers 3 units in 20 steps. Without the clamp on x, a glide could start from outside the
        // box.
        transform().setLocalPosition(
            engine::moveTowards({clampX(local.x), local.y, local.z}, TargetPos, kGlide));
        co_await engine::nextPhysicsStep();
        // The flags cancel the opposite glide: ExitTable clears Trigger, which ends this loop at
        // its next step, and EnterTable sets it to end the other.
        if (!Trigger || !PCamera) co_return;
    }
}

engine::Routine SpecialCamera::ExitTable() {
    Trigger = false;
    Trigger2 = true;
    for (;;) {
        if (!player || !PCamera) co_return;
        const engine::Vec3 p = player->transform().position();
        // Worked out again at each step because the player keeps moving; -10 is the follow
        // camera's own depth.
        const engine::Vec3 target{clampX(p.x), engine::clamp(p.y, PCamera->Min.y, PCamera->Max.y), -10};
        const engine::Vec3 local = transform().localPosition();
        if (engine::nearlyEqual(local, target)) {
            // Handed back only on arrival, so the follow camera does not take over halfway through
            // the glide.
            PCamera->setEnabled(true);
            co_return;
        }
        transform().setLocalPosition(engine::moveTowards(local, target, kGlide));
        co_await engine::nextPhysicsStep();
        if (Trigger) co_return;
    }
}

void SpecialCamera::reflect(engine::TypeBuilder<SpecialCamera>& t) {
    t.field("PCamera", &SpecialCamera::PCamera)
        .field("player", &SpecialCamera::player)
        .field("Pos_Y", &SpecialCamera::Pos_Y)
        .field("TargetPos", &SpecialCamera::TargetPos);
}

ENGINE_REGISTER_COMPONENT(SpecialCamera)
