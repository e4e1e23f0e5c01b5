// The woodpecker class's puzzle: a stone button in the floor wired to the big clock and to a keyhole. A
// step on the button, or a lying child pushed onto it, turns the clock's pointer half-way and a release
// turns it back; only the fat boy, pushed onto the button, sets the mechanism off for good: the keyhole
// rises, the clock breaks, and a tap on the keyhole asks whether to call the magic woodpecker, whose yes
// ends the level.
//
// StoneButton writes the mechanism's state into KeyHole::status (the base KeyHoleStatus, which the
// exploration's draw-order fixer reads); KeyHole shows each new state once, and TriggerFatBoy notices the
// fat boy on the button.
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"
#include "game/exploration/sorting/key_hole_status.h"

namespace engine {
class Collider2D;
}
class Player_n;

class KeyHole : public KeyHoleStatus {
  public:
    // Where the player walks to use the keyhole, and how near counts as there already.
    static constexpr engine::Vec3 kStandPoint{6, 16.61f, 0};
    static constexpr float kNearEnough = 0.2f;
    // Above this local y the keyhole has risen out of the floor.
    static constexpr float kRisenY = 17.6f;
    // The last shot: the camera shakes while it glides up to the blackboard, and the level ends after it.
    static constexpr engine::Vec3 kBlackboardView{5.95f, 22.25f, -10};

    engine::Vec2 Center{};  // only y counts: above it the player stands at the keyhole's back
    engine::Handle<engine::GameObject>
        AllWoods;  // the woodpeckers: each child has an animator (bool "Trigger")
    engine::Handle<Player_n> player;
    engine::Handle<engine::Animator> Clock;       // states "Half", "HalfToZero", "FatBoy"
    engine::Handle<engine::Animator> BlackBoard;  // state "Open"
    bool trigger = false;                         // busy: the question runs, or the level is ending
    engine::AudioClipRef PointerTurn;
    engine::AudioClipRef FatEffect;
    engine::Handle<engine::Animator> anim;  // own animator: "Up", "Down", "HalfUp", "HalfDown"
    bool Behindthis = false;
    bool ClockBreak = false;  // the clock has played "FatBoy"; it follows the button no more
    Status status2 = Status::Start;

    void start() override;
    void update() override;
    void onTriggerStay2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    void onMouseDown() override;
    static void reflect(engine::TypeBuilder<KeyHole>& t);

  private:
    engine::Routine Triggggger();
    void pointerTurns(const engine::AudioClipRef& clip);
};

class StoneButton : public engine::Component {
  public:
    engine::Handle<::KeyHole> KeyHole;
    engine::Handle<engine::GameObject> player;  // carries Player_n; its child 0 is the sprite
    engine::Handle<engine::Animator> anim;      // own animator: "Down", "Up"
    bool First = false;                         // armed: the first contact after the start only arms it

    // The fat boy lies on the button: the mechanism works from now on, and the button counts no more.
    void MechanismStartWorking();

    void start() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    void onMouseDown() override;
    static void reflect(engine::TypeBuilder<StoneButton>& t);

  private:
    engine::Routine MoveToButton();
    // A contact the button never counts: a collider named or tagged to be left out, and the player's own
    // child colliders (its feet), so that one player is one press.
    bool ignored(const engine::GameObject& other) const;
    void sound(const char* state);
    Player_n* controller() const;

    bool working_ = false;  // MechanismStartWorking ran; the component goes at the frame's end
};

class TriggerFatBoy : public engine::Component {
  public:
    // Below this y the fat boy does not lie on the button far enough to weigh it down.
    static constexpr float kOnTheButtonY = 15.37f;
    static constexpr float kLockSeconds = 2;

    engine::Handle<Player_n> player;
    engine::Handle<::StoneButton> stoneButton;
    engine::Handle<engine::SpriteRenderer> fatBoySpriteRenderer;
    bool isTrigger = false;  // the mechanism has been started

    void update() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerStay2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<TriggerFatBoy>& t);

  private:
    void onTheButton(const engine::Collider2D& other);
    engine::Routine DieFatBoy();
};
