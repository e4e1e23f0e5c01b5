// The debate's fighters: the player's presses, shield and hits; the rival's volleys and light balls; the
// block effect's floor.
#include "game/battle/duel/boss_battle_fighters.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "game/battle/duel/boss_battle_manager.h"
#include "game/battle/duel/clip_wait.h"
#include "game/battle/duel/duel_events.h"
#include "game/battle/platform_controller.h"
#include "game/exploration/camera/player_camera.h"
#include "game/foundation/audio/audio_player.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/util/game_object_pool.h"
#include "game/foundation/util/random.h"
#include "game/foundation/util/where.h"

namespace {

// Carries out both sides of the debate. The player's presses raise a charge kept on the manager;
// the rival forms light balls, and Shoot gives each its own routine, whose landing calls
// AttackCheck to turn the shield's state at that moment into a block or a hit. The free functions
// hold the rules for volley, shield area and flight step, and the components apply their results
// to the scene. Animator flags raised by one method are lowered by another, and LightBallCount
// decides when an attack is over, so raises and resets must stay paired.
constexpr engine::Color kHurtTint{1, 0.5f, 0.5f, 1};

}  // namespace

// Volley 0 is held back until the rival's health is 6 or less. At 7 the choice starts from 1; the
// first call at 6 gives 0 and sets the flag, which is not cleared here. From then on 0 is one of
// the choices while health is above 2, and at 2 or less it is the single one.
int ChooseVolley(float enemyHp, bool& ultimate) {
    if (ultimate) return enemyHp > 2 ? Random::Range(0, 6) : 0;
    if (enemyHp > 6) return Random::Range(1, 6);
    ultimate = true;
    return 0;
}

// Moves a point to the nearest place in the shield's area and flattens it to z 0: (0, -1, 5)
// becomes (-1.3, -0.8, 0).
engine::Vec3 ShieldBox(engine::Vec3 p) {
    return {engine::clamp(p.x, -1.6f, -1.3f), engine::clamp(p.y, -0.8f, -0.01f), 0};
}

void LightBallStep(LightBallFlight& f, bool shield, float speed) {
    if (f.done) return;
    if (engine::nearlyEqual(f.position, f.goal)) {
        f.done = true;
        return;
    }
    const float distance = engine::Vec2::distance(f.position.xy(), f.goal.xy());
    // With the shield down, a ball closer than 0.75 gets a goal mirrored through the old one: at x
    // 0.5 with goal 0, the new goal is -0.5, so it flies on through its target. This happens once
    // per flight, and the ball stands still for that step.
    if (distance < 0.75f && !shield && !f.goalMoved) {
        f.goal = f.goal * 2 - f.position;
        f.goalMoved = true;
    } else if (shield && f.goalMoved) {
        // The shield rose during the second leg, so the ball stops at the shield at once. With the
        // shield up earlier, it flies on to its first goal instead.
        f.position = ShieldBox(f.position);
        f.done = true;
    } else {
        // The speed is a distance per call, and BallRoutine calls once per physics step.
        f.position = engine::moveTowards(f.position, f.goal, speed);
    }
}

// ---- The player's fighter ---------------------------------------------------------------------------------

engine::Animator* BossBattle_Player::anim() {
    return _anim.get();
}

engine::SpriteRenderer* BossBattle_Player::sprite() {
    return _sprite.get();
}

Kestrum::GameObjectPool* BossBattle_Player::DefenceEffectPool() {
    return _DefenceEffectPool.get();
}

void BossBattle_Player::start() {
    if (!playerCamera) playerCamera = PlayerCamera::onMainCamera();
    // On a PC update reads the mouse itself. An image that still took clicks could pass the same
    // click to its button as well.
    if (DataManager::playData.IsPc) {
        for (const auto& button : {attackUI_Ani, defenseUI_Ani})
            if (button)
                for (engine::Image* image : button->gameObject().getComponentsInChildren<engine::Image>(true))
                    image->raycastTarget = false;
    }
    if (engine::Animator* a = anim())
        a->setController(PlatformController(AnimController_Mobil, AnimController_Pc));
}

// A button that is hidden, itself or through a parent, blocks its action for keys and mouse too,
// so showing and hiding buttons controls what the player may do.
bool BossBattle_Player::buttonShown(const engine::Handle<engine::Animator>& button) const {
    return button && button->gameObject().activeInHierarchy();
}

void BossBattle_Player::update() {
    if (!DataManager::playData.IsPc || !initialized || !manager) return;
    using engine::Input;
    using engine::KeyCode;
    const bool attack = Input::getKeyDown(KeyCode::Z) || Input::getMouseButtonDown(0);
    const bool defence = Input::getKeyDown(KeyCode::X) || Input::getMouseButtonDown(1);
    // The round decides when both inputs come in one frame: in the rival's round an attack press
    // falls through to the defence test.
    if (attack && manager->isPlayerRound)
        Attack();
    else if (defence && !manager->isPlayerRound)
        DefenseStart();
}

void BossBattle_Player::Attack() {
    if (!initialized || !buttonShown(attackUI_Ani) || !manager) return;
    attackUI_Ani->play("Atk_Cd");
    // From empty, 14 presses fill the charge: 13 give 0.975 and the next is capped at 1. The
    // method does not test the round itself; it relies on update or on the button being shown.
    manager->AttackFloat = engine::clamp01(manager->AttackFloat + 0.075f);
    if (playerCamera) playerCamera->CameraShake(0.2f, 0.01f);
}

void BossBattle_Player::DefenseStart() {
    if (!initialized || die || !buttonShown(defenseUI_Ani)) return;
    // The shield counts from the press, before the animation has moved, and stays up until
    // DefenseEnd is called.
    Defense = true;
    defenseUI_Ani->play("Def_Cd");
    if (engine::Animator* a = anim()) a->setBool("Defence", true);
}

void BossBattle_Player::DefenseSuccess() {
    if (engine::Animator* a = anim()) a->setBool("DefenceSuccess", true);
    // Emitted before the pool is looked up, so a block is reported even when no effect can be
    // shown.
    kDuelBlock.emit("player");
    Kestrum::GameObjectPool* pool = DefenceEffectPool();
    if (!pool) return;
    // The height varies from -1 to 3 relative to the player.
    if (engine::GameObject* effect = pool->GetPooledInstance(&transform()))
        effect->transform().setLocalPosition({2.4f, Random::Range(-2.0f, 2.0f) + 1, 0});
}

void BossBattle_Player::Hurt(float Damage) {
    if (Defense || !manager) return;
    ++HurtCount;
    manager->PlayerHp -= Damage;
    engine::Animator* a = anim();
    if (a) a->setBool("Hurt", true);
    if (playerCamera) playerCamera->CameraShake(0.2f, 0.025f);
    if (audioPlayer) audioPlayer->PlayAudio("Hurt Sound");
    HealthIcons::update(manager->playerHpUIList, manager->PlayerHp);
    kDuelHealth.emit("player", manager->PlayerHp);
    // Here die still tells the state before this hit. The killing blow therefore skips this branch
    // and sets "Die" below; a later hit stops the animator and flashes the sprite red for 0.1 s.
    if (die) {
        if (a) a->setEnabled(false);
        ColorToRed();
        invoke("BackColor", 0.1f);
    }
    // Health is not clamped: 0.5 less 0.5 gives 0 and counts as death, and later hits take it
    // below 0.
    if (manager->PlayerHp <= 0) {
        die = true;
        if (a) a->setBool("Die", true);
    }
}

void BossBattle_Player::DefenseEnd() {
    Defense = false;
    if (engine::Animator* a = anim()) a->setBool("Defence", false);
}

// Lowers the flag that DefenseSuccess raises and does not reset itself.
void BossBattle_Player::DeffenceSuccessAnimEvent() {
    if (engine::Animator* a = anim()) a->setBool("DefenceSuccess", false);
}

void BossBattle_Player::HurtAnimEvent() {
    if (engine::Animator* a = anim()) a->setBool("Hurt", false);
}

void BossBattle_Player::PlayerAudio(std::string clipName) {
    if (audioPlayer) audioPlayer->PlayAudio(clipName);
}

void BossBattle_Player::ColorToRed() {
    if (engine::SpriteRenderer* s = sprite()) s->color = kHurtTint;
}

void BossBattle_Player::BackColor() {
    if (engine::SpriteRenderer* s = sprite()) s->color = engine::Color::white();
}

void BossBattle_Player::reflect(engine::TypeBuilder<BossBattle_Player>& t) {
    using P = BossBattle_Player;
    t.field("AnimController_Mobil", &P::AnimController_Mobil)
        .field("AnimController_Pc", &P::AnimController_Pc)
        .field("manager", &P::manager)
        .field("playerCamera", &P::playerCamera)
        .field("defenseUI_Ani", &P::defenseUI_Ani)
        .field("attackUI_Ani", &P::attackUI_Ani)
        .field("audioPlayer", &P::audioPlayer)
        .method("Attack", &P::Attack)
        .method("DefenseStart", &P::DefenseStart)
        .method("DefenseEnd", &P::DefenseEnd)
        .method("DeffenceSuccessAnimEvent", &P::DeffenceSuccessAnimEvent)
        .method("HurtAnimEvent", &P::HurtAnimEvent)
        .method("PlayerAudio", &P::PlayerAudio)
        .method("ColorToRed", &P::ColorToRed)
        .method("BackColor", &P::BackColor);
}

ENGINE_REGISTER_COMPONENT(BossBattle_Player)

// ---- The rival ------------------------------------------------------------------------------------------

engine::Animator* BossBattle_Enemy::anim() {
    return _anim.get();
}

engine::SpriteRenderer* BossBattle_Enemy::sprite() {
    return _sprite.get();
}

void BossBattle_Enemy::onEnable() {
    // Ball number n belongs to child n, so the order of the children matters. A missing child
    // leaves a null entry, and InsLightBall then forms the ball at the rival's own position.
    for (int i = 0; i < kPositions; ++i)
        InsPositions[i] = i < transform().childCount() ? &transform().child(i)->gameObject() : nullptr;
    if (transform().childCount() < kPositions)
        engine::log::error("{0}: the rival has {1} of its twelve light-ball points", where(*this),
                           transform().childCount());
    if (engine::Animator* a = anim())
        a->setController(PlatformController(AnimController_Mobil, AnimController_Pc));
}

void BossBattle_Enemy::update() {
    // Attack becomes true with the first ball formed, so the count of 0 before that does not end
    // the attack early.
    if (initialized && Attack && LightBallCount == 0) AttackEnd();
}

void BossBattle_Enemy::AttackStart() {
    if (!initialized) return;
    engine::Animator* a = anim();
    if (a) a->setBool("Attack", true);
    // A missing manager counts as health 0, which gives volley 0 and sets the flag.
    const int type = ChooseVolley(manager ? manager->EnemyHp : 0, mode_UltimateMove);
    if (a) a->setFloat("AttackType", static_cast<float>(type));
}

void BossBattle_Enemy::AttackEnd() {
    Attack = false;
    if (engine::Animator* a = anim()) a->setBool("Attack", false);
}

void BossBattle_Enemy::Hurt() {
    if (!playerCamera) playerCamera = PlayerCamera::onMainCamera();
    if (playerCamera) playerCamera->CameraShake(0.2f, 0.025f);
    // Flashes twice: red from 0 to 0.1 s and again from 0.2 to 0.3 s.
    ColorToRed();
    invoke("BackColor", 0.1f);
    invoke("ColorToRed", 0.2f);
    invoke("BackColor", 0.3f);
}

void BossBattle_Enemy::ColorToRed() {
    if (engine::SpriteRenderer* s = sprite()) s->color = kHurtTint;
}

void BossBattle_Enemy::BackColor() {
    if (engine::SpriteRenderer* s = sprite()) s->color = engine::Color::white();
}

void BossBattle_Enemy::PlayAudio(std::string audioName) {
    if (audioPlayer) audioPlayer->PlayAudio(audioName);
}

void BossBattle_Enemy::AttackCheck() {
    if (!player) return;
    // The shield is read at the moment of the call, so one raised while the ball was in flight
    // still blocks it.
    if (player->Defense)
        player->DefenseSuccess();
    else
        player->Hurt(0.5f);
}

void BossBattle_Enemy::InsLightBall(int n) {
    if (n < 0 || n >= kPositions) {
        engine::log::warning("{0}: no light-ball point {1} (0 to 11); the ball is not formed", where(*this),
                             n);
        return;
    }
    // A ball still waiting at this point flies first, so that none is lost.
    if (waiting_[n]) Shoot(n);
    const engine::Vec3 at =
        InsPositions[n] ? InsPositions[n]->transform().position() : transform().position();
    engine::GameObject* ball =
        LightBall ? engine::Engine::current().instantiate(LightBall.name, at) : nullptr;
    if (!ball) {
        engine::log::error("{0}: no light ball can be made from the template \"{1}\"", where(*this),
                           LightBall.name);
        return;
    }
    // Point 0 draws at order 10 and point 11 at 21, which fixes the order of overlapping balls.
    if (auto* renderer = ball->getComponent<engine::SpriteRenderer>()) renderer->sortingOrder = n + 10;
    // Flag and count change after the ball exists. Otherwise a failed creation would leave update
    // waiting for a ball that is never shot.
    Attack = true;
    ++LightBallCount;
    LightBalls[n] = ball;
    waiting_[n] = true;
    PlayAudio("Forming Light Ball Sound");
}

void BossBattle_Enemy::Shoot(int n) {
    if (n < 0 || n >= kPositions || !waiting_[n]) {
        engine::log::warning("{0}: no light ball waits at point {1} to be shot", where(*this), n);
        return;
    }
    waiting_[n] = false;
    // The routine holds its own handle to the ball, so a new ball may take this point while the
    // old one is still in flight.
    startRoutine(BallRoutine(LightBalls[n]));
    PlayAudio("Shooting Light Ball Sound");
}

engine::Routine BossBattle_Enemy::BallRoutine(engine::Handle<engine::GameObject> ball) {
    // Lets the routine notice that the rival has gone. Members are read again only after this
    // handle is tested; the trembling loop gets by with local copies.
    engine::Handle<BossBattle_Enemy> self = this;
    auto& engine = engine::Engine::current();
    const engine::Vec3 start = ball ? ball->transform().position() : engine::Vec3{};
    const double tremble = engine.gameTimeNow() + LightBallShackTime;
    const float level = LightBallShackLevel;
    while (ball && engine.gameTimeNow() < tremble) {
        // The offset runs from -level to +level and is taken from the starting point, so the ball
        // shakes in place without drifting.
        ball->transform().setPosition({start.x + Random::Range(0.0f, 2 * level) - level,
                                       start.y + Random::Range(0.0f, 2 * level) - level, 0});
        co_await engine::nextPhysicsStep();
    }
    if (!self) co_return;
    // Counted off when the flight begins, not at the landing, so the attack can end with the last
    // ball still in the air. It comes before the ball test so that a ball destroyed while
    // trembling is counted too.
    --LightBallCount;
    if (!ball) co_return;
    ball->transform().setPosition(start);
    // The aim is taken once, with a small random spread, and does not follow the player
    // afterwards. Without a player the ball flies to a point near its start.
    const engine::Vec3 target = player ? player->transform().position() : start;
    LightBallFlight flight{start,
                           {target.x + Random::Range(-0.3f, 0.3f), target.y + Random::Range(-0.4f, 0.4f), 0}};
    auto shielded = [this] { return player && player->Defense; };
    while (!flight.done) {
        LightBallStep(flight, shielded(), LightBallShootSpeed);
        if (!flight.done) {
            ball->transform().setPosition(flight.position);
            co_await engine::nextPhysicsStep();
            if (!self || !ball) co_return;
        }
    }
    // A ball that reached its first goal with the shield up has not been put on the shield yet;
    // one stopped there already is not moved by this. No wait lies before AttackCheck, so the
    // picture and the outcome use the same shield state.
    ball->transform().setPosition(shielded() ? ShieldBox(flight.position) : flight.position);
    AttackCheck();
    engine::Handle<engine::Animator> ballAnim = ball->getComponent<engine::Animator>();
    if (ballAnim) ballAnim->setBool("End", true);
    engine::Handle<engine::SpriteRenderer> renderer = ball->getComponent<engine::SpriteRenderer>();
    // The ball counts as finished once its renderer or sprite has gone. The handle is captured by
    // value, so the test still works if the ball is destroyed during the wait.
    auto gone = [renderer] { return !renderer || !renderer->sprite; };
    auto wait = untilOrClipEnds(gone, ballAnim, "End", "A light ball waits for its end clip");
    co_await std::move(wait);
    if (ball) engine::Engine::current().destroy(ball.get());
}

void BossBattle_Enemy::RoundEnd() {
    if (manager) startRoutine(manager->Settlement());
}

void BossBattle_Enemy::reflect(engine::TypeBuilder<BossBattle_Enemy>& t) {
    using E = BossBattle_Enemy;
    t.field("AnimController_Mobil", &E::AnimController_Mobil)
        .field("AnimController_Pc", &E::AnimController_Pc)
        .field("manager", &E::manager)
        .field("player", &E::player)
        .field("playerCamera", &E::playerCamera)
        .field("LightBall", &E::LightBall)
        .field("LightBallShootSpeed", &E::LightBallShootSpeed)
        .field("LightBallShackTime", &E::LightBallShackTime)
        .field("LightBallShackLevel", &E::LightBallShackLevel)
        .field("audioPlayer", &E::audioPlayer)
        .method("AttackStart", &E::AttackStart)
        .method("AttackEnd", &E::AttackEnd)
        .method("Hurt", &E::Hurt)
        .method("PlayAudio", &E::PlayAudio)
        .method("AttackCheck", &E::AttackCheck)
        .method("InsLightBall", &E::InsLightBall)
        .method("Shoot", &E::Shoot)
        .method("RoundEnd", &E::RoundEnd)
        .method("ColorToRed", &E::ColorToRed)
        .method("BackColor", &E::BackColor);
}

ENGINE_REGISTER_COMPONENT(BossBattle_Enemy)

// ---- The block effect -----------------------------------------------------------------------------------

engine::ParticleSystem* DefenceEffectControl::particles() {
    return _particles.get();
}

void DefenceEffectControl::onEnable() {
    engine::Transform* parent = transform().parent();
    engine::ParticleSystem* system = particles();
    // The ground is searched for under the current parent at each enabling, which suits an effect
    // that DefenseSuccess takes from a pool.
    if (!parent || !system) return;
    system->setCollisionPlane(0, parent->find("Particle Ground Collision"));
}

void DefenceEffectControl::reflect(engine::TypeBuilder<DefenceEffectControl>&) {}

ENGINE_REGISTER_COMPONENT(DefenceEffectControl)
