// The camera's glide to the key and back.
#include "game/chapter1/tree/forcus_key.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/player/walking.h"
#include "game/foundation/util/where.h"

namespace {
// Moves the main camera in local coordinates through two routines joined by the flag End.
// CameraForcus switches PlayerCamera off and steps to the key; update sees End, waits for silence
// and starts CameraForcusFinish, which steps back, switches PlayerCamera on and destroys the zone.
// CameraPos has to be stored before the first step, since the way back ends there.
void follow(engine::Camera& camera, bool on) {
    if (PlayerCamera* pc = camera.gameObject().getComponent<PlayerCamera>()) pc->setEnabled(on);
}
}  // namespace

// With fromX 0 and keyX 10, a camera at 5 is halfway and gets size 6.5. A key to the left works
// alike, as both differences turn negative.
float ForcusKey::zoom(float cameraX, float fromX, float keyX, float present) {
    if (keyX == fromX) return present;
    return engine::lerp(kFarSize, kNearSize, engine::clamp01((cameraX - fromX) / (keyX - fromX)));
}

void ForcusKey::onTriggerEnter2D(engine::Collider2D& other) {
    if (started_ || !other.gameObject().compareTag("Player")) return;
    started_ = true;
    player = &other.gameObject();
    startRoutine(CameraForcus());
}

void ForcusKey::update() {
    if (!End || walking::dialogueRuns()) return;
    // Cleared before the routine starts, or the next frame would start a second way back.
    End = false;
    startRoutine(CameraForcusFinish());
}

engine::Routine ForcusKey::CameraForcus() {
    engine::Camera* found = engine::Camera::main();
    if (!found || !Key) {
        engine::log::error("{0}: {1}, so the camera stays with the player", where(*this),
                           found ? "no key to look at" : "no main camera");
        co_return;
    }
    const engine::Handle<engine::Camera> camera = found;
    CameraPos = camera->transform().localPosition();
    follow(*camera, false);
    // The target keeps 10 units off the key along z: a key at (12, 3, 0) gives (12, 3, -10).
    const engine::Vec3 target = Key->transform().localPosition() - engine::Vec3{0, 0, 10};
    // At 0.5 a frame, 10 units take 20 frames. Losing the key or the player midway also ends the
    // loop, and End is still set, so the camera finds its way back.
    while (camera && Key && player && !engine::nearlyEqual(camera->transform().localPosition(), target)) {
        engine::Transform& t = camera->transform();
        t.setLocalPosition(engine::moveTowards(t.localPosition(), target, kStep));
        camera->orthographicSize = zoom(t.localPosition().x, player->transform().localPosition().x,
                                        Key->transform().localPosition().x, camera->orthographicSize);
        co_await engine::nextFrame();
    }
    End = true;
}

engine::Routine ForcusKey::CameraForcusFinish() {
    const engine::Handle<engine::Camera> camera = engine::Camera::main();
    if (!camera) co_return;
    // Without the key both ends of the zoom share one x, so zoom keeps the present size.
    const float keyX = Key ? Key->transform().localPosition().x : CameraPos.x;
    while (camera && !engine::nearlyEqual(camera->transform().localPosition(), CameraPos)) {
        engine::Transform& t = camera->transform();
        t.setLocalPosition(engine::moveTowards(t.localPosition(), CameraPos, kStep));
        camera->orthographicSize = zoom(t.localPosition().x, CameraPos.x, keyX, camera->orthographicSize);
        co_await engine::nextFrame();
    }
    if (camera) follow(*camera, true);
    engine::Engine::current().destroy(&gameObject());
}

void ForcusKey::reflect(engine::TypeBuilder<ForcusKey>& t) {
    t.field("Key", &ForcusKey::Key);
}

ENGINE_REGISTER_COMPONENT(ForcusKey)
