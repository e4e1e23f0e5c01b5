// ParkourPlayer: the base of a chase's runner. The runner is a child of the scrolling camera at a fixed
// height in the view and hops between seven lanes (local x -3 to 3) on the arrow keys, A and D, or the
// scene's left and right buttons; of two held directions the later one wins. Touching a solid obstacle
// (tagged "SpiderObstacle") hurts it: further hits are ignored while the variant's hurt effect runs, and
// health falls by one when the effect ends. At no health it dies once.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/enum_names.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"
#include "game/chase/framework/chase_event.h"
#include "game/foundation/audio/audio_player.h"

class ParkourPlayer : public engine::Component {
  public:
    enum class AniMoveDirection { Right = 0, Up = 1, Left = 2, Down = 3 };
    enum class ControlMoveDirection { Left = 0, Right = 1 };

    ChaseEvent PlayerHurt;  // at the start of each accepted hit
    ChaseEvent PlayerDead;  // once, when health reaches 0

    engine::Vec3 currentPos{};  // written to the local position every physics step
    engine::Vec3 oriPos{};      // the local position taken on the first enabled frame
    float speed = 5;            // lane-change speed, units per second
    int gridPerMove = 1;
    int gridClamp = 3;
    float moveRepeatTime = 0.25f;
    float moveRepeatCounter = 0;  // seconds since the last hop, counted only while controllable
    bool isInputting = false;
    ControlMoveDirection currentControlMovingDir = ControlMoveDirection::Left;
    int HP = 3;
    engine::Handle<AudioPlayer> audioPlayer;
    engine::Handle<engine::SpriteRenderer> playerRenderer;
    engine::Handle<engine::Animator> anim;

    bool IsMoving() const { return _isMoving; }
    virtual AniMoveDirection AniDirection() const { return _aniDirection; }
    virtual void AniDirection(AniMoveDirection value) { _aniDirection = value; }
    bool Controllable() const { return _controllable; }
    void Controllable(bool value) { _controllable = value; }
    bool IsDead() const { return _isDead; }
    bool IsHurting() const { return _isHurting; }

    // From the keyboard step and the scene's buttons: "Right" means right, anything else left.
    void InputDown(const std::string& moveDirection);
    void InputUp(const std::string& moveDirection);
    void Move_Control(ControlMoveDirection direction);
    engine::Routine Move_Control_IEnumerator(ControlMoveDirection direction);
    engine::Routine GetHurt();
    void DeadCheck();
    // Six toggles of the sprite, 0.125 s apart; it ends as it began.
    engine::Routine FlashingEffect();
    void MoveControl_Update();
    void MoveControl_LateUpdate();

    // The lane a hop from x ends on: x rounded to the nearest lane (halves to the even one), moved by
    // gridPerMove and kept within the outermost lanes.
    int HopTarget(float x, ControlMoveDirection direction) const;

    virtual void DeadProcess() = 0;
    virtual engine::Routine HurtEffect() = 0;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<ParkourPlayer>& t);

  protected:
    bool _isMoving = false;
    AniMoveDirection _aniDirection = AniMoveDirection::Down;
    bool _controllable = false;
    bool _isDead = false;
    bool _isHurting = false;

  private:
    engine::RoutineHandle hop_;
};

ENGINE_ENUM_NAMES(ParkourPlayer::AniMoveDirection, "Right", "Up", "Left", "Down")
ENGINE_ENUM_NAMES(ParkourPlayer::ControlMoveDirection, "Left", "Right")
