// The camera's look at the classroom key: the first time the player walks into the zone the camera leaves
// the player, glides to the key and zooms in, rests there while a dialogue runs (the zone's own dialogue
// trigger says what the player sees), glides back and zooms out, and the zone is gone.
#pragma once

#include "engine/core/registry.h"

namespace engine {
class Collider2D;
}

class ForcusKey : public engine::Component {
  public:
    // The camera's orthographic size at the glide's start and at the key.
    static constexpr float kFarSize = 9, kNearSize = 4;
    // How far the camera moves each frame, whatever the frame's length.
    static constexpr float kStep = 0.5f;

    engine::Handle<engine::GameObject> Key;
    engine::Handle<engine::GameObject> player;  // the contact that entered the zone
    engine::Vec3 CameraPos{};                   // the camera's local position before the glide
    bool End = false;  // set on arriving at the key; cleared when the way back starts

    // The zoom of a glide whose camera is at cameraX, on its way between fromX and the key's x: kFarSize at
    // fromX, kNearSize at the key, clamped beyond. With the key and fromX at the same x the fraction has no
    // divisor, and the present size is kept.
    static float zoom(float cameraX, float fromX, float keyX, float present);

    void update() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<ForcusKey>& t);

  private:
    engine::Routine CameraForcus();
    engine::Routine CameraForcusFinish();

    bool started_ = false;  // the player's colliders enter one after another; one glide serves them all
};
