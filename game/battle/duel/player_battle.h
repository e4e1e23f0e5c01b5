// PlayerBattle: the protagonist's fighter in the side-view monster duel. The battle hub starts it with
// Init() after the monster. It takes the attack and defence commands (Z or the left mouse button and X or
// the right one on the desktop, two on-screen buttons on phones), runs the cooldowns and the short defence
// window, takes the monster's blows, shows the player's health as a row of icons, and plays the loss that
// fades out and reloads. After a won duel it judges the school-boss achievements. One object in the arena
// serves every duel of the scene; its defence window shortens with every duel won.
//
// Animator: bools "Attack" and "Defense", int "DefenseSuccess" (0 none, 1 a blow blocked, 2 a heavy blow
// blocked); states "Hurt", "GoatHurt", "Hurt 0" (burning), "Defense 0" (blocking the fire), "Idle". The
// buttons (the fill images' parents) carry animators with bool "InCD" and states "Atk_In", "Def_In".
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "game/battle/duel/health_icons.h"
#include "game/exploration/stealth/monster_race_type.h"

class MonsterBattle;
class BattleSceneManager;
class PlayerCamera;

// The defence window after a won duel: two frames shorter, kept within 20 to 30 frames.
float NextDefenseWindow(float DefenseEffectFarme);
// A cooldown button's fill: the share of the cooldown still to run, within 0 to 1 (0 for no cooldown).
float CooldownFill(double endTime, double now, float coldTime);

class PlayerBattle : public engine::Component {
  public:
    bool initialized = false;
    std::string AnimController_Mobil, AnimController_Pc;
    engine::Handle<MonsterBattle> monsterBattle;
    float oriHP = 0;
    float HP = 0;
    float AttackColdTime = 0.6f;
    float DefenseEffectFarme = 30;  // the defence window in frames of 1/30 s
    float DefenseColdTime = 1.5f;
    float HurtTime = 0.5f;
    engine::TemplateRef HpUI;                    // the health icon
    engine::Handle<engine::GameObject> HpUIRow;  // holds the row of icons
    IconList HpUIList;
    engine::Handle<engine::Image> AtkImage, DefImage;  // the buttons' fill images
    bool Defense = false;
    engine::AudioClipRef AttackAudio, DefenseAudio, HurtAudio;
    double AttackColdTimeCache = 0, DefenseColdTimeCahce = 0, HurtColdTimeCache = 0;
    bool Attack = false;
    bool AttackCold = false;
    bool DefenseCold = false;
    bool hurt = false;
    bool die = false;
    bool UIStuffing = true;
    engine::Handle<PlayerCamera> playerCam;
    engine::Handle<BattleSceneManager> battleSceneManager;
    // The lion was beaten without damage at the lowest battle health; the debate reads it. Cleared at the
    // start of every duel.
    static inline bool beatSchoolBoss_WithoutDamageAtLowestSupport = false;

    engine::Animator* anim();
    engine::AudioSource* audioSource();
    // The buttons' animators (on the fill images' parents), or nullptr.
    engine::Animator* attackButton() const;
    engine::Animator* defenseButton() const;

    engine::Routine Init();
    void AttackStart();
    void DefenseStart();
    void Hurt(float Damage);
    void GoatHurt();
    void DefFire();
    engine::Routine HurtFire();
    engine::Routine HpUIStuff();
    void UIControl_Atk_Def(bool enabled);
    void ConclusionAfterWinning(MonsterRaceType monsterType);
    void Exit();
    void ReStart();

    // Animation events.
    void AttackCheck();
    void AttackAnimEnd();
    void DefenseEnd();
    void DefenseEnd2();
    void DefenseSuccess();
    void DefenseSuccessEnd();
    void reset();
    void Hurt2();
    void GoatDamage();
    void Shake();
    void AnimStop();
    void AnimStop2();
    void PlayerAudio(std::string name);

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<PlayerBattle>& t);

  private:
    void Die();
    void hurtPause();
    void lostHealth();
    void shake(float time, float level);
    engine::Routine LossSequence();

    engine::Sibling<engine::Animator> _anim{this};
    engine::Sibling<engine::AudioSource> _audioSource{this};
};
