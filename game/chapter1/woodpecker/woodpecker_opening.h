// The woodpecker class's two camera moments: the opening, in which the player walks in to the stone button
// and back while the camera looks on, and the first sight of the fat boy, which a zone shows the first time
// the player walks into it.
#pragma once

#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class Collider2D;
}
class Player_n;
class PlayerCamera;

// On the player's object: it walks its own object and animates its sprite (child 0) while the controller
// stays off, which the scene starts with; at the end it switches the controller on and removes itself.
class WoodStartMove : public engine::Component {
  public:
    static constexpr engine::Vec3 kCameraAtButton{5.95f, 15.932f, -10};
    static constexpr engine::Vec3 kAtButton{5.98f, 16.932f, 0};
    static constexpr engine::Vec3 kBackFromButton{5.98f, 15.932f, 0};

    engine::Handle<Player_n> player;
    engine::Handle<engine::SpriteRenderer> playerSprite;
    engine::Handle<engine::SpriteRenderer> shadow;

    void awake() override;
    void start() override;
    static void reflect(engine::TypeBuilder<WoodStartMove>& t);

  private:
    engine::Routine StartMove();
    engine::Routine walkTo(engine::Vec3 point);
    void animate(bool walking);
};

// A zone: the first time the player walks into it, the camera leaves the player, glides down to the fat boy
// and zooms in while a dialogue runs, then comes back; the zone is gone after it.
class ForcusFatboy : public engine::Component {
  public:
    static constexpr engine::Vec3 kFatBoyView{5.95f, 3, -10};
    static constexpr float kZoomIn = 2.35f;

    engine::Handle<PlayerCamera> PC;
    engine::Handle<Player_n> player;
    bool Trigger = false;

    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<ForcusFatboy>& t);

  private:
    engine::Routine forcusFatboy();
};
