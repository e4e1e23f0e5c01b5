// The two fighters of the hall debate. BossBattle_Player takes the player's presses: in the player's round a
// press pushes the beams' meeting point towards the rival, in the rival's round it raises the shield for
// the length of the defence clip; it takes hits and shows the defeat. BossBattle_Enemy is the rival: it
// picks a volley by its remaining health, and its volley clip forms light balls at up to twelve points,
// makes each tremble and shoots it at the player; a ball that meets no shield flies through the player and
// hits, a shielded one is caught in front of the player. DefenceEffectControl lets a block's particles
// bounce off the arena's floor.
//
// Player animator: bools "Attack" (beam), "Defence", "DefenceSuccess", "Hurt", "Die"; the buttons' states
// "Atk_Cd" and "Def_Cd". Rival animator: bools "Attack" (volley) and "Lazer" (beam), float "AttackType"
// (0 the ultimate volley, 1 to 5 the others). A light ball: a sprite and an animator with bool "End".
#pragma once

#include <array>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"

class BossBattleManager;
class PlayerCamera;
class AudioPlayer;
namespace Kestrum {
class GameObjectPool;
}
namespace engine {
class ParticleSystem;
}

// The volley for the rival's health: 1 to 5 while above 6; at 6 and below the ultimate (0) first, then any
// of 0 to 5 while above 2, and only the ultimate at 2 and below. Sets `ultimate` on entering the last phase.
int ChooseVolley(float enemyHp, bool& ultimate);

// A light ball's flight towards its goal near the player, one physics step at a time.
struct LightBallFlight {
    engine::Vec3 position;
    engine::Vec3 goal;
    bool goalMoved = false;  // the goal was mirrored past the player (the shield was down at the mark)
    bool done = false;
};
// Within 0.75 of the goal with the shield down, the goal moves as far again beyond it; once it has, a
// shield raised catches the ball in the shield box; otherwise the ball moves towards the goal by `speed`.
void LightBallStep(LightBallFlight& flight, bool shield, float speed);
// The box in front of the player fighter where a shield holds a ball: x -1.6 to -1.3, y -0.8 to -0.01.
engine::Vec3 ShieldBox(engine::Vec3 position);

class BossBattle_Player : public engine::Component {
  public:
    bool initialized = false;
    std::string AnimController_Mobil, AnimController_Pc;
    engine::Handle<BossBattleManager> manager;
    engine::Handle<PlayerCamera> playerCamera;
    int HurtCount = 0;
    engine::Handle<engine::Animator> defenseUI_Ani, attackUI_Ani;
    engine::Handle<AudioPlayer> audioPlayer;
    bool Defense = false;
    bool die = false;

    engine::Animator* anim();
    engine::SpriteRenderer* sprite();
    Kestrum::GameObjectPool* DefenceEffectPool();

    void Attack();
    void DefenseStart();
    void DefenseSuccess();
    void Hurt(float Damage);
    // Animation events (ColorToRed and BackColor also by name after a delay).
    void DefenseEnd();
    void DeffenceSuccessAnimEvent();
    void HurtAnimEvent();
    void PlayerAudio(std::string clipName);
    void ColorToRed();
    void BackColor();

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<BossBattle_Player>& t);

  private:
    bool buttonShown(const engine::Handle<engine::Animator>& button) const;

    engine::Sibling<engine::Animator> _anim{this};
    engine::Sibling<engine::SpriteRenderer> _sprite{this};
    engine::Sibling<Kestrum::GameObjectPool> _DefenceEffectPool{this};
};

class BossBattle_Enemy : public engine::Component {
  public:
    static constexpr int kPositions = 12;

    bool initialized = false;
    std::string AnimController_Mobil, AnimController_Pc;
    engine::Handle<BossBattleManager> manager;
    engine::Handle<BossBattle_Player> player;
    engine::Handle<PlayerCamera> playerCamera;
    engine::TemplateRef LightBall;
    float LightBallShootSpeed = 0.2f;  // world units per physics step
    float LightBallShackTime = 0.4f;   // seconds a ball trembles before it flies
    float LightBallShackLevel = 0.05f;
    engine::Handle<AudioPlayer> audioPlayer;
    std::array<engine::Handle<engine::GameObject>, kPositions> InsPositions{};  // the first twelve children
    std::array<engine::Handle<engine::GameObject>, kPositions> LightBalls{};
    int LightBallCount = 0;
    bool Attack = false;
    bool mode_UltimateMove = false;

    engine::Animator* anim();
    engine::SpriteRenderer* sprite();

    void AttackStart();
    void AttackEnd();
    void Hurt();
    void PlayAudio(std::string audioName);
    void AttackCheck();
    // Animation events of the volley clips.
    void InsLightBall(int PositionNumber);
    void Shoot(int LightBallNumber);
    void RoundEnd();
    // Called by name after a hit.
    void ColorToRed();
    void BackColor();

    void onEnable() override;
    void update() override;
    static void reflect(engine::TypeBuilder<BossBattle_Enemy>& t);

  private:
    engine::Routine BallRoutine(engine::Handle<engine::GameObject> ball);

    engine::Sibling<engine::Animator> _anim{this};
    engine::Sibling<engine::SpriteRenderer> _sprite{this};
    std::array<bool, kPositions> waiting_{};  // the slot's ball is formed and not yet shot
};

class DefenceEffectControl : public engine::Component {
  public:
    engine::ParticleSystem* particles();

    void onEnable() override;
    static void reflect(engine::TypeBuilder<DefenceEffectControl>& t);

  private:
    engine::Sibling<engine::ParticleSystem> _particles{this};
};
