// The player side of the duel: commands, cooldowns, the defence window, blows taken, the loss and the
// school-boss achievements.
#include "game/battle/duel/player_battle.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "game/battle/duel/battle_health.h"
#include "game/battle/duel/battle_scene_manager.h"
#include "game/battle/duel/duel_defeat.h"
#include "game/battle/duel/duel_dialogue.h"
#include "game/battle/duel/duel_events.h"
#include "game/battle/duel/monster_battle.h"
#include "game/battle/platform_controller.h"
#include "game/exploration/camera/player_camera.h"
#include "game/foundation/achievements/achievement_controller.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/trace/game_events.h"
#include "game/foundation/util/random.h"

namespace {

// Turns commands into timed states that the animator and its clips carry out. A command passes the
// gates in AttackStart or DefenseStart, raises a flag with its animator bool and notes an end time
// on the game clock; update later compares those end times with the current time to lift cooldowns
// and the hurt pause. Damage travels apart from the commands: a clip event calls AttackCheck to
// hit the monster, while blows taken change HP and then go through lostHealth, which redraws the
// icons and starts the loss at zero. Init must run first, since update and both commands do
// nothing until it has.
double now() {
    return engine::Engine::current().gameTimeNow();
}

engine::Animator* buttonOf(const engine::Handle<engine::Image>& image) {
    if (!image) return nullptr;
    engine::Transform* parent = image->transform().parent();
    return parent ? parent->gameObject().getComponent<engine::Animator>() : nullptr;
}

void setInCD(engine::Animator* button, bool on) {
    if (button) button->setBool("InCD", on);
}

// Back to neither striking nor guarding, with no block to show.
void clearMoves(engine::Animator& a) {
    a.setBool("Defense", false);
    a.setBool("Attack", false);
    a.setInt("DefenseSuccess", 0);
}

}  // namespace

// From 30 the window goes 28, 26, 24, 22, 20 and then stays at 20.
float NextDefenseWindow(float DefenseEffectFarme) {
    return engine::clamp(DefenseEffectFarme - 2, 20, 30);
}

// With 0.5 s left of a 1.5 s cooldown the fill is 0.33. An end time already past gives a negative
// share, which the clamp turns into 0, so callers need not reset it.
float CooldownFill(double endTime, double now, float coldTime) {
    if (coldTime <= 0) return 0;
    return engine::clamp01(static_cast<float>((endTime - now) / coldTime));
}

engine::Animator* PlayerBattle::anim() {
    return _anim.get();
}

engine::AudioSource* PlayerBattle::audioSource() {
    return _audioSource.get();
}

engine::Animator* PlayerBattle::attackButton() const {
    return buttonOf(AtkImage);
}

engine::Animator* PlayerBattle::defenseButton() const {
    return buttonOf(DefImage);
}

// The animator stays off until Init, so the fighter does not animate before its duel.
void PlayerBattle::start() {
    playerCam = PlayerCamera::onMainCamera();
    if (engine::Animator* a = anim()) {
        a->setEnabled(false);
        a->setController(PlatformController(AnimController_Mobil, AnimController_Pc));
    }
    // On the desktop update reads the mouse itself, so the button images must not catch the
    // pointer.
    if (DataManager::playData.IsPc) {
        if (AtkImage) AtkImage->raycastTarget = false;
        if (DefImage) DefImage->raycastTarget = false;
    }
}

engine::Routine PlayerBattle::Init() {
    initialized = true;
    UIStuffing = true;
    if (engine::Animator* a = anim()) a->setEnabled(true);
    HP = static_cast<float>(BattleHealth());
    // Kept unchanged through the duel; ConclusionAfterWinning compares HP with it to tell whether
    // any damage was taken.
    oriHP = HP;
    HpUIList = HealthIcons::list(*this, HpUIRow, HpUI, HP);
    beatSchoolBoss_WithoutDamageAtLowestSupport = false;
    kDuelHealth.emit("player", HP);
    // Without a tutorial both buttons come on at once. In the tutorial only the defence button is
    // switched on below, after the dialogue; AttackStart refuses while the attack button's
    // animator is off, so the attack stays locked until something else enables it.
    if (!monsterBattle || !monsterBattle->Teach) {
        UIControl_Atk_Def(true);
        co_return;
    }
    co_await engine::seconds(1.5);
    co_await engine::physicsStepsWhile(dialogueRunning);
    if (engine::Animator* button = defenseButton()) button->setEnabled(true);
}

void PlayerBattle::update() {
    if (!initialized) return;
    const double t = now();
    if (DataManager::playData.IsPc) {
        using engine::Input;
        using engine::KeyCode;
        // When both are pressed in one frame the attack is tried and the guard is not, even if the
        // attack is then refused. Input is read before the cooldowns are lifted below, so a press
        // in the very frame a cooldown runs out is still refused.
        if (Input::getKeyDown(KeyCode::Z) || Input::getMouseButtonDown(0))
            AttackStart();
        else if (Input::getKeyDown(KeyCode::X) || Input::getMouseButtonDown(1))
            DefenseStart();
    }
    if (AttackCold && t > AttackColdTimeCache) {
        AttackCold = false;
        setInCD(attackButton(), false);
    }
    if (DefenseCold && t > DefenseColdTimeCahce) {
        DefenseCold = false;
        setInCD(defenseButton(), false);
    }
    if (hurt && t > HurtColdTimeCache) hurt = false;
    if (AtkImage) AtkImage->fillAmount = CooldownFill(AttackColdTimeCache, t, AttackColdTime);
    if (DefImage) DefImage->fillAmount = CooldownFill(DefenseColdTimeCahce, t, DefenseColdTime);
}

// Both health rows must have finished their intro, no dialogue may run, and neither a cooldown nor
// a hurt pause may be active. No damage is dealt here: it lands when the clip raises AttackCheck.
void PlayerBattle::AttackStart() {
    engine::Animator* button = attackButton();
    const bool intro = UIStuffing || (monsterBattle && monsterBattle->UIStuffing);
    if (!initialized || !button || !button->enabled() || AttackCold || hurt || die || intro ||
        dialogueRunning() || (monsterBattle && monsterBattle->HP == 0))
        return;
    // Attack lasts until the clip ends or a blow interrupts it; AttackCold runs on the clock from
    // this moment, so an interrupted swing still costs its full cooldown.
    Attack = AttackCold = true;
    if (engine::Animator* a = anim()) a->setBool("Attack", true);
    AttackColdTimeCache = now() + AttackColdTime;
    setInCD(button, true);
}

// Unlike the attack, a guard is allowed during the hurt pause, so the player can block the blow
// that follows a hit.
void PlayerBattle::DefenseStart() {
    const bool intro = UIStuffing || (monsterBattle && monsterBattle->UIStuffing);
    if (!initialized || DefenseCold || die || intro || dialogueRunning()) return;
    DefenseCold = Defense = true;
    if (engine::Animator* a = anim()) a->setBool("Defense", true);
    DefenseColdTimeCahce = now() + DefenseColdTime;
    setInCD(defenseButton(), true);
    // The window is in frames of 1/30 s: 30 gives 1 s, 20 gives 0.67 s. With the 1.5 s cooldown
    // counted from the same moment, a guard that blocks nothing leaves 0.5 s uncovered at first
    // and 0.83 s at the shortest window.
    invoke("DefenseEnd", DefenseEffectFarme / 30);
}

// Breaks off a swing and bars new ones for HurtTime. Another blow during the pause sets the end
// anew from its own time.
void PlayerBattle::hurtPause() {
    hurt = true;
    if (engine::Animator* a = anim()) a->setBool("Attack", false);
    Attack = false;
    HurtColdTimeCache = now() + HurtTime;
}

// Expects HP to be changed already; each caller subtracts first.
void PlayerBattle::lostHealth() {
    HealthIcons::update(HpUIList, HP);
    kDuelHealth.emit("player", HP);
    if (HP <= 0) Die();
}

void PlayerBattle::Hurt(float Damage) {
    if (engine::Animator* a = anim()) a->play("Hurt");
    hurtPause();
    HP -= Damage;
    // During this part of the tutorial such a blow cannot kill: HP 1 with damage 1 would reach 0
    // but is set to 0.5. It has to happen before lostHealth, which would otherwise start the loss.
    if (monsterBattle && monsterBattle->Teach2 && HP <= 0.5f) HP = 0.5f;
    lostHealth();
}

void PlayerBattle::Hurt2() {
    hurtPause();
    HP -= 0.375f;
    lostHealth();
}

// Only the reaction starts here; HP is unchanged until the clip's GoatDamage event takes 0.5.
void PlayerBattle::GoatHurt() {
    if (engine::Animator* a = anim()) a->play("GoatHurt");
    hurtPause();
    lostHealth();
}

void PlayerBattle::GoatDamage() {
    HP -= 0.5f;
    lostHealth();
}

// The pending end of the window is cancelled and Defense keeps its value, so the guard outlasts
// its normal time while the fire is blocked. Only the animator's bools are cleared, which parts
// them from the flag until a later event lowers it.
void PlayerBattle::DefFire() {
    cancelInvoke("DefenseEnd");
    if (engine::Animator* a = anim()) {
        a->play("Defense 0");
        clearMoves(*a);
    }
}

engine::Routine PlayerBattle::HurtFire() {
    // Handles, because either object may be destroyed while the routine waits; both are tested
    // again after every step, and self once more before the last use of the animator.
    engine::Handle<PlayerBattle> self = this;
    engine::Handle<MonsterBattle> monster = monsterBattle;
    while (self && monster && monster->FireAttacking) {
        // Held in the burning state; it is entered again only once its clip has run out, so that the
        // clip's fire ticks come one per pass.
        if (engine::Animator* a = anim(); a && !a->currentStateInfo(0).isName("Hurt 0")) a->play("Hurt 0");
        co_await engine::nextPhysicsStep();
    }
    if (!self) co_return;
    if (engine::Animator* a = anim()) clearMoves(*a);
}

engine::Routine PlayerBattle::HpUIStuff() {
    return HealthIcons::intro(engine::Handle<engine::Component>(this), &HpUIList, &UIStuffing);
}

void PlayerBattle::UIControl_Atk_Def(bool enabled) {
    for (engine::Animator* button : {attackButton(), defenseButton()}) {
        if (!button) continue;
        if (enabled) {
            button->setEnabled(true);
            continue;
        }
        // The state is chosen while the animator is still on, and the scale is set last, once it
        // is off, so that no running clip can overwrite the zero.
        button->setBool("InCD", false);
        button->play(button == attackButton() ? "Atk_In" : "Def_In");
        button->setEnabled(false);
        button->transform().setLocalScale({0, 0, 0});
    }
}

// Exact comparison works because HP starts as a copy of oriHP and differs only after a blow.
// Starting at 3 and ending at 3 reports the lowest-support and no-damage achievements and sets the
// flag; ending at 2.5 reports the first alone; 5 kept at 5 reports only the no-damage one. It must
// run before the next Init overwrites both values.
void PlayerBattle::ConclusionAfterWinning(MonsterRaceType monsterType) {
    if (monsterType != MonsterRaceType::Lion) return;
    if (oriHP == 3) {
        AchievementController::ReportAchievement("Tessaloom.BeatSchoolBoss_InLowestSupport", 100);
        if (HP == oriHP) {
            engine::log::info("Beat School Boss - Without Damage at Lowest Support !!");
            beatSchoolBoss_WithoutDamageAtLowestSupport = true;
        }
    } else if (oriHP == 10) {
        AchievementController::ReportAchievement("Tessaloom.BeatSchoolBoss_InHighestSupport", 100);
    }
    if (HP == oriHP) AchievementController::ReportAchievement("Tessaloom.BeatSchoolBoss_WithoutDamage", 100);
}

void PlayerBattle::Exit() {
    initialized = false;
    HealthIcons::playAll(HpUIList, "None");
    if (engine::Animator* a = anim()) {
        a->setEnabled(false);
        a->play("Idle");
        clearMoves(*a);
    }
}

void PlayerBattle::ReStart() {
    DefenseEffectFarme = NextDefenseWindow(DefenseEffectFarme);
    HpUIList = HealthIcons::list(*this, HpUIRow, HpUI, HP);
}

void PlayerBattle::AttackCheck() {
    if (monsterBattle) monsterBattle->Hurt(0.5f);
}

void PlayerBattle::AttackAnimEnd() {
    Attack = false;
    if (engine::Animator* a = anim()) a->setBool("Attack", false);
}

// Reached from the timer set in DefenseStart or from a clip; the cooldown goes on running.
void PlayerBattle::DefenseEnd() {
    Defense = false;
    if (engine::Animator* a = anim()) a->setBool("Defense", false);
}

// Also gives the cooldown back, so the next guard is available at once. Moving the end time to now
// empties the button's fill.
void PlayerBattle::DefenseEnd2() {
    DefenseCold = false;
    Defense = false;
    DefenseColdTimeCahce = now();
    if (engine::Animator* a = anim()) a->setBool("Defense", false);
    setInCD(defenseButton(), false);
}

// A successful block refunds the cooldown. The timer is cancelled so that it cannot cut the block
// short, and Defense stays up until a later call lowers it.
void PlayerBattle::DefenseSuccess() {
    cancelInvoke("DefenseEnd");
    DefenseCold = false;
    DefenseColdTimeCahce = now();
    setInCD(defenseButton(), false);
    shake(0.2f, 0.025f);
}

void PlayerBattle::DefenseSuccessEnd() {
    if (engine::Animator* a = anim()) a->setInt("DefenseSuccess", 0);
}

void PlayerBattle::reset() {
    Defense = false;
}

void PlayerBattle::Shake() {
    shake(3, 0.025f);
}

void PlayerBattle::shake(float time, float level) {
    if (playerCam) playerCam->CameraShake(time, level);
}

// A clip may raise this after a blow the player survived, so it freezes the pose only when no
// health is left.
void PlayerBattle::AnimStop() {
    if (HP > 0) return;
    if (engine::Animator* a = anim()) a->speed = 0;
}

void PlayerBattle::AnimStop2() {
    if (HP > 0) return;
    if (engine::Animator* a = anim()) a->speed = 0;
    if (engine::Animator* m = monsterBattle ? monsterBattle->anim() : nullptr) m->speed = 0;
}

void PlayerBattle::PlayerAudio(std::string name) {
    engine::AudioSource* source = audioSource();
    if (!source) return;
    if (name == "Atk") {
        source->setPitch(Random::Range(0.65f, 0.8f));
        source->playOneShot(AttackAudio);
    } else if (name == "Def") {
        source->setPitch(Random::Range(0.3f, 0.9f));
        source->playOneShot(DefenseAudio);
    } else if (name == "Hurt") {
        source->setPitch(0.6f);
        source->playOneShot(HurtAudio);
    }
}

// Blows can still land after health has run out; the flag keeps them from starting a second loss.
void PlayerBattle::Die() {
    if (die) return;
    startRoutine(LossSequence());
}

engine::Routine PlayerBattle::LossSequence() {
    die = true;
    // Read before the waits, so the closing line does not depend on the monster still being there.
    const MonsterRaceType kind = monsterBattle ? monsterBattle->monsterType : MonsterRaceType::CrowMan;
    kBattleEnded.emit("duel", "lost");
    if (monsterBattle) monsterBattle->DontAttack = true;
    if (engine::Animator* a = anim()) a->speed = 0.5f;
    if (engine::Animator* m = monsterBattle ? monsterBattle->anim() : nullptr) m->speed = 0.01f;
    shake(5, 0.05f);
    co_await engine::seconds(0.05);
    UIControl_Atk_Def(false);
    co_await engine::seconds(0.5);
    auto fade = FadeOutForDefeat();
    co_await std::move(fade);
    if (engine::Animator* a = anim()) a->speed = 0;
    if (engine::Animator* m = monsterBattle ? monsterBattle->anim() : nullptr) m->speed = 0;
    // The music stops before the master volume returns, so that restoring it cannot make the music
    // audible again.
    if (battleSceneManager) battleSceneManager->StopBattleMusic();
    RestoreMasterVolume();
    auto end = DefeatLineAndReload(kind);
    co_await std::move(end);
}

// Clip events and invoke find methods by these strings; renaming "DefenseEnd" here would also
// break the calls in DefenseStart, DefFire and DefenseSuccess.
void PlayerBattle::reflect(engine::TypeBuilder<PlayerBattle>& t) {
    t.field("AnimController_Mobil", &PlayerBattle::AnimController_Mobil)
        .field("AnimController_Pc", &PlayerBattle::AnimController_Pc)
        .field("monsterBattle", &PlayerBattle::monsterBattle)
        .field("AttackColdTime", &PlayerBattle::AttackColdTime)
        .field("DefenseEffectFarme", &PlayerBattle::DefenseEffectFarme)
        .field("DefenseColdTime", &PlayerBattle::DefenseColdTime)
        .field("HurtTime", &PlayerBattle::HurtTime)
        .field("HpUI", &PlayerBattle::HpUI)
        .field("HpUIRow", &PlayerBattle::HpUIRow)
        .field("AtkImage", &PlayerBattle::AtkImage)
        .field("DefImage", &PlayerBattle::DefImage)
        .field("AttackAudio", &PlayerBattle::AttackAudio)
        .field("DefenseAudio", &PlayerBattle::DefenseAudio)
        .field("HurtAudio", &PlayerBattle::HurtAudio)
        .field("battleSceneManager", &PlayerBattle::battleSceneManager)
        .method("AttackStart", &PlayerBattle::AttackStart)
        .method("DefenseStart", &PlayerBattle::DefenseStart)
        .method("AttackCheck", &PlayerBattle::AttackCheck)
        .method("AttackAnimEnd", &PlayerBattle::AttackAnimEnd)
        .method("DefenseEnd", &PlayerBattle::DefenseEnd)
        .method("DefenseEnd2", &PlayerBattle::DefenseEnd2)
        .method("DefenseSuccess", &PlayerBattle::DefenseSuccess)
        .method("DefenseSuccessEnd", &PlayerBattle::DefenseSuccessEnd)
        .method("reset", &PlayerBattle::reset)
        .method("Hurt2", &PlayerBattle::Hurt2)
        .method("GoatDamage", &PlayerBattle::GoatDamage)
        .method("Shake", &PlayerBattle::Shake)
        .method("AnimStop", &PlayerBattle::AnimStop)
        .method("AnimStop2", &PlayerBattle::AnimStop2)
        .method("PlayerAudio", &PlayerBattle::PlayerAudio);
}

ENGINE_REGISTER_COMPONENT(PlayerBattle)
