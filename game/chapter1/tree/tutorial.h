// The big-tree class's drag hint: a marker on the floor, a tip over the sleeping child to move and, while the
// player grips that child, an arrow on the side the player pulls from. It stays until a child has lain on the
// marker (then it is gone for good) or the player walks out through the exit zone; a child taken off the
// marker before any has stayed on it brings the hint back.
//
// The marker's object carries its sprite and a trigger collider with a kinematic body, so that it feels the
// children lying still on it as well as the one the player drags.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class Collider2D;
}

class Player_n;

class Tutorial : public engine::Component {
  public:
    engine::Handle<engine::GameObject> Bag;  // the sleeping child the hint is about
    engine::Handle<engine::GameObject> Tip;  // the tip, animator bool "tutorial"
    engine::Handle<Player_n> PN;
    bool success = false;  // a child has been on the marker; never cleared

    engine::SpriteRenderer* TutorialSprite();  // the marker: this object's sprite
    engine::Animator* BagAnim();               // Bag's animator: bools "ArrowOnL", "ArrowOnR"
    engine::Animator* TipAnim();

    void TutorialOn();
    void TutorialOff();

    void start() override;
    void update() override;
    void onTriggerStay2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<Tutorial>& t);

  private:
    engine::Sibling<engine::SpriteRenderer> _TutorialSprite{this};
    engine::Handle<engine::Animator> _BagAnim, _TipAnim;
};

// The way out of the sleepers' corner: the player walking through it switches the hint off (a child may still
// bring it back by leaving the marker).
class TutorialExitZone : public engine::Component {
  public:
    engine::Handle<Tutorial> tutorial;

    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<TutorialExitZone>& t);
};
