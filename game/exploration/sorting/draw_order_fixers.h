// The draw-order fixers: small trigger components on scenery that rewrite the sorting layer and order of
// the sprites of whoever walks past them (the player, a monster, a teacher, a dragged child, a chase
// obstacle) as they enter, stay in or leave the trigger area. They expect these shapes and leave whatever
// enters in another shape alone:
//   - the chapter-1 player: the entering collider on a child of the player's root, the player's sprite on
//     the root's first child (FixedLayer_Teacher, FixStoneBottonLayer);
//   - the later-chapter player and monsters: the sprite on the collider's object, the shadow on its first
//     child (Level2FixLayer);
//   - teachers: sprites on the collider's object's first and third children (FixedLayer_Teacher);
//   - dragged children (tag "PushObj"): the sprite on the first child (FixOrderInLayer).
#pragma once

#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"
#include "game/exploration/sorting/key_hole_status.h"

namespace engine {
class Collider2D;
}

// On a sprite that a chase obstacle or the player passes: drawn in front of an obstacle above it, and in
// front of or behind the player by the player's side of its parent.
class LayerCheck : public engine::Component {
  public:
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerStay2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<LayerCheck>& t);
};

// The later chapters' zones that move the player and the monsters to another sorting layer and order
// (Type 0 to 3), optionally taking the player out of its parent while inside.
class Level2FixLayer : public engine::Component {
  public:
    int Type = 0;
    bool sp = false;                            // also re-parent the player
    engine::Handle<engine::GameObject> parent;  // the player's parent again on leaving
    engine::Handle<engine::GameObject> player;

    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<Level2FixLayer>& t);
};

// A piece of scenery with a dividing line below it: drawn over the player standing behind the line, under
// it otherwise; a dragged child passing it is ordered the same way.
class FixOrderInLayer : public engine::Component {
  public:
    engine::Vec2 Center{};    // the dividing line's offset below the object
    bool Behindthis = false;  // the player is above the dividing line
    engine::Handle<engine::SpriteRenderer> self, shadow, small;

    void update() override;
    void onTriggerStay2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<FixOrderInLayer>& t);
};

// The stone button of the woodpecker class: the player passes under it until the clock is set upright.
class FixStoneBottonLayer : public engine::Component {
  public:
    engine::Handle<KeyHoleStatus> keyHole;

    void start() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<FixStoneBottonLayer>& t);

  private:
    void order(engine::Collider2D& other, int playerOrder, int ownOrder);
};

// Scenery that puts the chapter-1 player (and teachers) in front of or behind itself, by the flags set in
// the scene: the entry table's first matching row applies, and every matching row of the exit table.
class FixedLayer_Teacher : public engine::Component {
  public:
    bool ExitReset = false, Special = false, UpDollFix = false, SFix = false, TeacherFix = false,
         TeacherFix2 = false, NoSprite = false, SpUpDollFix = false;
    engine::Transform* _transform = nullptr;  // own transform, taken when it starts
    int OrderInLayer = 0;                     // the base order

    void start() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<FixedLayer_Teacher>& t);

  private:
    // OrderInLayer + 1 when the collider stands below this object (local y), else - 1.
    int orderAround(const engine::Collider2D& other) const;
};
