// NewMovebar: the timing bar of the chapter-3 battles. A hand sweeps over a row of 20 blocks, right and back;
// the player presses once per sweep: over a player block it is a hit (the player attacks, the combo grows),
// over an enemy block, or no press before the hand is back at the left end, a miss (the opponent attacks,
// the combo is lost). The bar draws a new layout before every cycle, shows both fighters' health, and holds
// the opponents' skills: Gao's counter window and split attack with a second bar, the father's rabbits and
// bottle throw with its ring, the dark rabbit's squeeze and charged ultimate, the bar shake after Gao's
// counter, and the press of the final struggle.
//
// The bar animator (on the hand's grandparent) runs the cycles and reaches the bar through BarAdaptive; the
// fighters' clips deal the damage through their event components. The component sits on the hand.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/battle/timingbar/bar_layout.h"
#include "game/battle/timingbar/block_row.h"
#include "game/battle/timingbar/ch3_battle_types.h"

class Bar2;
class Bar3;
class FatherBattle;
class PlayerAnimEvent_C3;
class EnemyAnimEvent;

// The judging modes of a press.
namespace BarMode {
constexpr int Attack = 0;
constexpr int GaoCounter = 1;
constexpr int GaoSplit = 2;
constexpr int FatherThrow = 3;
constexpr int FinalStruggle = 4;
}  // namespace BarMode

class NewMovebar : public engine::Component {
  public:
    // ---- The bar --------------------------------------------------------------------------------------
    engine::Handle<engine::Camera> mainCamera;  // the battle camera, which the sequences move and zoom
    engine::Handle<engine::Animator> player_Animator;
    engine::Handle<engine::Animator> enemy_Animator;
    engine::SpriteRef playerArea_Sprite;
    engine::SpriteRef enemyArea_Sprite;
    engine::Handle<engine::GameObject> PlayerHpObject;  // the moving parts of the two health bars
    engine::Handle<engine::GameObject> EnemyHpObject;
    engine::Handle<engine::GameObject> totalArea;  // parent of the 20 blocks, left to right
    bool tutorial = false;
    std::vector<engine::Handle<engine::GameObject>> tutorialObjs{2};
    int playerPartMinCount = 2, playerPartMaxCount = 4;
    int playerMinPart = 1, playerMaxPart = 3;
    float Speed = 0.5f;  // hand step per physics step, in the bar's local units

    RandomBag bag;
    CH3_EmenyType enemyType = CH3_EmenyType::Punk;
    int type = BarMode::Attack;
    int comble = 0;
    bool canMove = false;
    bool isToturn = false;
    bool isInPlayerArea = false;
    double timeCache = 0;
    engine::Vec3 targetCache{20, 0, 0};
    engine::Vec3 left{-20, 0, 0};
    engine::Vec3 right{20, 0, 0};
    float playerHP = 100;
    float enemyHP = 100;
    engine::Handle<Bar2> bar2;
    engine::Handle<Bar3> bar3;
    engine::Handle<FatherBattle> fatherManager;

    // ---- Gao --------------------------------------------------------------------------------------------
    int GaoStage1_TriggerHp = 0, GaoStage1_CounterChance = 0;
    int GaoStage2_TriggerHp = 0, GaoStage2_CounterChance = 0, GaoStage2_SplitChance = 0;
    bool willCounter = false, willSplit = false;
    bool isShaking = false;
    int shakeStage = 0;
    static constexpr engine::Vec3 gao_PosCache{1.41f, -2.82f, 0};

    // ---- The father ---------------------------------------------------------------------------------------
    engine::Handle<engine::Animator> speedLine_Animator;
    engine::TemplateRef bottleTemplate;
    int FatherStage1_TriggerHp = 0, FatherStage1_RabbitChance = 0;
    int FatherStage2_TriggerHp = 0, FatherStage2_RabbitChance = 0, FatherStage2_ThrowChance = 0;
    engine::Handle<engine::GameObject> bottle;
    bool willRabbit = false, willThrow = false;
    bool isThrowing = false;
    int fatherThrow_Stage = -2;
    int FatherThrow_QTECount = 0, FatherThrow_QTESuccessTime = 0;
    static constexpr engine::Vec3 FatherThrow_FatherPosition{80, -100, 0};
    static constexpr engine::Vec3 FatherThrow_CameraPosition{76, -100, -10};
    static constexpr engine::Vec3 FatherThrow_BottlePosition{40, -100, 0};

    // ---- The dark rabbit
    // -----------------------------------------------------------------------------------
    engine::Handle<engine::Animator> darkEnergy_Ani;
    engine::Handle<engine::Animator> darkEneryFlowingExtremeExplosion_Ani;
    int rabbitStage1_TriggerHp = 0, rabbitStage1_SqueezeChance = 0;
    int rabbitStage2_TriggerHp = 0, rabbitStage2_SqueezeChance = 0;
    int rabbitStageUltimate_TriggerHp = 0, rabbitStageUltimate_SqueezeChance = 0;
    bool willSqueeze = false;
    bool rabbit_preparingUltimate = false;
    bool showUltimateOnce = false;
    int ultimateCount = 0;

    // ---- Cached parts ------------------------------------------------------------------------------------
    engine::Transform& tran() { return transform(); }
    engine::Animator* barAnim();
    engine::Transform* cameraTransform();
    engine::Transform* enemyTransform();
    engine::SpriteRenderer* enemySprite();
    engine::SpriteRenderer* gaoSplitSprite();
    std::array<engine::ParticleSystem*, 2> darkEnery_ParticleSysem();

    // ---- The bar's operations ----------------------------------------------------------------------------
    // The press judging.
    void Click();
    void ResetHand();
    // The reset after a battle: health, hand, bar and fighters back to their start.
    void RestParameter();
    // A new layout, then the hand back to the left.
    void RandomParts();
    int random_(int min, int max) const { return bag.random_(min, max); }
    void RandomRandomArray() { bag.RandomRandomArray(); }
    // Makes block count a "Player" or "Enemy" block; block numbers outside the row are ignored.
    void SetBlock(int count, const std::string& Type);
    // Whether block i's tile is a player block (false outside the row or where the rig lacks it).
    bool IsPlayerBlock(int i);
    engine::GameObject* tile(int i);
    // The arrows over the player areas, in tutorial mode.
    void SetTutorialObjects();
    // Moves both health bars to the health they show.
    void UpdateHpBars();

    // ---- The opponents' skills
    // ----------------------------------------------------------------------------- The opponent's turn at a
    // cycle's end: choose a skill, wait for the player's attack, re-open the bar.
    void EnemyAciton();
    // The skill choice of one turn with the draw r (0 … 99).
    void ChooseSkill(int r);
    // Starts the pending skill as the next sweep begins.
    void WillEvent();
    void Gao_CounterStart();
    void Gao_CounterAttack();
    void Gao_CounterEnd();
    void Gao_SplitStart();
    void Gao_Split_AnimationEvent_Bar2Active();
    void Gao_Split_AnimationEvent_BarStartMove() { canMove = true; }
    // Where the rival and its double stand during the split, drawn once per split (u from 0 to 100).
    void Gao_SplitRandomPosition();
    void Gao_SplitRandomPosition(float u);
    void Father_RabbitStart();
    void InsRabbit();
    void Father_Rabbit_AnimationEvent_BarStartMove() { canMove = true; }
    void Rabbit_SqueezeBar_Start();
    void Rabbit_SqueezeBar_AdjustMoveBarPos(bool ultimate);
    void Rabbit_SqueezeBar_End() { canMove = true; }
    void Rabbit_SqueezeBar_ResetMoveBarPos();
    // The rabbit's dark energy: charging (at each sweep while the ultimate charges), stopping, exploding.
    void Start_DarkEnergy();
    void Stop_DarkEnergy();
    void Start_DarkEnergyExtremeExplosion();
    // The blocks fly after Gao's counter, and settle into a new layout.
    void ShakeBar();
    void PauseShaking();
    // A press of the final struggle moves the struggle, then the bar opens again.
    void FatherFinalClick(bool clickFailure);

    void onEnable() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<NewMovebar>& t);

  private:
    void HandStep();
    void GaoGlideBack();
    // The choice of Gao and the father: in stage 1 the first skill (counter or rabbits) by its chance; in
    // stage 2 the first one or the other (split or throw), no more than `limit` others in a row.
    void ChooseTwoStageSkill(int r, int stage1Hp, int stage1Chance, int stage2Hp, int firstChance,
                             int otherChance, bool& firstFlag, bool& otherFlag, int limit, bool otherIsThrow);
    engine::Routine EnemyTurn();
    engine::Routine ChargeDarkEnergy();
    engine::Routine StopDarkEnergy();
    engine::Routine FinalStrugglePress(bool clickFailure);
    void ReopenBar();
    void ShakeStep();
    void ThrowStep();
    void ThrowImpact();
    void ThrowEnd();
    PlayerAnimEvent_C3* playerEvents();
    EnemyAnimEvent* enemyEvents();
    engine::SpriteRenderer* playerSprite();
    void setBarEnd(bool value);
    // Reports what a press would meet, when that has changed since the last report.
    void ReportPress();

    BlockRow row_{*this, totalArea};
    std::string_view reportedPress_;
    engine::Sibling<engine::SpriteRenderer> _handSprite{this};
    engine::Sibling<engine::EdgeCollider2D> _handEdge{this};
    engine::Handle<engine::Animator> _barAnim;
    engine::Handle<engine::SpriteRenderer> _enemySprite;
    engine::Handle<engine::SpriteRenderer> _gaoSplitSprite;
    std::array<engine::Handle<engine::ParticleSystem>, 2> _darkEnery_ParticleSysem;
    double shakeRepeatStart_ = -1;    // when the shake's settling stage first redrew the bar
    engine::Vec3 throwCameraTarget_;  // where the camera drifts around the bottle during the ring events
};
