// The chapter-3 battle manager and its intro relay.
#include "game/battle/timingbar/ch3_battle_manager.h"

#include "engine/core/log.h"
#include "game/battle/platform_controller.h"
#include "game/battle/timingbar/father_battle.h"
#include "game/battle/timingbar/new_movebar.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/trace/game_events.h"
#include "game/foundation/util/battle_cheat_hooks.h"

namespace {

// Runs one timing-bar battle at a time through the states Idle, Intro, Battle and Exiting.
// IntoBattle checks the scene's parts and plays the intro clip; the clip's events, relayed by
// IntoBattleAnimEvent through s_instance, switch to the battle rig and then release the bar.
// ExitBattle fades out, restores the scene and reports the result. A battle that cannot run takes
// the same exit as a loss, so its start is still followed by an end.
engine::Handle<CH3_BattleManager> s_instance;

// The developer menu's "God of Fight", for the scene's battle.
bool godOfFight() {
    engine::Handle<CH3_BattleManager> manager = s_instance;
    if (!manager) return false;
    manager->GodOfFight();
    return true;
}
// Evaluated for its side effect: the hook is set during static initialization, before any manager
// exists, which is why godOfFight looks the manager up at each call.
[[maybe_unused]] const bool installed = (BattleCheatHooks::godOfFight = godOfFight, true);

bool hasController(const engine::Handle<engine::Animator>& a) {
    return a && !a->controllerName().empty();
}

}  // namespace

engine::Handle<CH3_BattleManager> CH3_BattleManager::instance() {
    return s_instance;
}

void CH3_BattleManager::awake() {
    // With several managers, the one that woke last receives the relayed events and the cheat.
    s_instance = this;
}

void CH3_BattleManager::start() {
    if (playerAnimator)
        playerAnimator->setController(
            PlatformController(PlayerAnimController_Mobil, PlayerAnimController_Pc));
    if (enemyAnimator)
        enemyAnimator->setController(PlatformController(EnemyAnimController_Mobil, EnemyAnimController_Pc));
    if (spiltAnimator)
        spiltAnimator->setController(PlatformController(SplitAnimController_Mobil, SplitAnimController_Pc));
}

// Returns the first missing part as a phrase for the log, or an empty string when the battle can
// run. The order matters: newMovebar is tested before its own members are read. IntoBattle asks
// with rigAwake false, ChangeToBattleScene asks again once the rig is active.
std::string CH3_BattleManager::missingPart(CH3_EmenyType enemyType, bool rigAwake) const {
    // The animators of a rig that has not been shown yet load their controllers when it first wakes.
    auto lacks = [&](const engine::Handle<engine::Animator>& a) {
        return !a || (rigAwake && !hasController(a));
    };
    if (!IsKnownEmenyType(enemyType)) return "it is not an opponent of the timing-bar battle";
    if (!battleGameobject) return "the battle rig (battleGameobject) is missing";
    if (!battleCamera) return "the battle camera (battleCamera) is missing";
    if (!newMovebar) return "the timing bar (newMovebar) is missing";
    // Needs its controller in both checks, since the intro plays before the rig is shown.
    if (!hasController(inToBattleAnim))
        return "the intro animator (inToBattleAnim) or its controller is missing";
    if (lacks(BarAnim)) return "the bar animator (BarAnim) or its controller is missing";
    // The final struggle is checked for its own manager and does not require the two fighters'
    // animators.
    if (enemyType == CH3_EmenyType::FatherFinal) {
        if (!newMovebar->fatherManager) return "the final struggle (the bar's fatherManager) is missing";
    } else {
        if (lacks(newMovebar->player_Animator))
            return "the battle player (the bar's player_Animator) or its controller is missing";
        if (lacks(newMovebar->enemy_Animator))
            return "the opponent (the bar's enemy_Animator) or its controller is missing";
    }
    return {};
}

void CH3_BattleManager::refuse(CH3_EmenyType enemyType, const std::string& missing) {
    engine::log::error("CH3_BattleManager on \"{0}\": no battle against {1}: {2}; it ends as a lost battle",
                       name(), EmenyTypeName(enemyType), missing);
    // ExitBattle ignores the opponent and the HP, so the 100 used without a bar has no effect; the
    // loss and the 1 s fade are what count.
    ExitBattle(false, enemyType, newMovebar ? newMovebar->playerHP : 100, 1);
}

void CH3_BattleManager::IntoBattle(CH3_EmenyType enemyType) {
    if (state_ != State::Idle) {
        engine::log::warning("CH3_BattleManager: IntoBattle({0}) ignored: a battle is already under way",
                             EmenyTypeName(enemyType));
        return;
    }
    // Sent before the checks, so a refused battle also has a start to go with the end that
    // ExitRoutine sends.
    kBattleStarted.emit("timing-bar");
    std::string missing = missingPart(enemyType, false);
    if (missing.empty()) {
        // Stored on the bar because ChangeToBattleScene, called by a clip event without arguments,
        // reads the opponent back from there.
        newMovebar->enemyType = enemyType;
        inToBattleAnim->play("IntoBattle");
        bool playing = false;
        // Looks for the state on every layer to learn whether play found it. Without this test a
        // missing state would send no clip events, and the manager would stay in Intro and ignore
        // each later IntoBattle.
        for (int layer = 0; layer < inToBattleAnim->layerCount(); ++layer)
            playing = playing || inToBattleAnim->currentStateInfo(layer).isName("IntoBattle");
        if (playing) {
            state_ = State::Intro;
            return;
        }
        missing = "the intro animator has no state \"IntoBattle\"";
    }
    refuse(enemyType, missing);
}

void CH3_BattleManager::ChangeToBattleScene() {
    if (battleGameobject) battleGameobject->setActive(true);
    if (mainCamera) mainCamera->setEnabled(false);
    if (battleCamera) battleCamera->setEnabled(true);
    // Holds the bar animation at its present frame until BarAnimSetting lets it run.
    if (BarAnim) BarAnim->speed = 0;
    // The switch of rig and cameras happens in any state, but only an intro may lead to Battle; an
    // event during Exiting must not overwrite that state. Past this line newMovebar was already
    // checked by IntoBattle.
    if (state_ != State::Intro) return;
    state_ = State::Battle;
    const CH3_EmenyType enemyType = newMovebar->enemyType;
    // The rig is active now, so a controller that is still absent is really missing and the battle
    // is given up.
    if (std::string missing = missingPart(enemyType, true); !missing.empty()) refuse(enemyType, missing);
}

void CH3_BattleManager::BarAnimSetting() {
    if (BarAnim) BarAnim->speed = 1;
    if (newMovebar) newMovebar->ResetHand();
}

void CH3_BattleManager::ExitBattle(bool playerWin, CH3_EmenyType, float, float fadeOutTime) {
    // The first result stands: a second call during the fade is dropped, whatever its outcome.
    if (exitRoutine_.running()) return;
    state_ = State::Exiting;
    exitRoutine_ = startRoutine(ExitRoutine(playerWin, fadeOutTime));
}

engine::Routine CH3_BattleManager::ExitRoutine(bool playerWin, float fadeOutTime) {
    engine::Handle<Fade> fade = Fade::instance();
    // A fade still running (the scene's fade-in) would swallow the fade-out: let it end first.
    co_await Fade::endOfFramesWhileFading(fade);
    if (fade) fade->FadeOut(fadeOutTime);
    // Gives the fade-out a frame to get under way; otherwise the next wait could find no fade
    // running, and the scene would be swapped in plain view.
    co_await engine::endOfFrame();
    co_await Fade::endOfFramesWhileFading(fade);

    if (newMovebar) newMovebar->RestParameter();
    if (battleGameobject) battleGameobject->setActive(false);
    if (mainCamera) mainCamera->setEnabled(true);
    if (battleCamera) battleCamera->setEnabled(false);
    // Cleared before the end is announced: a listener may start the next battle at once, and
    // IntoBattle needs Idle while ExitBattle needs a handle that is not running.
    exitRoutine_ = engine::RoutineHandle();
    state_ = State::Idle;
    kBattleEnded.emit("timing-bar", playerWin ? "won" : "lost");
    if (!ExitBattleEvent.empty()) ExitBattleEvent.raise(this, ExitBattleArgs(playerWin));
}

// With minimum and maximum equal, random_ returns 10 whatever the bag holds, so an area drawn from
// these values covers half of the 20 blocks. Tiles already shown stay unchanged until the next
// draw.
void CH3_BattleManager::GodOfFight() {
    if (!newMovebar) return;
    newMovebar->playerPartMaxCount = 10;
    newMovebar->playerPartMinCount = 10;
    newMovebar->comble = 100;
}

void CH3_BattleManager::reflect(engine::TypeBuilder<CH3_BattleManager>& t) {
    t.field("mainCamera", &CH3_BattleManager::mainCamera)
        .field("battleCamera", &CH3_BattleManager::battleCamera)
        .field("newMovebar", &CH3_BattleManager::newMovebar)
        .field("battleGameobject", &CH3_BattleManager::battleGameobject)
        .field("inToBattleAnim", &CH3_BattleManager::inToBattleAnim)
        .field("BarAnim", &CH3_BattleManager::BarAnim)
        .field("playerAnimator", &CH3_BattleManager::playerAnimator)
        .field("PlayerAnimController_Mobil", &CH3_BattleManager::PlayerAnimController_Mobil)
        .field("PlayerAnimController_Pc", &CH3_BattleManager::PlayerAnimController_Pc)
        .field("enemyAnimator", &CH3_BattleManager::enemyAnimator)
        .field("EnemyAnimController_Mobil", &CH3_BattleManager::EnemyAnimController_Mobil)
        .field("EnemyAnimController_Pc", &CH3_BattleManager::EnemyAnimController_Pc)
        .field("spiltAnimator", &CH3_BattleManager::spiltAnimator)
        .field("SplitAnimController_Mobil", &CH3_BattleManager::SplitAnimController_Mobil)
        .field("SplitAnimController_Pc", &CH3_BattleManager::SplitAnimController_Pc)
        .method("IntoBattle", &CH3_BattleManager::IntoBattle)
        .method("ChangeToBattleScene", &CH3_BattleManager::ChangeToBattleScene)
        .method("BarAnimSetting", &CH3_BattleManager::BarAnimSetting)
        .method("GodOfFight", &CH3_BattleManager::GodOfFight);
}

ENGINE_REGISTER_COMPONENT(CH3_BattleManager)

void IntoBattleAnimEvent::start() {
    if (auto* anim = getComponent<engine::Animator>())
        anim->setController(PlatformController(AnimController_Mobil, AnimController_Pc));
}

void IntoBattleAnimEvent::Change() {
    if (auto manager = CH3_BattleManager::instance()) manager->ChangeToBattleScene();
}

// Must come after Change in the clip: Change sets the bar animation's speed to 0 and would stop it
// again.
void IntoBattleAnimEvent::barAnim_1() {
    if (auto manager = CH3_BattleManager::instance()) manager->BarAnimSetting();
}

void IntoBattleAnimEvent::reflect(engine::TypeBuilder<IntoBattleAnimEvent>& t) {
    t.field("AnimController_Mobil", &IntoBattleAnimEvent::AnimController_Mobil)
        .field("AnimController_Pc", &IntoBattleAnimEvent::AnimController_Pc)
        .method("Change", &IntoBattleAnimEvent::Change)
        .method("barAnim_1", &IntoBattleAnimEvent::barAnim_1);
}

ENGINE_REGISTER_COMPONENT(IntoBattleAnimEvent)
