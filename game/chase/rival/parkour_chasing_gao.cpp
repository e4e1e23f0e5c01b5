// The chase after the rival.
#include "game/chase/rival/parkour_chasing_gao.h"

#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "game/foundation/boot/fade.h"

namespace {
// Runs the chase after the rival from the run-up to a loss or a win, with components that find one
// another through Current(). StartGame brings the runner to its place, hands over control and sets
// the camera and the rival going. The runner's PlayerHurt event drives the manager's hurt effect
// and the camera's slowdown, and its death starts Restart. Meanwhile the rival looks for obstacles
// ahead in update() and fades over to a free lane in fixedUpdate(). Complete takes control away,
// runs both figures off and loads the next scene.
float physicsStep() {
    return engine::Engine::current().time().fixedDeltaTime();
}
}  // namespace

// ---- Manager ----------------------------------------------------------------------------------------------

void ParkourGameManager_ChasingGao::awake() {
    // Kept in a handle so that onDestroy can unsubscribe from this same runner without searching
    // again; it is empty by then if the runner went first.
    subscribedRunner_ = ParkourPlayer_ChasingGao::Current();
    if (subscribedRunner_)
        subscribedRunner_->PlayerHurt.add(
            *this, [this](engine::Component&) { startRoutine(StartPlayingHurtEffect()); });
}

void ParkourGameManager_ChasingGao::onDestroy() {
    if (subscribedRunner_) subscribedRunner_->PlayerHurt.remove(*this);
}

void ParkourGameManager_ChasingGao::MoveTowradToPos(engine::GameObject& object, engine::Vec2 pos,
                                                    float moveSpeed) {
    startRoutine(MoveTowradToPos_IEnumerator(&object, pos, moveSpeed));
}

// moveSpeed is a distance per physics step, not per second. The object comes as a handle because
// it may be destroyed between steps, which ends the move.
engine::Routine ParkourGameManager_ChasingGao::MoveTowradToPos_IEnumerator(
    engine::Handle<engine::GameObject> object, engine::Vec2 pos, float moveSpeed) {
    if (!object) co_return;
    const engine::Vec3 target{pos.x, pos.y, object->transform().localPosition().z};
    while (object && !engine::nearlyEqual(object->transform().localPosition(), target)) {
        const engine::Vec3 p = object->transform().localPosition();
        // Both axes advance by the full step independently, so the path need not be a straight
        // line: from (1, 2) to (0, 8) at 0.1, x arrives after about 10 steps and y after about 60.
        object->transform().setLocalPosition({engine::moveTowards(p.x, target.x, moveSpeed),
                                              engine::moveTowards(p.y, target.y, moveSpeed), p.z});
        co_await engine::nextPhysicsStep();
    }
}

engine::Routine ParkourGameManager_ChasingGao::StartGame() {
    // A scene missing one of these has said so (their accessors log it) and does not start.
    engine::Handle<ParkourPlayer_ChasingGao> runner = ParkourPlayer_ChasingGao::Current();
    engine::Handle<ParkourCamera_ChasingGao> camera = ParkourCamera_ChasingGao::Current();
    engine::Handle<ParkourEnemy_ChasingGao> gao = ParkourEnemy_ChasingGao::Current();
    if (!runner || !camera || !gao) co_return;

    co_await engine::seconds(0.5);
    // Objects may be destroyed during a wait, so the handles are tested again before they are
    // used.
    if (!runner) co_return;
    runner->StartRunningAni();
    const engine::Vec3 runnerStart{0, -4.5f, 10};
    while (runner && runner->transform().localPosition() != runnerStart) {
        runner->transform().setLocalPosition(
            engine::moveTowards(runner->transform().localPosition(), runnerStart, 0.25f));
        co_await engine::nextPhysicsStep();
    }
    if (!runner || !camera || !gao) co_return;
    runner->Controllable(true);
    // Enabled after the run-up because from here fixedUpdate writes currentPos to the transform
    // and would fight the loop above; on a first enabling, start() takes currentPos from the place
    // just reached.
    runner->setEnabled(true);
    ShowTutorial();
    invoke("DestoryTutorial", 4);
    camera->MoveTowardsDirection({0, 1});
    camera->setEnabled(true);
    kChaseStarted.emit("start");
    gao->StartMoving();

    const engine::Vec3 gaoPlace{0, 2, 10};
    while (gao && gao->transform().localPosition() != gaoPlace) {
        gao->transform().setLocalPosition(
            engine::moveTowards(gao->transform().localPosition(), gaoPlace, 0.1f));
        co_await engine::nextPhysicsStep();
    }
}

engine::Routine ParkourGameManager_ChasingGao::Restart() {
    if (auto fade = Fade::instance()) fade->FadeOut(3);
    co_await engine::seconds(4);
    engine::Engine::current().scenes().loadScene("3-3(UnSpider)");
}

engine::Routine ParkourGameManager_ChasingGao::Complete() {
    engine::Handle<ParkourPlayer_ChasingGao> runner = ParkourPlayer_ChasingGao::Current();
    engine::Handle<ParkourEnemy_ChasingGao> gao = ParkourEnemy_ChasingGao::Current();
    engine::Handle<ParkourCamera_ChasingGao> camera = ParkourCamera_ChasingGao::Current();
    if (!runner || !gao || !camera) co_return;
    // Covers a destroyed runner as well as a dead one, and is asked again after waits because the
    // state can change meanwhile.
    auto alive = [runner] { return runner && !runner->IsDead(); };

    if (alive()) {
        runner->Controllable(false);
        runner->setEnabled(false);  // the run-off moves the runner itself
    }
    // The moves to the middle lane are stopped when the run-offs start: two moves toward different points
    // would hold each other back for ever.
    engine::RoutineHandle gaoToMiddle = startRoutine(
        MoveTowradToPos_IEnumerator(&gao->gameObject(), {0, gao->transform().localPosition().y}, 0.05f));
    co_await engine::seconds(0.25);
    engine::RoutineHandle runnerToMiddle;
    if (alive())
        runnerToMiddle = startRoutine(MoveTowradToPos_IEnumerator(
            &runner->gameObject(), {0, runner->transform().localPosition().y}, 0.05f));
    // The camera climbs, and the run-off begins once its world y reaches -185. A camera that is
    // gone makes this false too, which ends the wait and leads to the return below.
    auto belowTheRunOff = [camera] { return camera && camera->transform().position().y < -185; };
    co_await engine::physicsStepsWhile(belowTheRunOff);
    if (!camera || !gao) co_return;
    // Units per second times seconds per step: at a speed of 5 and a 0.02 s step, 0.1 per step.
    // The value is read once, so later changes of the camera's speed do not alter the run-off.
    const float runOff = camera->MoveSpeed() * physicsStep();
    stopRoutine(gaoToMiddle);
    MoveTowradToPos(gao->gameObject(), {0, 8}, runOff);
    if (!alive()) co_return;  // the loss's restart has taken over
    stopRoutine(runnerToMiddle);
    co_await MoveTowradToPos_IEnumerator(&runner->gameObject(), {0, 8}, runOff);
    if (!alive()) co_return;
    if (auto fade = Fade::instance()) fade->FadeOut(1);
    co_await engine::seconds(1);
    engine::Engine::current().scenes().loadScene("3-3(Teacher)");
}

void ParkourGameManager_ChasingGao::reflect(engine::TypeBuilder<ParkourGameManager_ChasingGao>& t) {
    t.base<ParkourGameManager>();
}

// ---- Runner -----------------------------------------------------------------------------------------------

void ParkourPlayer_ChasingGao::awake() {
    // Nothing else asks for the manager before the chase starts, so its absence is reported here.
    ParkourGameManager_ChasingGao::Current();
}

void ParkourPlayer_ChasingGao::start() {
    ParkourPlayer::start();
    // StartRunningAni writes to the animator alone, so a start() that comes after it puts the
    // stored direction in its place.
    if (anim) anim->setFloat("Direction", static_cast<float>(AniDirection()));
}

void ParkourPlayer_ChasingGao::AniDirection(AniMoveDirection value) {
    ParkourPlayer::AniDirection(value);
    if (anim) anim->setFloat("Direction", static_cast<float>(value));
}

void ParkourPlayer_ChasingGao::StartRunningAni() {
    if (!anim) return;
    anim->setFloat("Idle", 2);
    anim->setFloat("Direction", 1);
}

engine::Routine ParkourPlayer_ChasingGao::HurtEffect() {
    // The knockback goes into currentPos for fixedUpdate to apply and is not undone, so hits add
    // up; a hop changes only x and can go on meanwhile.
    currentPos.y -= knockbackPos;
    oriPos.y = currentPos.y;
    if (HP == 1) {
        // The fatal hit: health reaches 0 at once and the death follows while the sprite still flashes.
        startRoutine(FlashingEffect());
        co_await engine::nextFrame();
    } else {
        co_await FlashingEffect();
    }
}

void ParkourPlayer_ChasingGao::DeadProcess() {
    // The reload runs on the manager while the runner does its own fall; with no manager the
    // runner still falls but this starts no reload.
    if (auto manager = ParkourGameManager_ChasingGao::Current()) manager->startRoutine(manager->Restart());
    startRoutine(DeadProcess_IEnumerator());
}

engine::Routine ParkourPlayer_ChasingGao::DeadProcess_IEnumerator() {
    while (currentPos.y != -10) {
        currentPos.y = engine::moveTowards(currentPos.y, -10, 0.1f);
        co_await engine::nextPhysicsStep();
    }
}

void ParkourPlayer_ChasingGao::PlayAudio(const std::string& audioName) {
    if (audioPlayer) audioPlayer->PlayAudio(audioName);
}

void ParkourPlayer_ChasingGao::reflect(engine::TypeBuilder<ParkourPlayer_ChasingGao>& t) {
    t.base<ParkourPlayer>();
    t.field("knockbackPos", &ParkourPlayer_ChasingGao::knockbackPos);
    t.method("PlayAudio", &ParkourPlayer_ChasingGao::PlayAudio);
}

// ---- Gao --------------------------------------------------------------------------------------------------

engine::SpriteRenderer* ParkourEnemy_ChasingGao::SpriteRenderer() {
    return _spriteRenderer.get();
}

engine::SpriteRenderer* ParkourEnemy_ChasingGao::ShadowRenderer() {
    if (!_shadowRenderer)
        if (engine::Transform* shadow = transform().find("Shadow"))
            _shadowRenderer = shadow->gameObject().getComponent<engine::SpriteRenderer>();
    return _shadowRenderer.get();
}

const std::array<int, 28>& ParkourEnemy_ChasingGao::TeleportOffsets() {
    static const std::array<int, 28> offsets = [] {
        std::array<int, 28> o{};
        // Gives 0, -1, 1, -2, 2 and so on to 13, then -14: nearest lanes first, the left one
        // before the right at equal distance.
        for (int k = 1; k <= 13; ++k) {
            o[2 * k - 1] = -k;
            o[2 * k] = k;
        }
        o[27] = -14;
        return o;
    }();
    return offsets;
}

void ParkourEnemy_ChasingGao::update() {
    DetectTeleport();
}

void ParkourEnemy_ChasingGao::fixedUpdate() {
    Teleport();
}

void ParkourEnemy_ChasingGao::DetectTeleport() {
    engine::Transform* parent = transform().parent();
    const float laneZero = (parent ? parent->position().x : 0) - 3;
    const float y = transform().position().y;
    for (int i = 0; i < kLanes; ++i) {
        engine::RaycastHit2D hit = engine::Physics2D::raycast({laneZero + i, y}, {0, 1}, 7, dodgedLayerMask);
        haveObstacleRoad[i] = hit && hit.collider->gameObject().compareTag("SpiderObstacle");
        // Tested inside the loop, so lanes beyond i still carry the previous frame's result. A
        // lane picked on such a result is tested again when its own ray is cast, and may be given
        // up for another in the same call.
        if (haveObstacleRoad[teleportedPos]) GetTeleportPos();
    }
    if (!haveObstacleRoad[teleportedPos]) stuck_ = false;
}

void ParkourEnemy_ChasingGao::GetTeleportPos() {
    for (int offset : TeleportOffsets()) {
        const int lane = teleportedPos + offset;
        // With the rival in lane 3 and lanes 3 and 2 blocked, offsets 0 and -1 fail and +1 gives
        // lane 4.
        if (lane < 0 || lane >= kLanes || haveObstacleRoad[lane]) continue;
        PlayAudio("Teleport Sound");
        teleportedPos = lane;
        // This just records the choice; Teleport fades the sprite out and makes the move in the
        // physics step.
        isTeloport = true;
        stuck_ = false;
        return;
    }
    // Every lane is blocked: one sound for the attempt, not one for every ray of every frame.
    if (!stuck_) PlayAudio("Teleport Sound");
    stuck_ = true;
}

void ParkourEnemy_ChasingGao::Teleport() {
    engine::SpriteRenderer* sprite = SpriteRenderer();
    if (!sprite) return;
    engine::SpriteRenderer* shadow = ShadowRenderer();
    // A full fade lasts about 0.1 s: with a 0.02 s step alpha changes by 0.2 a step, about five
    // steps out and five back in.
    const float fade = physicsStep() / 0.1f;
    if (isTeloport) {
        // The jump waits until the sprite is invisible. It uses teleportedPos as it stands at that
        // moment, so a lane changed during the fade is honoured, and it keeps the current y.
        if (sprite->color.a <= 0) {
            transform().setLocalPosition(
                {static_cast<float>(teleportedPos - 3), transform().localPosition().y, 10});
            isTeloport = false;
        } else {
            sprite->color.a -= fade;
            if (shadow) shadow->color.a -= fade;
        }
    } else if (sprite->color.a < 1) {
        sprite->color.a += fade;
        if (shadow) shadow->color.a += fade;
    }
}

void ParkourEnemy_ChasingGao::onTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().compareTag("SpiderObstacle"))
        if (engine::SpriteRenderer* sprite = SpriteRenderer()) sprite->color.a -= 0.5f;
}

void ParkourEnemy_ChasingGao::onTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().compareTag("SpiderObstacle"))
        if (engine::SpriteRenderer* sprite = SpriteRenderer()) sprite->color.a += 0.5f;
}

void ParkourEnemy_ChasingGao::PlayAudio(const std::string& audioName) {
    // The leading :: names the class, since inside this component plain AudioPlayer is a method.
    if (::AudioPlayer* player = AudioPlayer()) player->PlayAudio(audioName);
}

void ParkourEnemy_ChasingGao::reflect(engine::TypeBuilder<ParkourEnemy_ChasingGao>& t) {
    t.base<ParkourEnemy>();
    t.field("isTeloport", &ParkourEnemy_ChasingGao::isTeloport)
        .field("dodgedLayerMask", &ParkourEnemy_ChasingGao::dodgedLayerMask);
    t.method("PlayAudio", &ParkourEnemy_ChasingGao::PlayAudio);
}

// ---- Camera -----------------------------------------------------------------------------------------------

void ParkourCamera_ChasingGao::awake() {
    subscribedRunner_ = ParkourPlayer_ChasingGao::Current();
    if (subscribedRunner_)
        subscribedRunner_->PlayerHurt.add(*this, [this](engine::Component&) {
            // A hit while a slowdown is still held here starts no second one, so slowdowns do not
            // stack.
            if (!cameraSlow) cameraSlow = startRoutine(CameraSlow());
        });
}

void ParkourCamera_ChasingGao::start() {
    moveSpeed = camMoveSpeed;
}

void ParkourCamera_ChasingGao::onDestroy() {
    if (subscribedRunner_) subscribedRunner_->PlayerHurt.remove(*this);
}

void ParkourCamera_ChasingGao::reflect(engine::TypeBuilder<ParkourCamera_ChasingGao>& t) {
    t.base<ParkourCamera>();
    t.field("camMoveSpeed", &ParkourCamera_ChasingGao::camMoveSpeed);
}

// ---- Ending area ------------------------------------------------------------------------------------------

void ParkourEndingTriggerArea_ChasingGao::Fire() {
    if (auto manager = ParkourGameManager_ChasingGao::Current()) manager->PrepareComplete();
}

ENGINE_REGISTER_COMPONENT(ParkourGameManager_ChasingGao)
ENGINE_REGISTER_COMPONENT(ParkourPlayer_ChasingGao)
ENGINE_REGISTER_COMPONENT(ParkourEnemy_ChasingGao)
ENGINE_REGISTER_COMPONENT(ParkourCamera_ChasingGao)
ENGINE_REGISTER_COMPONENT(ParkourEndingTriggerArea_ChasingGao)
