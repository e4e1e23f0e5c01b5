// PlayerShadow: makes the sprite mask on its object copy the player's current sprite and horizontal flip, and
// optionally follow the player, so that a masked shadow or silhouette always has the player's outline. It
// copies after the animators have run, so a sprite or flip changed in a frame shows in that frame.
#pragma once

#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"

class PlayerShadow : public engine::Component {
  public:
    engine::Handle<engine::SpriteRenderer> player;       // the sprite to copy
    engine::Handle<engine::SpriteMask> SelfMask;         // the mask on this object, taken when it starts
    engine::Handle<engine::GameObject> playerTransform;  // the object to follow, or none

    void start() override;
    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<PlayerShadow>& t);
};
