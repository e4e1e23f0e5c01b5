// The fighters' animation events: damage, the bar shake, effects, sounds and the final hit.
#include "game/battle/timingbar/fighter_anim_events.h"

#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/engine.h"
#include "game/battle/timingbar/bar_adaptive.h"
#include "game/battle/timingbar/ch3_battle_manager.h"
#include "game/battle/timingbar/new_movebar.h"
#include "game/foundation/audio/audio_player.h"
#include "game/foundation/util/shaking_effect.h"
#include "game/foundation/util/shaking_effector.h"
#include "game/foundation/util/transform_tracking.h"

// ---- What the three share ---------------------------------------------------------------------------------

AudioPlayer* FighterAnimEvent::sounds() {
    // A player set by the scene wins over the one on this object. When neither exists the search
    // is repeated at each call and the result is null, so callers test it.
    if (!audioPlayer) audioPlayer = getComponent<AudioPlayer>();
    return audioPlayer.get();
}

ShakingEffector* FighterAnimEvent::battleCameraShaking() {
    if (!_battleCameraShaking) {
        engine::Transform* rig = &transform();
        // Climbs from the fighter to the rig: two parents up for the player and Gao's double, one
        // for the opponent. Moving a fighter to another depth in the hierarchy means changing the
        // number its constructor passes.
        for (int i = 0; i < cameraLevelsUp_ && rig; ++i) rig = rig->parent();
        _battleCameraShaking = BattleCameraShakerUnder(rig);
    }
    return _battleCameraShaking.get();
}

void FighterAnimEvent::PlaySound(const std::string& clip) {
    // The source is added once and kept for later clips, so the audioPlayer's own sounds are not
    // touched.
    if (!oneShotSource_) {
        oneShotSource_ = gameObject().addComponent<engine::AudioSource>();
        oneShotSource_->playOnAwake = false;
    }
    oneShotSource_->playOneShot(engine::Engine::current().resources().load<engine::AudioClip>(clip));
}

void FighterAnimEvent::EnhanceHitSound() {
    if (AudioPlayer* s = sounds()) s->PlayAudio("Enhance Hit Effect Sound");
}

void FighterAnimEvent::ShakeCamera(float amount) {
    ShakeBattleCamera(battleCameraShaking(), amount);
}

// The three fighters take these entries over through base<FighterAnimEvent>(), so their clips can
// call them too.
void FighterAnimEvent::reflect(engine::TypeBuilder<FighterAnimEvent>& t) {
    t.field("audioPlayer", &FighterAnimEvent::audioPlayer)
        .method("PlaySound", &FighterAnimEvent::PlaySound)
        .method("EnhanceHitSound", &FighterAnimEvent::EnhanceHitSound)
        .method("ShakeCamera", &FighterAnimEvent::ShakeCamera);
}

ENGINE_REGISTER_COMPONENT(FighterAnimEvent)

// ---- The player
// --------------------------------------------------------------------------------------------

void PlayerAnimEvent_C3::AnimEvent_BarEndFalse() {
    // Cleared before the test below, so it happens against every opponent, in every bar mode and
    // even without a bar.
    isAttacking = false;
    if (!moveBar || moveBar->enemyType != CH3_EmenyType::Rabbit || moveBar->type != BarMode::Attack) return;
    // Against the rabbit nothing else opens the next cycle.
    if (engine::Animator* bar = moveBar->barAnim()) bar->setBool("BarEnd", false);
    moveBar->Rabbit_SqueezeBar_ResetMoveBarPos();
}

// Unlike EnemyHurt, this uses the plain "Hurt" trigger against the father as well.
void PlayerAnimEvent_C3::EnemyHurt_Start() {
    if (moveBar && moveBar->enemyHP > 0 && Enemy) Enemy->setTrigger("Hurt");
}

void PlayerAnimEvent_C3::EnemyHurt() {
    // At 0 health FinalHit has taken over the opponent's animator, so no further hurt trigger is
    // set.
    if (!moveBar || moveBar->enemyHP <= 0 || !Enemy) return;
    // Only Father has a trigger of his own; FatherFinal gets "Hurt" like the rest.
    Enemy->setTrigger(moveBar->enemyType == CH3_EmenyType::Father ? "Father_Hurt" : "Hurt");
}

void PlayerAnimEvent_C3::SplitHurt() {
    if (Split) Split->setTrigger("Hurt");
}

// One event moves both: the double plays its hurt and Gao himself reacts to it.
void PlayerAnimEvent_C3::splitHurt_DD() {
    if (Split) Split->setTrigger("Hurt_DD");
    if (Enemy) Enemy->setTrigger("Gao_SplitHurt");
}

// The count lives in the animator, not in this component, and each event takes one off it; no
// lower bound is kept here.
void PlayerAnimEvent_C3::Animevent() {
    if (anim) anim->setInt("Comble", anim->getInt("Comble") - 1);
}

void PlayerAnimEvent_C3::AttackDamage(float damage) {
    if (!moveBar) return;
    // A hit of 30 costs Gao 30 / 1.5 = 20 and any other opponent the full 30.
    moveBar->enemyHP -= moveBar->enemyType == CH3_EmenyType::Gao ? damage / 1.5f : damage;
    moveBar->UpdateHpBars();
    // Tested after the bars are updated, so they already show the last hit when FinalHit starts.
    if (moveBar->enemyHP <= 0) startRoutine(FinalHit(true));
}

void PlayerAnimEvent_C3::HurtDamage(float damage) {
    if (!moveBar) return;
    // Replaces whatever the clip passes: a hit of 10 becomes 100 while the rabbit is preparing.
    if (moveBar->enemyType == CH3_EmenyType::Rabbit && moveBar->rabbit_preparingUltimate) damage = 100;
    moveBar->playerHP -= damage;
    moveBar->UpdateHpBars();
    if (moveBar->playerHP <= 0) startRoutine(FinalHit(false));
}

// Freezes the winner, lets the loser's clip creep, clears away bar and music, waits, and only then
// asks the manager to end the battle. Each animator is optional; without moveBar nothing happens,
// not even the exit.
engine::Routine PlayerAnimEvent_C3::FinalHit(bool playerWin) {
    if (!moveBar) co_return;
    const bool rabbit = moveBar->enemyType == CH3_EmenyType::Rabbit;
    if (playerWin) {
        if (anim) anim->speed = 0;
        if (Enemy) {
            // At 0.03 of normal speed the 1.5 second wait below shows only about 0.045 seconds of
            // the clip, so the blow looks almost frozen.
            Enemy->speed = 0.03f;
            // With the double in view the opponent has a separate final clip, and the double falls
            // along with it. A double that is set but hidden counts as absent.
            if (Split && Split->gameObject().activeInHierarchy()) {
                Enemy->play("FinalHurt Spilt", 0);
                Split->speed = 0.03f;
                Split->play("FinalHurt");
            } else {
                Enemy->play("FinalHurt", 0);
            }
            if (rabbit) {
                // The rabbit's final clip has to run on layer 1 as well as on layer 0.
                Enemy->play("FinalHurt", 1);
                moveBar->Stop_DarkEnergy();
            }
        }
    } else {
        // The roles are swapped on a loss: the player creeps on, the opponent and the double stand
        // still.
        if (anim) anim->speed = 0.03f;
        if (Enemy) {
            Enemy->speed = 0;
            if (auto* group = Enemy->getComponent<engine::SortingGroup>()) group->setEnabled(true);
        }
        if (Split) Split->speed = 0;
    }
    // Hurt by Gao's counter while the blocks fly: they drift on slowly and the bar stays in view.
    if (anim && anim->currentStateInfo(0).isName("Hurt_C"))
        moveBar->PauseShaking();
    else if (engine::Animator* bar = moveBar->barAnim())
        bar->gameObject().setActive(false);
    // The shaker is optional; without one the final hit goes on unshaken.
    if (ShakingEffector* shaker = battleCameraShaking()) {
        shaker->ShakePosition({0.5f, 0.5f, 0.5f}, 2.5f);
        shaker->ShakeRotation({1, 1, 1}, 2.5f);
    }
    if (BGM) BGM->stop();
    // A loss to the preparing rabbit holds the scene for 3 + 1.5 = 4.5 seconds and leaves out the
    // final hit sound; any other ending plays it and waits 1.5.
    if (!playerWin && rabbit && moveBar->rabbit_preparingUltimate) {
        co_await engine::seconds(3);
        co_await engine::seconds(1.5);
    } else {
        if (AudioPlayer* s = sounds()) s->PlayAudio("Final Hit Effect Sound");
        co_await engine::seconds(1.5);
    }
    // The manager is looked up after the wait, because its scene may be gone by then. It uses only
    // the outcome and the fade time of 1; the opponent and the health are passed along without
    // effect.
    if (auto manager = CH3_BattleManager::instance())
        manager->ExitBattle(playerWin, moveBar->enemyType, moveBar->playerHP, 1);
}

// FinalHit is not registered, so a clip cannot call it: it is reached only through the two damage
// methods. A clip's event finds its method by the string given here, so the strings must match the
// clips.
void PlayerAnimEvent_C3::reflect(engine::TypeBuilder<PlayerAnimEvent_C3>& t) {
    t.base<FighterAnimEvent>()
        .field("anim", &PlayerAnimEvent_C3::anim)
        .field("Enemy", &PlayerAnimEvent_C3::Enemy)
        .field("Split", &PlayerAnimEvent_C3::Split)
        .field("moveBar", &PlayerAnimEvent_C3::moveBar)
        .field("BGM", &PlayerAnimEvent_C3::BGM)
        .method("AnimEvent_isAttackingTrue", &PlayerAnimEvent_C3::AnimEvent_isAttackingTrue)
        .method("AnimEvent_BarEndFalse", &PlayerAnimEvent_C3::AnimEvent_BarEndFalse)
        .method("EnemyHurt_Start", &PlayerAnimEvent_C3::EnemyHurt_Start)
        .method("EnemyHurt", &PlayerAnimEvent_C3::EnemyHurt)
        .method("SplitHurt", &PlayerAnimEvent_C3::SplitHurt)
        .method("splitHurt_DD", &PlayerAnimEvent_C3::splitHurt_DD)
        .method("Animevent", &PlayerAnimEvent_C3::Animevent)
        .method("AttackDamage", &PlayerAnimEvent_C3::AttackDamage)
        .method("HurtDamage", &PlayerAnimEvent_C3::HurtDamage);
}

ENGINE_REGISTER_COMPONENT(PlayerAnimEvent_C3)

// ---- The opponent
// ---------------------------------------------------------------------------------------------

void EnemyAnimEvent::NormalHit() {
    // The explicit time 0 starts the clip from its beginning, so a second hit during "Hurt" shows
    // again.
    if (player_Animator) player_Animator->play("Hurt", 0, 0);
}

void EnemyAnimEvent::CounterHit() {
    // FinalHit looks for this very state name to decide whether the bar stays in view, so the two
    // must be renamed together.
    if (player_Animator) player_Animator->play("Hurt_C");
}

void EnemyAnimEvent::Gao_ShakeBar() {
    if (moveBar) moveBar->ShakeBar();
}

void EnemyAnimEvent::Gao_SplitRandomPosition() {
    // Trigger lets the positions be drawn once per split, however often the clip raises the event;
    // ResetTrigger opens the next draw. Without a bar the flag stays clear.
    if (Trigger || !moveBar) return;
    moveBar->Gao_SplitRandomPosition();
    Trigger = true;
}

void EnemyAnimEvent::InsRabbit() {
    if (moveBar) moveBar->InsRabbit();
}

void EnemyAnimEvent::Stop_DarkEnergy() {
    if (moveBar) moveBar->Stop_DarkEnergy();
}

void EnemyAnimEvent::Start_DarkEnergyExtremeExplosion() {
    if (moveBar) moveBar->Start_DarkEnergyExtremeExplosion();
}

void EnemyAnimEvent::PlayAudio(const std::string& audioName) {
    if (AudioPlayer* s = sounds()) s->PlayAudio(audioName);
}

// Gives 0 when there is no player of sounds. It is not registered below, so it serves code and not
// clip events.
float EnemyAnimEvent::AudioLength(const std::string& audioName) {
    AudioPlayer* s = sounds();
    return s ? s->AudioLength(audioName) : 0;
}

void EnemyAnimEvent::StopAudio_DarkRabbit_PreparingUltimate() {
    if (AudioPlayer* s = sounds()) {
        s->StopAudio("Dark Rabbit_Preparing Ultimate Sound Looping");
        s->StopAudio("Dark Rabbit_Preparing Ultimate Sound");
    }
}

void EnemyAnimEvent::ShakeSelfBody_Start(float timeToMaximum) {
    if (auto* shake = getComponent<ShakingEffect>()) {
        shake->setEnabled(true);
        // Set to 0 before the routine starts, so strength left from an earlier shake does not show
        // at once; ShakeSelfBody_Stop only disables the component and leaves its strength as it
        // was.
        shake->strength = 0;
        startRoutine(CrossFadeShakingEffect(shake, 1.5f, timeToMaximum));
    }
}

void EnemyAnimEvent::ShakeSelfBody_Stop() {
    if (auto* shake = getComponent<ShakingEffect>()) shake->setEnabled(false);
}

// The child is found by name under this object. A missing child, or one without a particle system,
// is passed over silently, so a misspelt name in a clip leaves no message.
void EnemyAnimEvent::PlayParticle(const std::string& childObjectName) {
    if (engine::Transform* child = transform().find(childObjectName))
        if (auto* particles = child->gameObject().getComponent<engine::ParticleSystem>()) particles->play();
}

// Switches only the child's following on; the particles themselves are started by PlayParticle.
void EnemyAnimEvent::StartParticleTracking(const std::string& childObjectName) {
    if (engine::Transform* child = transform().find(childObjectName))
        if (auto* tracking = child->gameObject().getComponent<TransformTracking>()) tracking->tracking = true;
}

void EnemyAnimEvent::StopParticleTracking(const std::string& childObjectName) {
    if (engine::Transform* child = transform().find(childObjectName))
        if (auto* tracking = child->gameObject().getComponent<TransformTracking>())
            tracking->tracking = false;
}

// Trigger is left out, so it always begins false and the first split draws its positions.
void EnemyAnimEvent::reflect(engine::TypeBuilder<EnemyAnimEvent>& t) {
    t.base<FighterAnimEvent>()
        .field("moveBar", &EnemyAnimEvent::moveBar)
        .field("player_Animator", &EnemyAnimEvent::player_Animator)
        .method("NormalHit", &EnemyAnimEvent::NormalHit)
        .method("CounterHit", &EnemyAnimEvent::CounterHit)
        .method("Gao_ShakeBar", &EnemyAnimEvent::Gao_ShakeBar)
        .method("Gao_SplitRandomPosition", &EnemyAnimEvent::Gao_SplitRandomPosition)
        .method("ResetTrigger", &EnemyAnimEvent::ResetTrigger)
        .method("InsRabbit", &EnemyAnimEvent::InsRabbit)
        .method("Stop_DarkEnergy", &EnemyAnimEvent::Stop_DarkEnergy)
        .method("Start_DarkEnergyExtremeExplosion", &EnemyAnimEvent::Start_DarkEnergyExtremeExplosion)
        .method("PlayAudio", &EnemyAnimEvent::PlayAudio)
        .method("StopAudio_DarkRabbit_PreparingUltimate",
                &EnemyAnimEvent::StopAudio_DarkRabbit_PreparingUltimate)
        .method("ShakeSelfBody_Start", &EnemyAnimEvent::ShakeSelfBody_Start)
        .method("ShakeSelfBody_Stop", &EnemyAnimEvent::ShakeSelfBody_Stop)
        .method("PlayParticle", &EnemyAnimEvent::PlayParticle)
        .method("StartParticleTracking", &EnemyAnimEvent::StartParticleTracking)
        .method("StopParticleTracking", &EnemyAnimEvent::StopParticleTracking);
}

ENGINE_REGISTER_COMPONENT(EnemyAnimEvent)

// ---- Gao's split double
// ------------------------------------------------------------------------------------------

void Gao_Split_AnimEvent::NormalHit() {
    // Hits the player just as the opponent's NormalHit does, but through this component's own
    // Player handle, which the scene must set separately.
    if (Player) Player->play("Hurt", 0, 0);
}

// The double's clip cues Gao's part of the joint attack: the trigger goes to Gao's animator, not
// to the double's own. The _AD variant differs only in the trigger it sets.
void Gao_Split_AnimEvent::GaoSplitAttackStart() {
    if (enemy) enemy->setTrigger("Gao_SplitAttack_AA");
}

void Gao_Split_AnimEvent::GaoSplitAttackStart_AD() {
    if (enemy) enemy->setTrigger("Gao_SplitAttack");
}

void Gao_Split_AnimEvent::reflect(engine::TypeBuilder<Gao_Split_AnimEvent>& t) {
    t.base<FighterAnimEvent>()
        .field("Player", &Gao_Split_AnimEvent::Player)
        .field("enemy", &Gao_Split_AnimEvent::enemy)
        .method("NormalHit", &Gao_Split_AnimEvent::NormalHit)
        .method("GaoSplitAttackStart", &Gao_Split_AnimEvent::GaoSplitAttackStart)
        .method("GaoSplitAttackStart_AD", &Gao_Split_AnimEvent::GaoSplitAttackStart_AD);
}

ENGINE_REGISTER_COMPONENT(Gao_Split_AnimEvent)
