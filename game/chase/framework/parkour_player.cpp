// The chase runner's input, hops, hits and death.
#include "game/chase/framework/parkour_player.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "game/chase/framework/parkour_game_manager.h"

namespace {
// Turns held directions into lane hops, and trigger contacts into damage and a single death. The
// input methods record one held direction, and update() offers it to Move_Control until the repeat
// delay lets a hop through. The hop routine changes currentPos and fixedUpdate copies that to the
// transform, so other code must move an enabled runner through currentPos. A hit starts GetHurt,
// which lowers HP after the variant's effect; DeadCheck, run from update(), acts on the result.
const engine::TraceEvent kChaseHit{"chase-hit", {"health"}};

using engine::Input;
using engine::KeyCode;

ParkourPlayer::ControlMoveDirection parse(const std::string& moveDirection) {
    return moveDirection == "Right" ? ParkourPlayer::ControlMoveDirection::Right
                                    : ParkourPlayer::ControlMoveDirection::Left;
}

float frameTime() {
    return engine::Engine::current().time().deltaTime();
}
}  // namespace

void ParkourPlayer::start() {
    currentPos = transform().localPosition();
    oriPos = currentPos;
}

void ParkourPlayer::update() {
    MoveControl_Update();
    DeadCheck();
}

void ParkourPlayer::fixedUpdate() {
    transform().setLocalPosition(currentPos);
}

void ParkourPlayer::lateUpdate() {
    MoveControl_LateUpdate();
}

void ParkourPlayer::MoveControl_Update() {
    if (!Controllable()) return;
    if (Input::getKeyDown(KeyCode::LeftArrow) || Input::getKeyDown(KeyCode::A)) InputDown("Left");
    if (Input::getKeyDown(KeyCode::RightArrow) || Input::getKeyDown(KeyCode::D)) InputDown("Right");
    if (isInputting) Move_Control(currentControlMovingDir);
    // Added after the hop attempt, so a hop's own frame already counts toward the next one. With
    // 0.02 s frames and a delay of 0.25 s, a held key hops again 13 frames later, at 0.26 s.
    moveRepeatCounter += frameTime();
}

void ParkourPlayer::MoveControl_LateUpdate() {
    if (Input::getKeyUp(KeyCode::LeftArrow) || Input::getKeyUp(KeyCode::A)) InputUp("Left");
    if (Input::getKeyUp(KeyCode::RightArrow) || Input::getKeyUp(KeyCode::D)) InputUp("Right");
    if (Input::getKeyDown(KeyCode::LeftArrow) || Input::getKeyDown(KeyCode::A)) InputDown("Left");
    if (Input::getKeyDown(KeyCode::RightArrow) || Input::getKeyDown(KeyCode::D)) InputDown("Right");
}

void ParkourPlayer::InputDown(const std::string& moveDirection) {
    if (!Controllable()) return;
    isInputting = true;
    currentControlMovingDir = parse(moveDirection);
}

void ParkourPlayer::InputUp(const std::string& moveDirection) {
    // Letting go of the earlier of two held directions must not stop the later one, so a release
    // counts only for the current direction.
    if (parse(moveDirection) == currentControlMovingDir) isInputting = false;
}

void ParkourPlayer::Move_Control(ControlMoveDirection direction) {
    if (IsDead() || !Controllable() || moveRepeatCounter < moveRepeatTime) return;
    moveRepeatCounter = 0;
    // Two hop routines at once would pull currentPos.x toward different lanes, so the old one is
    // stopped first; the new target is worked out from wherever it left x.
    stopRoutine(hop_);
    hop_ = startRoutine(Move_Control_IEnumerator(direction));
}

int ParkourPlayer::HopTarget(float x, ControlMoveDirection direction) const {
    // The current rounding mode rounds halves to the even neighbour.
    int lane = static_cast<int>(std::nearbyint(x));
    lane += direction == ControlMoveDirection::Right ? gridPerMove : -gridPerMove;
    // From x = 1.5 a hop right rounds to 2 and ends on 3; from 3 it reaches 4 and is clamped to 3,
    // so the hop ends without moving.
    return lane < -gridClamp ? -gridClamp : (lane > gridClamp ? gridClamp : lane);
}

engine::Routine ParkourPlayer::Move_Control_IEnumerator(ControlMoveDirection direction) {
    _isMoving = true;
    const float target = static_cast<float>(HopTarget(currentPos.x, direction));
    engine::Handle<engine::GameObject> self = &gameObject();
    while (currentPos.x != target) {
        currentPos.x = engine::moveTowards(currentPos.x, target,
                                           speed * engine::Engine::current().time().fixedDeltaTime());
        co_await engine::nextPhysicsStep();
        if (!self) {
            _isMoving = false;
            co_return;
        }
    }
    _isMoving = false;
}

void ParkourPlayer::onTriggerEnter2D(engine::Collider2D& other) {
    if (IsDead() || IsHurting() || !other.gameObject().compareTag("SpiderObstacle") || other.isTrigger)
        return;
    startRoutine(GetHurt());
}

engine::Routine ParkourPlayer::GetHurt() {
    if (IsDead() || IsHurting()) co_return;
    _isHurting = true;
    // HP still holds the old value here, so the event reports what it will become: 2 for a hit at
    // HP 3.
    kChaseHit.emit(HP - 1);
    PlayerHurt.raise(*this);
    if (audioPlayer) audioPlayer->PlayAudio("Impact Obstacle");
    // HurtEffect runs before the subtraction and so can tell a last hit by HP being 1; _isHurting
    // stays set until both are done.
    co_await HurtEffect();
    HP -= 1;
    _isHurting = false;
}

void ParkourPlayer::DeadCheck() {
    if (IsDead() || HP > 0) return;
    // Set before the listeners run, so they see a dead runner and a repeated check returns early.
    _isDead = true;
    kChaseEnded.emit("dead");
    PlayerDead.raise(*this);
    DeadProcess();
}

engine::Routine ParkourPlayer::FlashingEffect() {
    for (int i = 0; i < 6; ++i) {
        co_await engine::seconds(0.125);
        if (playerRenderer) playerRenderer->setEnabled(!playerRenderer->enabled());
    }
}

void ParkourPlayer::reflect(engine::TypeBuilder<ParkourPlayer>& t) {
    using T = ParkourPlayer;
    t.field("speed", &T::speed)
        .field("gridPerMove", &T::gridPerMove)
        .field("moveRepeatTime", &T::moveRepeatTime)
        .field("_aniDirection", &T::_aniDirection)
        .field("HP", &T::HP)
        .field("audioPlayer", &T::audioPlayer)
        .field("playerRenderer", &T::playerRenderer)
        .field("anim", &T::anim);
    t.method("InputDown", &T::InputDown).method("InputUp", &T::InputUp);
}

ENGINE_REGISTER_COMPONENT(ParkourPlayer)
