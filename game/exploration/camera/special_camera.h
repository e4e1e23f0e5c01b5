// SpecialCamera: above a height line (a table the chapter-1 player can climb) it takes the camera over from
// the follow camera: it glides the camera to a fixed framing and then follows the player sideways only. Back
// below the line it glides the camera to the player's place in the follow camera's box and hands back.
// Glides move at most 0.15 units per physics step.
#pragma once

#include "engine/core/registry.h"

class PlayerCamera;

class SpecialCamera : public engine::Component {
  public:
    engine::Handle<PlayerCamera> PCamera;  // switched off and on; its Min and Max bound the glides
    engine::Handle<engine::GameObject> player;
    float Pos_Y = 0;           // the height line, against the player's local y
    engine::Vec3 TargetPos{};  // the framing above the line, as a local position; its x follows the player
    bool Trigger = false;      // taken over (the enter glide started)
    bool Trigger2 = false;     // being handed back (the exit glide started)
    bool tt = false;           // the enter glide has arrived

    void update() override;
    static void reflect(engine::TypeBuilder<SpecialCamera>& t);

  private:
    engine::Routine EnterTable();
    engine::Routine ExitTable();
    float clampX(float x) const;
};
