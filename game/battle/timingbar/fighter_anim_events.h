// The fighters' animation events of the timing-bar battle: the fighters' clips do the fighting, and these
// components receive their events by name. PlayerAnimEvent_C3 sits on the battle player (its attacks hurt
// the opponent, its hurt clips take the damage, and at 0 health it plays the final hit and ends the battle),
// EnemyAnimEvent on the opponent, Gao_Split_AnimEvent on Gao's split double.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"

class AudioPlayer;
class NewMovebar;
class ShakingEffector;

// What the three share: one-shot clips on an audio source of their own, named sounds, and the battle camera's
// shaker, found on "Battle Camera" under the ancestor the fighter's place in the rig gives.
class FighterAnimEvent : public engine::Component {
  public:
    // The named sounds; the player of this object when the scene leaves it unset.
    engine::Handle<AudioPlayer> audioPlayer;

    AudioPlayer* sounds();
    ShakingEffector* battleCameraShaking();

    // Plays a clip (a sound resource path) once, on an audio source added to this object on first use.
    void PlaySound(const std::string& clip);
    void EnhanceHitSound();
    void ShakeCamera(float amount);

    static void reflect(engine::TypeBuilder<FighterAnimEvent>& t);

  protected:
    // How many levels up the rig object lies whose child "Battle Camera" is the battle camera.
    explicit FighterAnimEvent(int cameraLevelsUp) : cameraLevelsUp_(cameraLevelsUp) {}

  private:
    int cameraLevelsUp_;
    engine::Handle<engine::AudioSource> oneShotSource_;
    engine::Handle<ShakingEffector> _battleCameraShaking;
};

class PlayerAnimEvent_C3 : public FighterAnimEvent {
  public:
    PlayerAnimEvent_C3() : FighterAnimEvent(2) {}

    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::Animator> Enemy;
    engine::Handle<engine::Animator> Split;
    engine::Handle<NewMovebar> moveBar;
    engine::Handle<engine::AudioSource> BGM;
    bool isAttacking = false;

    void AnimEvent_isAttackingTrue() { isAttacking = true; }
    void AnimEvent_BarEndFalse();
    void EnemyHurt_Start();
    void EnemyHurt();
    void SplitHurt();
    void splitHurt_DD();
    void Animevent();
    // The player's attack lands: the opponent loses the damage (two thirds of it against Gao).
    void AttackDamage(float damage);
    // The opponent's attack lands on the player; every hit of the charging rabbit is fatal.
    void HurtDamage(float damage);
    engine::Routine FinalHit(bool playerWin);

    static void reflect(engine::TypeBuilder<PlayerAnimEvent_C3>& t);
};

class EnemyAnimEvent : public FighterAnimEvent {
  public:
    EnemyAnimEvent() : FighterAnimEvent(1) {}

    engine::Handle<NewMovebar> moveBar;
    engine::Handle<engine::Animator> player_Animator;
    bool Trigger = false;  // the split positions of this split have been drawn

    void NormalHit();
    void CounterHit();
    void Gao_ShakeBar();
    void Gao_SplitRandomPosition();
    void ResetTrigger() { Trigger = false; }
    void InsRabbit();
    void Stop_DarkEnergy();
    void Start_DarkEnergyExtremeExplosion();
    void PlayAudio(const std::string& audioName);
    float AudioLength(const std::string& audioName);
    void StopAudio_DarkRabbit_PreparingUltimate();
    void ShakeSelfBody_Start(float timeToMaximum);
    void ShakeSelfBody_Stop();
    void PlayParticle(const std::string& childObjectName);
    void StartParticleTracking(const std::string& childObjectName);
    void StopParticleTracking(const std::string& childObjectName);

    static void reflect(engine::TypeBuilder<EnemyAnimEvent>& t);
};

class Gao_Split_AnimEvent : public FighterAnimEvent {
  public:
    Gao_Split_AnimEvent() : FighterAnimEvent(2) {}

    engine::Handle<engine::Animator> Player;
    engine::Handle<engine::Animator> enemy;

    void NormalHit();
    void GaoSplitAttackStart();
    void GaoSplitAttackStart_AD();

    static void reflect(engine::TypeBuilder<Gao_Split_AnimEvent>& t);
};
