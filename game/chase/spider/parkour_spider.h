// The spider chase (chapter 1): down a corridor with four corners at 5 units a second, the spider behind.
// Every obstacle hit knocks the runner toward the spider and is counted and saved at once; a trigger area
// turns the spider mad (the camera doubles its speed and zooms out). A fresh start plays the opening line
// and clears the hit count; a start from the checkpoint (the third corner) skips to it. Losing all health
// lets the spider eat the runner and "SpiderDie" loads; the ending area fades to "1-End", with an
// achievement when no obstacle was hit.
#pragma once

#include "engine/render/camera.h"
#include "game/chase/framework/chase_trigger_area.h"
#include "game/chase/framework/parkour_camera.h"
#include "game/chase/framework/parkour_enemy.h"
#include "game/chase/framework/parkour_game_manager.h"
#include "game/chase/framework/parkour_player.h"
#include "game/chase/framework/scene_singleton.h"

class CameraTurningControl;
class OldFilmEffect;
class ParkourEnemy_Spider;

class ParkourGameManager_Spider : public ParkourGameManager,
                                  public SceneSingleton<ParkourGameManager_Spider> {
  public:
    float restartTime_AfterPlayerDead = 2;  // seconds from being eaten to the scene change
    engine::Handle<CameraTurningControl> cameraTurningControl;

    engine::Routine StartGame() override;
    engine::Routine Restart() override;
    engine::Routine Complete() override;
    // Every frame: the first hop schedules the tutorial's removal 5 s later.
    void TutorialClosingCheck();
    // The third corner's checkpoint: PlayData.SpiderSetPoint, saved.
    void SpiderSavePoint();
    // Adds to the saved count of obstacles hit.
    void HitObstable(int time);
    void ResetHitObstableNum();

    void awake() override;
    void update() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<ParkourGameManager_Spider>& t);

  private:
    void OnPlayerBeEaten();
    engine::Handle<ParkourPlayer> subscribedRunner_;
    engine::Handle<ParkourEnemy_Spider> subscribedSpider_;
    bool eaten_ = false;  // the eating clip may fire its event more than once
};

class ParkourPlayer_Spider : public ParkourPlayer, public SceneSingleton<ParkourPlayer_Spider> {
  public:
    float knockbackPos = 0.2f;  // how far a hit pushes the runner toward the spider

    using ParkourPlayer::AniDirection;
    void AniDirection(AniMoveDirection value) override;
    // "Idle" off, "Run" on, "Direction" 3 (down) on the animator.
    void StartRunningAni();
    // After a corner: faces down and gives control back.
    void CornerTurnBack(AniMoveDirection aniDirection);
    engine::Routine CornerTurnBack_IEnumerator(AniMoveDirection aniDirection);
    engine::Routine HurtEffect() override;
    void DeadProcess() override;
    // 1.1 units toward the spider over eleven physics steps.
    engine::Routine Adjustment_SpiderMadnessMode();

    void awake() override;
    void start() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<ParkourPlayer_Spider>& t);

  private:
    engine::Handle<ParkourEnemy_Spider> subscribedSpider_;
};

class ParkourEnemy_Spider : public ParkourEnemy, public SceneSingleton<ParkourEnemy_Spider> {
  public:
    ChaseEvent PlayerBeEaten;
    ChaseEvent SpiderMadnessTransform;

    void TransformMadnessMode();
    engine::Routine TransformMadnessMode_IEnumerator();
    // Animation events of the spider's clips.
    void RandomNormalWalk();
    void TurnFinish();
    void PlayerIsBeingEaten();
    void PlaySoundEffect(const std::string& audioName);

    void awake() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<ParkourEnemy_Spider>& t);

  private:
    engine::Handle<ParkourPlayer> subscribedRunner_;
};

class ParkourCamera_Spider : public ParkourCamera, public SceneSingleton<ParkourCamera_Spider> {
  public:
    float moveSpeed_Normal = 5;
    float moveSpeed_Madness = 10;

    engine::Camera* Camera();
    ::OldFilmEffect* OldFilmEffect();
    // Madness: the slow-down ends, the speed doubles, the film shakes and the view widens by 1.1.
    engine::Routine Adjustment_SpiderMadnessMode();
    void SetOldFilmEffectShakingAmount(float amount);

    void awake() override;
    void start() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<ParkourCamera_Spider>& t);

  private:
    engine::Sibling<engine::Camera> _camera{this};
    engine::Sibling<::OldFilmEffect> _oldFilmEffect{this};
    engine::Handle<ParkourPlayer> subscribedRunner_;
    engine::Handle<ParkourEnemy_Spider> subscribedSpider_;
};

// The ending area: the runner's arrival completes the chase.
class ParkourEndingTriggerArea_Spider : public ChaseTriggerArea {
  public:
    static void reflect(engine::TypeBuilder<ParkourEndingTriggerArea_Spider>& t) {
        t.base<ChaseTriggerArea>();
    }

  protected:
    void Fire() override;
};

// The madness area: the runner's arrival turns the spider mad.
class SpiderTransformTriggerArea : public ChaseTriggerArea {
  public:
    static void reflect(engine::TypeBuilder<SpiderTransformTriggerArea>& t) { t.base<ChaseTriggerArea>(); }

  protected:
    void Fire() override;
};
