// The battle hub: entry through the transition, the arena camera, the fighters' start, the exit back to
// exploration, the count of beaten rogues; and the flag the journal and the follow camera read.
#include "game/battle/duel/battle_scene_manager.h"

#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/scene_instance.h"
#include "game/battle/duel/boss_battle_manager.h"
#include "game/battle/duel/chapter2_hooks.h"
#include "game/battle/duel/duel_defeat.h"
#include "game/battle/duel/duel_events.h"
#include "game/battle/duel/monster_battle.h"
#include "game/battle/duel/player_battle.h"
#include "game/battle/platform_controller.h"
#include "game/exploration/camera/camera_hooks.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/player/player_second.h"
#include "game/exploration/stealth/battle_hooks.h"
#include "game/exploration/stealth/enemy_ai_monster.h"
#include "game/foundation/achievements/achievement_controller.h"
#include "game/foundation/journal/journal_hooks.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/trace/game_events.h"
#include "game/foundation/util/where.h"

namespace {

// Runs a battle as a chain of steps that pass control through clip events. IntoBattle stores the
// kind and plays "Into"; ChangeToBattleScene then raises the flag, places the camera and starts
// the fighters; ExitBattle settles a won duel; ChangeToNormalScene hands control back. These steps
// branch on the stored Type, so it must not change between entry and return. A battle that cannot
// be fought leaves the chain through RefusedBattle and ends as a loss. Journal, camera and stealth
// code reach the hub through hooks installed at program start.
bool battling() {
    return BattleSceneManager::isBattling;
}
// A patrolling monster's catch: the duel against it through the monster's hub, else the scene's.
bool monsterCaught(engine::Component* battleManager, MonsterRaceType type, enemyAI_Monster& monster) {
    // The cast gives null for a null component as well as for one of another type, so both cases
    // fall back to the scene's hub. The result says just that a hub took the request: a duel that
    // is then refused still returns true.
    engine::Handle<BattleSceneManager> hub = dynamic_cast<BattleSceneManager*>(battleManager);
    if (!hub) hub = BattleSceneManager::instance();
    if (!hub) return false;
    hub->IntoBattle(type, &monster);
    return true;
}
// The comma expression assigns the hooks during static initialization, and its final true merely
// gives the constant a value. Nothing reads the constant, hence maybe_unused.
[[maybe_unused]] const bool installed = (JournalHooks::battling = battling, CameraHooks::battling = battling,
                                         BattleHooks::intoBattle = monsterCaught, true);

// The x serves the monster duels; the debate takes its x from a curve and shares just the z.
constexpr float kArenaX = -99.652f;
constexpr float kArenaZ = -10;

bool rogue(MonsterRaceType type) {
    return type == MonsterRaceType::CrowMan || type == MonsterRaceType::MoonMoon;
}

// Lion is fought with the same two fighters as the rogues, but it adds nothing to the beaten
// count, leaves the audio listeners alone and has its own branch on the return to exploration.
bool monsterDuel(MonsterRaceType type) {
    return rogue(type) || type == MonsterRaceType::Lion;
}

// What an animator lacks of the states a duel plays on it, or "".
std::string lacking(engine::Animator* animator, const char* what, std::initializer_list<const char*> states) {
    if (!animator) return engine::format("{0} has no animator", what);
    // The search stops at the first missing state, so the log names one state even when several
    // are absent.
    for (const char* state : states)
        if (!animator->hasState(state))
            return engine::format("{0}'s animator has no state \"{1}\" (controller \"{2}\")", what, state,
                                  animator->controllerName());
    return {};
}

}  // namespace

engine::Handle<BattleSceneManager> BattleSceneManager::instance() {
    static engine::SceneInstance<BattleSceneManager> lookup;
    return lookup.get();
}

engine::AudioSource* BattleSceneManager::audioSource() {
    return _audioSource.get();
}

engine::Animator* BattleSceneManager::battleTransitionsAni() {
    return _battleTransitionsAni.get();
}

engine::Image* BattleSceneManager::transitionImage() {
    return _transitionImage.get();
}

void BattleSceneManager::start() {
    if (engine::Animator* a = battleTransitionsAni())
        a->setController(PlatformController(AnimController_Mobil, AnimController_Pc));
}

void BattleSceneManager::onDestroy() {
    isBattling = false;
    beatMonsterNum = 0;
}

void BattleSceneManager::IntoBattle(MonsterRaceType type) {
    if (engine::Handle<NoteButton> journal = NoteButton::current()) journal->DiaNoteClose(true);
    Type = type;
    // Reset on entry, so a refusal whose clip event did not arrive cannot turn this battle into a
    // loss.
    refused_ = false;
    engine::Animator* transition = battleTransitionsAni();
    // The rest of the battle hangs on events of these clips. Without the states there is no
    // covered screen to wait for, so the loss starts right here.
    if (std::string missing = lacking(transition, "the transition", {"Into", "ExitBattle"});
        !missing.empty()) {
        refuse(missing);
        return;
    }
    if (std::string missing = missingPart(); !missing.empty()) {
        // The transition still covers the screen, and the loss begins there.
        refused_ = true;
        reportRefusal(missing);
    }
    transition->play("Into");
    if (engine::AudioSource* sound = audioSource()) sound->play();
}

void BattleSceneManager::IntoBattle(MonsterRaceType type, enemyAI_Monster* caught) {
    IntoBattle(type);
    // The handle is stored even when the entry was refused. ExitBattle later reads the event tag
    // from it and destroys its object.
    monster = caught;
}

// Covers the references that ChangeToBattleScene follows without a null check of its own, so a
// test dropped here would become a null access there.
std::string BattleSceneManager::missingPart() const {
    if (monsterDuel(Type)) {
        if (!Battle_Player) return "the player side (Battle_Player) is missing";
        if (!Battle_Monster) return "the monster side (Battle_Monster) is missing";
        return {};
    }
    if (Type == MonsterRaceType::Gao) {
        // The manager has to be tested first, because the next two tests read through it.
        if (!bossBattleManager) return "the debate (bossBattleManager) is missing";
        if (!bossBattleManager->player) return "the debate's player fighter (player) is missing";
        if (!bossBattleManager->enemy) return "the debate's rival (enemy) is missing";
        return {};
    }
    return "it is no kind of chapter-2 battle";
}

void BattleSceneManager::reportRefusal(const std::string& missing) const {
    engine::log::error("{0}: no duel against {1}: {2}; it ends as a lost duel", where(*this),
                       MonsterRaceTypeName(Type), missing);
}

void BattleSceneManager::refuse(const std::string& missing) {
    reportRefusal(missing);
    startRoutine(RefusedBattle());
}

engine::Routine BattleSceneManager::RefusedBattle() {
    // Listeners receive this end without a start before it, since a refused battle returns before
    // kBattleStarted is emitted. Code that pairs the two events must allow for that.
    kBattleEnded.emit(Type == MonsterRaceType::Gao ? "debate" : "duel", "lost");
    if (Type == MonsterRaceType::Gao) {
        auto end = DebateDefeat();
        co_await std::move(end);
        co_return;
    }
    // Kinds other than Gao come this way, including one that missingPart does not recognize.
    auto fade = FadeOutForDefeat();
    co_await std::move(fade);
    // The music stops before the master volume is restored, so the restored volume cannot make it
    // audible again.
    StopBattleMusic();
    RestoreMasterVolume();
    auto end = DefeatLineAndReload(Type);
    co_await std::move(end);
}

// Gives the camera's and the player's listener opposite states, so that sound is heard from one
// place; a missing object or listener is skipped. Rogue duels pass true on entry and false on
// return.
void BattleSceneManager::switchListeners(bool toCamera) {
    if (auto* ear = sceneCamera ? sceneCamera->getComponent<engine::AudioListener>() : nullptr)
        ear->setEnabled(toCamera);
    if (auto* ear = player ? player->getComponent<engine::AudioListener>() : nullptr)
        ear->setEnabled(!toCamera);
}

void BattleSceneManager::ChangeToBattleScene() {
    // Uses up the refusal noted by IntoBattle. Returning here leaves isBattling unset and the
    // music and fighters unstarted.
    if (refused_) {
        refused_ = false;
        startRoutine(RefusedBattle());
        return;
    }
    // These checks come before the flag, the music and the listeners are touched, so a refusal has
    // nothing to undo. The debate has no such check of states.
    if (monsterDuel(Type)) {
        std::string missing = lacking(Battle_Monster->anim(), "the monster side",
                                      {"MonsterBattleIdle", "MonsterBattleDie", "Lion_DefenseSuccessful"});
        if (missing.empty())
            missing =
                lacking(Battle_Player->anim(), "the player side", {"Idle", "Hurt", "GoatHurt", "Hurt 0"});
        if (!missing.empty()) {
            refuse(missing);
            return;
        }
    }
    // Must be set before the clip reaches CallUI, which ignores its event while the flag is false.
    isBattling = true;
    if (battleMusic) battleMusic->play();
    if (rogue(Type)) switchListeners(true);
    if (monsterDuel(Type)) {
        kBattleStarted.emit("duel");
        SetCameraSetting();
        Battle_Monster->startRoutine(Battle_Monster->Init(Type));
        Battle_Player->startRoutine(Battle_Player->Init());
    } else if (Type == MonsterRaceType::Gao) {
        kBattleStarted.emit("debate");
        SetCameraSetting();
        bossBattleManager->startRoutine(bossBattleManager->Init());
    }
}

void BattleSceneManager::CallUI() {
    // The clip may go on to this event after a refusal; isBattling is then false and no icons are
    // started.
    if (Type == MonsterRaceType::Gao || !isBattling) return;
    if (Battle_Player) startRoutine(Battle_Player->HpUIStuff());
    if (Battle_Monster) startRoutine(Battle_Monster->HpUIStuff());
}

void BattleSceneManager::SetCameraSetting() {
    if (!sceneCamera) {
        engine::log::error("{0}: no arena camera (sceneCamera)", where(*this));
        return;
    }
    // Width over height, which the curves turn into camera position and size: 1920 by 1080 gives
    // about 1.78. Without the casts the integer division would give 1.
    const float r =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    engine::Vec3 position;
    float size = 0;
    switch (Type) {
        case MonsterRaceType::CrowMan:
        case MonsterRaceType::MoonMoon:
            position = {kArenaX, monsterCameraAspectRatioCurve_PosY.evaluate(r), kArenaZ};
            size = monsterCameraAspectRatioCurve_OrthoSize.evaluate(r);
            break;
        case MonsterRaceType::Lion:
            position = {kArenaX, lionCameraAspectRatioCurve_PosY.evaluate(r), kArenaZ};
            size = lionCameraAspectRatioCurve_OrthoSize.evaluate(r);
            break;
        case MonsterRaceType::Gao:
            position = {gaoCameraAspectRatioCurve_PosX.evaluate(r),
                        gaoCameraAspectRatioCurve_PosY.evaluate(r), kArenaZ};
            size = gaoCameraAspectRatioCurve_OrthoSize.evaluate(r);
            break;
        // For another kind the camera keeps both its position and its size.
        default:
            return;
    }
    sceneCamera->transform().setPosition(position);
    if (engine::Camera* camera = sceneCamera->cam()) camera->orthographicSize = size;
}

void BattleSceneManager::ExitBattle() {
    if (Battle_Monster) Battle_Monster->Exit();
    if (Battle_Player) Battle_Player->Exit();
    StopBattleMusic();
    if (engine::Animator* transition = battleTransitionsAni()) transition->play("ExitBattle");
    kBattleEnded.emit("duel", "won");
    // A Lion duel is finished at this point: the steps below remove the caught monster and count
    // it.
    if (!rogue(Type)) return;
    // Cleared first, so a duel that began without a monster does not inherit the tag of an earlier
    // one.
    monsterSpecialEvent_.clear();
    if (monster) {
        // The copy has to precede the destroy call, because ChangeToNormalScene picks its branch
        // by this tag after the object has gone.
        monsterSpecialEvent_ = monster->specialEvent;
        engine::Engine::current().destroy(&monster->gameObject());
        monster.reset();
    }
    CheckMonsterNumbers(1);
}

void BattleSceneManager::ChangeToNormalScene() {
    isBattling = false;
    if (sceneCamera) {
        sceneCamera->ImmediatelyBackToPlayerPosition();
        sceneCamera->SetToOriOrthographicSize();
    }
    if (player) {
        player->AnimPlaying = false;
        player->ChangeType(3);
        if (engine::Animator* a = player->anim()) a->speed = 1;
    }
    if (Type == MonsterRaceType::Lion) {
        if (lionBattle) Chapter2Hooks::LionBattleFinished(*lionBattle);
    } else if (rogue(Type)) {
        switchListeners(false);
        // This tag keeps the journal from fading in even when cupiEvent is empty, since the
        // journal belongs to the else of the tag test and not to that of the object test.
        if (monsterSpecialEvent_ == "Cupid Monster_Be Shoot") {
            if (cupiEvent) Chapter2Hooks::CupidMonsterInLoveHatingPlayer(*cupiEvent);
        } else if (engine::Handle<NoteButton> journal = NoteButton::current()) {
            journal->DiaNoteFadeIn();
        }
    }
    if (Battle_Player) Battle_Player->ReStart();
    enemyAI_Monster::GlobalParametersReset();
}

void BattleSceneManager::StopBattleMusic() {
    if (battleMusic) battleMusic->stop();
}

// Works without a hub: the count and its event still go out, and just the achievement is skipped.
// With rogueMonsters at 3, the third call with 1 reports it, and later calls report it again
// because the test is "at least". A call with 0 repeats the event and the test without adding.
void BattleSceneManager::CheckMonsterNumbers(int beatPlus) {
    beatMonsterNum = beatMonsterNum + beatPlus;
    kRoguesBeaten.emit(static_cast<int>(beatMonsterNum));
    engine::Handle<BattleSceneManager> hub = instance();
    if (hub && hub->rogueMonsters > 0 && beatMonsterNum >= hub->rogueMonsters)
        AchievementController::ReportAchievement("Tessaloom.Beat_All_Rogues", 100);
}

void BattleSceneManager::reflect(engine::TypeBuilder<BattleSceneManager>& t) {
    using B = BattleSceneManager;
    // The strings are independent of the C++ names, so renaming a member leaves its registered
    // name as it was. Type and monster are not registered; IntoBattle fills them at run time.
    t.field("AnimController_Mobil", &B::AnimController_Mobil)
        .field("AnimController_Pc", &B::AnimController_Pc)
        .field("sceneCamera", &B::sceneCamera)
        .field("player", &B::player)
        .field("battleMusic", &B::battleMusic)
        .field("Battle_Player", &B::Battle_Player)
        .field("Battle_Monster", &B::Battle_Monster)
        .field("cupiEvent", &B::cupiEvent)
        .field("monsterCameraAspectRatioCurve_PosY", &B::monsterCameraAspectRatioCurve_PosY)
        .field("monsterCameraAspectRatioCurve_OrthoSize", &B::monsterCameraAspectRatioCurve_OrthoSize)
        .field("bossBattleManager", &B::bossBattleManager)
        .field("gaoCameraAspectRatioCurve_PosX", &B::gaoCameraAspectRatioCurve_PosX)
        .field("gaoCameraAspectRatioCurve_PosY", &B::gaoCameraAspectRatioCurve_PosY)
        .field("gaoCameraAspectRatioCurve_OrthoSize", &B::gaoCameraAspectRatioCurve_OrthoSize)
        .field("lionBattle", &B::lionBattle)
        .field("lionCameraAspectRatioCurve_PosY", &B::lionCameraAspectRatioCurve_PosY)
        .field("lionCameraAspectRatioCurve_OrthoSize", &B::lionCameraAspectRatioCurve_OrthoSize)
        .field("rogueMonsters", &B::rogueMonsters)
        .method("ChangeToBattleScene", &B::ChangeToBattleScene)
        .method("CallUI", &B::CallUI)
        .method("ChangeToNormalScene", &B::ChangeToNormalScene)
        .method("ExitBattle", &B::ExitBattle)
        .method("StopBattleMusic", &B::StopBattleMusic);
}

ENGINE_REGISTER_COMPONENT(BattleSceneManager)
