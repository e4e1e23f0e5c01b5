// The spider chase.
#include "game/chase/spider/parkour_spider.h"

#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "game/chase/old_film/old_film_effect.h"
#include "game/chase/spider/camera_turning_control.h"
#include "game/foundation/achievements/achievement_controller.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/util/random.h"

namespace {
const engine::TraceEvent kSpiderMadness{"chase-madness", {"speed"}};
}

// ---- Manager ----------------------------------------------------------------------------------------------

void ParkourGameManager_Spider::awake() {
    // The handles are kept so that onDestroy unsubscribes from the same objects. If the runner or
    // the spider is absent, its events are simply not subscribed.
    subscribedRunner_ = ParkourPlayer_Spider::Current();
    if (subscribedRunner_)
        subscribedRunner_->PlayerHurt.add(*this, [this](engine::Component&) {
            // Each hurt both starts the effect and adds one to the saved hit count that Complete
            // reads.
            startRoutine(StartPlayingHurtEffect());
            HitObstable(1);
        });
    subscribedSpider_ = ParkourEnemy_Spider::Current();
    if (subscribedSpider_)
        subscribedSpider_->PlayerBeEaten.add(*this, [this](engine::Component&) { OnPlayerBeEaten(); });
}

// The handlers capture this manager, so they have to be removed before it goes away.
void ParkourGameManager_Spider::onDestroy() {
    if (subscribedRunner_) subscribedRunner_->PlayerHurt.remove(*this);
    if (subscribedSpider_) subscribedSpider_->PlayerBeEaten.remove(*this);
}

void ParkourGameManager_Spider::update() {
    TutorialClosingCheck();
}

void ParkourGameManager_Spider::TutorialClosingCheck() {
    if (showingTutorial && subscribedRunner_ && subscribedRunner_->IsMoving()) {
        // Clearing the flag first makes the runner's first movement schedule the closing once, not
        // again on each later frame.
        showingTutorial = false;
        // The method is found by its name, so a rename must change this string too. The first
        // corner or the spider's catch may close the tutorial before the delay runs out.
        invoke("DestoryTutorial", 5);
    }
}

void ParkourGameManager_Spider::SpiderSavePoint() {
    // StartGame reads this flag to choose between the opening and the checkpoint.
    DataManager::playData.SpiderSetPoint = true;
    DataManager::SaveData();
}

// The total is saved at once and so carries over to a restart from the checkpoint. One hit before
// the third corner, followed by a catch and a resumed run, still leaves 1 and rules out the
// achievement.
void ParkourGameManager_Spider::HitObstable(int time) {
    DataManager::achievementData.spiderChasing_HitObstacleNum += time;
    DataManager::SaveData();
}

void ParkourGameManager_Spider::ResetHitObstableNum() {
    DataManager::achievementData.spiderChasing_HitObstacleNum = 0;
    DataManager::SaveData();
}

// There are two ways in. With the checkpoint set, everything is placed on the third corner and
// runs at once; otherwise the dialogue plays, the runner walks to its start point, and the camera,
// tutorial, spider and corner checks follow in that order.
engine::Routine ParkourGameManager_Spider::StartGame() {
    // A scene missing one of these has said so (their accessors log it) and does not start.
    engine::Handle<ParkourPlayer_Spider> runner = ParkourPlayer_Spider::Current();
    engine::Handle<ParkourCamera_Spider> camera = ParkourCamera_Spider::Current();
    engine::Handle<ParkourEnemy_Spider> spider = ParkourEnemy_Spider::Current();
    if (!cameraTurningControl)
        engine::log::error("ParkourGameManager_Spider on {0} has no cameraTurningControl", name());
    if (!runner || !camera || !spider || !cameraTurningControl) co_return;

    // The spider stays held until the tutorial appears on a full run, or until the last corner on
    // a resumed one.
    spider->StopMoving();
    if (DataManager::playData.SpiderSetPoint) {
        PlayBGM();
        camera->transform().setPosition({-77, -184, -10});
        // The direction is set before the camera is enabled, so its first scroll step already goes
        // left.
        camera->MoveTowardsDirection({-1, 0});
        camera->setEnabled(true);
        kChaseStarted.emit("checkpoint");
        runner->transform().setLocalPosition({0, 0.3f, 10});
        runner->StartRunningAni();
        // This has to follow StartRunningAni, which sets the animator's Direction to Down.
        runner->AniDirection(ParkourPlayer::AniMoveDirection::Left);
        runner->setEnabled(true);  // without control until the last corner gives it
        cameraTurningControl->StartChecking(true);
        co_return;
    }

    co_await engine::seconds(0.25);
    // Only a run from the beginning clears the count; the checkpoint branch has returned before
    // this.
    ResetHitObstableNum();
    if (engine::Handle<GameMain> hub = GameMain::instance()) {
        hub->ObjDialogSet("蜘蛛起頭");
        // Two waits are needed: one until the dialogue has begun, one until it has ended. With the
        // second alone, a dialogue not yet begun would look finished. Both conditions also turn
        // false if the hub disappears, so neither wait can hang on it.
        auto waiting = [hub] { return hub && !hub->charting; };
        co_await engine::physicsStepsWhile(waiting);
        auto talking = [hub] { return hub && hub->charting; };
        co_await engine::physicsStepsWhile(talking);
    }
    // Any of these objects may have been destroyed while the routine was suspended, so the earlier
    // check no longer counts.
    if (!runner || !camera || !spider || !cameraTurningControl) co_return;
    PlayBGM();
    runner->StartRunningAni();
    const engine::Vec3 startPoint{-105, -25.1f, 0};
    // The exact comparison can end because moveTowards does not overshoot and returns the target
    // itself on the last step. At 0.1 a physics step, a distance of 5 takes about 50 steps.
    while (runner && runner->transform().position() != startPoint) {
        runner->transform().setPosition(
            engine::moveTowards(runner->transform().position(), startPoint, 0.1f));
        co_await engine::nextPhysicsStep();
    }
    if (!runner || !camera) co_return;
    // Control comes only now, so the player cannot steer the runner away during the walk to the
    // start point.
    runner->Controllable(true);
    runner->setEnabled(true);
    camera->MoveTowardsDirection({0, -1});
    camera->setEnabled(true);
    kChaseStarted.emit("start");
    co_await engine::seconds(1);
    ShowTutorial();
    // The spider and the corner control are tested again after the one-second wait, each on its
    // own, so losing one does not hold back the other.
    if (spider) spider->StartMoving();
    if (cameraTurningControl) cameraTurningControl->StartChecking(false);
}

// This runs on the manager, which outlives the runner and the camera when the spider catches the
// runner.
engine::Routine ParkourGameManager_Spider::Restart() {
    co_await engine::seconds(restartTime_AfterPlayerDead);
    engine::Engine::current().scenes().loadScene("SpiderDie");
}

engine::Routine ParkourGameManager_Spider::Complete() {
    // A runner that is dead or already destroyed cannot win, even if the ending area was reached.
    if (!subscribedRunner_ || subscribedRunner_->IsDead()) co_return;
    // The fade and the wait below are both 3, so the next scene loads as the fade ends. Change
    // them together.
    if (auto fade = Fade::instance()) fade->FadeOut(3);
    // The count also holds hits made before a checkpoint restart, so the whole route has to be
    // clean, not just its last part.
    if (DataManager::achievementData.spiderChasing_HitObstacleNum == 0)
        AchievementController::ReportAchievement("Tessaloom.NotHitObstacleIn_SpiderChasing", 100);
    co_await engine::seconds(3);
    engine::Engine::current().scenes().loadScene("1-End");
}

void ParkourGameManager_Spider::OnPlayerBeEaten() {
    // A repeated event must not start a second Restart or repeat the teardown.
    if (eaten_) return;
    eaten_ = true;
    kChaseEnded.emit("eaten");
    DestoryTutorial();
    if (BGM) BGM->stop();
    engine::Engine& engine = engine::Engine::current();
    // The corner control, the runner and the camera component are all removed, so nothing carries
    // the route on while Restart waits.
    engine.destroy(cameraTurningControl.get());
    if (subscribedRunner_) engine.destroy(&subscribedRunner_->gameObject());
    // The camera stops where it is; its object and its film effect stay.
    engine.destroy(ParkourCamera_Spider::Current().get());
    // The ending may already be running when the spider strikes. Left alone, it could load "1-End"
    // in competition with the "SpiderDie" scene that Restart loads. Its fade is stopped
    // separately, since stopping the routine does not undo a FadeOut it has already started.
    if (complete) {
        stopRoutine(*complete);
        complete.reset();
        if (auto fade = Fade::instance()) fade->StopAllFadeEffect();
    }
    startRoutine(Restart());
}

void ParkourGameManager_Spider::reflect(engine::TypeBuilder<ParkourGameManager_Spider>& t) {
    t.base<ParkourGameManager>();
    t.field("restartTime_AfterPlayerDead", &ParkourGameManager_Spider::restartTime_AfterPlayerDead)
        .field("cameraTurningControl", &ParkourGameManager_Spider::cameraTurningControl);
    t.method("SpiderSavePoint", &ParkourGameManager_Spider::SpiderSavePoint)
        .method("HitObstable", &ParkourGameManager_Spider::HitObstable)
        .method("ResetHitObstableNum", &ParkourGameManager_Spider::ResetHitObstableNum);
}

// ---- Runner -----------------------------------------------------------------------------------------------

void ParkourPlayer_Spider::awake() {
    // Nothing else asks for the manager before the chase starts, so its absence is reported here.
    ParkourGameManager_Spider::Current();
    // When the spider changes to its madness mode, the runner shifts along with it; see
    // Adjustment_SpiderMadnessMode.
    subscribedSpider_ = ParkourEnemy_Spider::Current();
    if (subscribedSpider_)
        subscribedSpider_->SpiderMadnessTransform.add(
            *this, [this](engine::Component&) { startRoutine(Adjustment_SpiderMadnessMode()); });
}

void ParkourPlayer_Spider::onDestroy() {
    if (subscribedSpider_) subscribedSpider_->SpiderMadnessTransform.remove(*this);
}

void ParkourPlayer_Spider::start() {
    ParkourPlayer::start();
    // The facing may have been set before this point, so it is written to the animator once here
    // to make the two agree.
    if (anim) anim->setInt("Direction", static_cast<int>(AniDirection()));
}

void ParkourPlayer_Spider::AniDirection(AniMoveDirection value) {
    ParkourPlayer::AniDirection(value);
    // The enum's numeric values are what the animator receives, so reordering the enum would
    // change which direction is shown.
    if (anim) anim->setInt("Direction", static_cast<int>(value));
}

void ParkourPlayer_Spider::StartRunningAni() {
    if (!anim) return;
    anim->setBool("Idle", false);
    anim->setBool("Run", true);
    // This writes the animator alone and leaves the stored facing as it was. A caller wanting
    // another direction must call AniDirection afterwards, as the checkpoint start does.
    anim->setInt("Direction", static_cast<int>(AniMoveDirection::Down));
}

void ParkourPlayer_Spider::CornerTurnBack(AniMoveDirection aniDirection) {
    startRoutine(CornerTurnBack_IEnumerator(aniDirection));
}

// This is the counterpart of the corners that take control away: the runner faces the new
// direction and can be steered again.
engine::Routine ParkourPlayer_Spider::CornerTurnBack_IEnumerator(AniMoveDirection aniDirection) {
    AniDirection(aniDirection);
    Controllable(true);
    co_await engine::nextFrame();
}

engine::Routine ParkourPlayer_Spider::HurtEffect() {
    // A positive knockbackPos raises y, against the downward scroll. oriPos.y takes the same
    // value, so the two positions still agree after the hit.
    currentPos.y += knockbackPos;
    oriPos.y = currentPos.y;
    co_await FlashingEffect();
}

void ParkourPlayer_Spider::DeadProcess() {
    if (playerRenderer) playerRenderer->sortingOrder = 22;  // in front of the spider's jaws
}

// The runner rises by 11 times 0.1, that is 1.1, over eleven physics steps. The spider's move and
// the camera's size change use the same count and step, so all three must be changed together.
engine::Routine ParkourPlayer_Spider::Adjustment_SpiderMadnessMode() {
    for (int i = 0; i < 11; ++i) {
        oriPos.y += 0.1f;
        // Copying from oriPos, rather than adding to both, drops any difference in y between the
        // two positions.
        currentPos.y = oriPos.y;
        co_await engine::nextPhysicsStep();
    }
}

void ParkourPlayer_Spider::reflect(engine::TypeBuilder<ParkourPlayer_Spider>& t) {
    t.base<ParkourPlayer>();
    t.field("knockbackPos", &ParkourPlayer_Spider::knockbackPos);
}

// ---- Spider -----------------------------------------------------------------------------------------------

void ParkourEnemy_Spider::awake() {
    subscribedRunner_ = ParkourPlayer_Spider::Current();
    if (subscribedRunner_)
        subscribedRunner_->PlayerDead.add(*this, [this](engine::Component&) {
            // This flag also blocks a later change to madness mode, which tests it first.
            if (engine::Animator* anim = Anim()) anim->setBool("PlayerDie", true);
        });
}

void ParkourEnemy_Spider::onDestroy() {
    if (subscribedRunner_) subscribedRunner_->PlayerDead.remove(*this);
}

void ParkourEnemy_Spider::TransformMadnessMode() {
    startRoutine(TransformMadnessMode_IEnumerator());
}

// The change is driven by the animator: the flag requests the "Translate" state, and the event and
// the movement wait until that state is really playing.
engine::Routine ParkourEnemy_Spider::TransformMadnessMode_IEnumerator() {
    engine::Animator* anim = Anim();
    // Once the runner is dead the change is skipped, so the death animation is not disturbed.
    if (!anim || anim->getBool("PlayerDie")) co_return;
    anim->setBool("Translate", true);
    // The animator is looked up again at each step, and the wait simply goes on while there is
    // none.
    co_await engine::physicsStepsWhile(
        [this] { return !Anim() || !Anim()->currentStateInfo(0).isName("Translate"); });
    // Raising the event before the loop lets the runner and the camera begin their own eleven
    // steps alongside the spider's.
    SpiderMadnessTransform.raise(*this);
    for (int i = 0; i < 11; ++i) {
        // The parent is what moves, along the spider's own up axis, so the direction follows its
        // rotation. Without a parent the spider stays where it is, but the loop still runs
        // through.
        if (engine::Transform* parent = transform().parent())
            parent->setLocalPosition(parent->localPosition() + transform().up() * 0.1f);
        co_await engine::nextPhysicsStep();
    }
}

void ParkourEnemy_Spider::RandomNormalWalk() {
    if (engine::Animator* anim = Anim()) anim->setInt("NormalWalk", Random::Range(0, 101));
}

// All three corner flags are cleared, whichever was set. "Back" serves both the second and the
// fourth corner, so it has to be false again before the fourth can raise it anew.
void ParkourEnemy_Spider::TurnFinish() {
    engine::Animator* anim = Anim();
    if (!anim) return;
    anim->setBool("TurnLeft", false);
    anim->setBool("TurnRight", false);
    anim->setBool("Back", false);
}

void ParkourEnemy_Spider::PlayerIsBeingEaten() {
    // The event comes before the sound: the manager's handler stops the music and starts the
    // restart, and the eating sound follows.
    PlayerBeEaten.raise(*this);
    PlaySoundEffect("Teacher Eating Sound");
}

void ParkourEnemy_Spider::PlaySoundEffect(const std::string& audioName) {
    // The leading colons are needed because the AudioPlayer() accessor hides the type of the same
    // name inside this class. Without a player the call is silent.
    if (::AudioPlayer* player = AudioPlayer()) player->PlayAudio(audioName);
}

void ParkourEnemy_Spider::reflect(engine::TypeBuilder<ParkourEnemy_Spider>& t) {
    t.base<ParkourEnemy>();
    t.method("TransformMadnessMode", &ParkourEnemy_Spider::TransformMadnessMode)
        .method("RandomNormalWalk", &ParkourEnemy_Spider::RandomNormalWalk)
        .method("TurnFinish", &ParkourEnemy_Spider::TurnFinish)
        .method("PlayerIsBeingEaten", &ParkourEnemy_Spider::PlayerIsBeingEaten)
        .method("PlaySoundEffect", &ParkourEnemy_Spider::PlaySoundEffect);
}

// ---- Camera -----------------------------------------------------------------------------------------------

engine::Camera* ParkourCamera_Spider::Camera() {
    return _camera.get();
}

::OldFilmEffect* ParkourCamera_Spider::OldFilmEffect() {
    return _oldFilmEffect.get();
}

void ParkourCamera_Spider::awake() {
    subscribedRunner_ = ParkourPlayer_Spider::Current();
    if (subscribedRunner_)
        subscribedRunner_->PlayerHurt.add(*this, [this](engine::Component&) {
            // A hit during a slowdown does not start a second one, because cameraSlow is still
            // set.
            if (!cameraSlow) cameraSlow = startRoutine(CameraSlow());
        });
    subscribedSpider_ = ParkourEnemy_Spider::Current();
    // Without a spider only the hurt event is subscribed, and onDestroy tests the two handles
    // separately to match.
    if (!subscribedSpider_) return;
    subscribedSpider_->PlayerBeEaten.add(*this, [this](engine::Component&) {
        if (::OldFilmEffect* effect = OldFilmEffect()) effect->setEnabled(true);
    });
    subscribedSpider_->SpiderMadnessTransform.add(
        *this, [this](engine::Component&) { startRoutine(Adjustment_SpiderMadnessMode()); });
}

void ParkourCamera_Spider::onDestroy() {
    if (subscribedRunner_) subscribedRunner_->PlayerHurt.remove(*this);
    if (subscribedSpider_) {
        subscribedSpider_->PlayerBeEaten.remove(*this);
        subscribedSpider_->SpiderMadnessTransform.remove(*this);
    }
}

void ParkourCamera_Spider::start() {
    // Scrolling starts at the normal speed; the spider's change to madness mode later replaces it.
    moveSpeed = moveSpeed_Normal;
}

engine::Routine ParkourCamera_Spider::Adjustment_SpiderMadnessMode() {
    // A slowdown still in progress is stopped first, so that it cannot interfere with the new
    // speed. Clearing the handle lets a later hit start a slowdown again.
    if (cameraSlow) {
        stopRoutine(cameraSlow);
        cameraSlow = {};
    }
    moveSpeed = moveSpeed_Madness;
    kSpiderMadness.emit(moveSpeed);
    if (::OldFilmEffect* effect = OldFilmEffect()) effect->screenShakingAmount = 0.5f;
    for (int i = 0; i < 11; ++i) {
        // The view size grows by 1.1 in total, for example from 5 to 6.1, in the same eleven steps
        // in which the runner and the spider shift.
        if (engine::Camera* camera = Camera()) camera->orthographicSize += 0.1f;
        co_await engine::nextPhysicsStep();
    }
}

void ParkourCamera_Spider::SetOldFilmEffectShakingAmount(float amount) {
    if (::OldFilmEffect* effect = OldFilmEffect()) effect->screenShakingAmount = amount;
}

void ParkourCamera_Spider::reflect(engine::TypeBuilder<ParkourCamera_Spider>& t) {
    t.base<ParkourCamera>();
    t.field("moveSpeed_Normal", &ParkourCamera_Spider::moveSpeed_Normal)
        .field("moveSpeed_Madness", &ParkourCamera_Spider::moveSpeed_Madness);
    t.method("SetOldFilmEffectShakingAmount", &ParkourCamera_Spider::SetOldFilmEffectShakingAmount);
}

// ---- Trigger areas ----------------------------------------------------------------------------------------

void ParkourEndingTriggerArea_Spider::Fire() {
    if (auto manager = ParkourGameManager_Spider::Current()) manager->PrepareComplete();
}

void SpiderTransformTriggerArea::Fire() {
    // The area only makes the request; TransformMadnessMode itself decides, and ignores it once
    // the runner is dead.
    if (auto spider = ParkourEnemy_Spider::Current()) spider->TransformMadnessMode();
}

ENGINE_REGISTER_COMPONENT(ParkourGameManager_Spider)
ENGINE_REGISTER_COMPONENT(ParkourPlayer_Spider)
ENGINE_REGISTER_COMPONENT(ParkourEnemy_Spider)
ENGINE_REGISTER_COMPONENT(ParkourCamera_Spider)
ENGINE_REGISTER_COMPONENT(ParkourEndingTriggerArea_Spider)
ENGINE_REGISTER_COMPONENT(SpiderTransformTriggerArea)
