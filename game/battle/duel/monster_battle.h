// MonsterBattle: the opponent of the side-view monster duel: the rogue monsters (CrowMan, MoonMoon) and the
// school boss (Lion), whose blows include a goat's and a snake's fire. The battle hub starts it with
// Init(kind). It attacks on a timer counted in physics steps; its clips decide through their events
// whether the player side blocked or took a blow; it takes the player's hits, shows its health as a row of
// icons, runs the defence tutorial of the scene's first rogue duel, and on its death plays the win sequence
// that ends with the hub's exit. One object in the arena serves every duel of the scene.
//
// Animator: bool "Attack", float "Type" (the kind's number), float "LionAttack" (0 the lion's blow, 1 the
// goat, 2 the snake's fire, 3 the double blow), float "Stage" (1 from the lion's second stage); states
// "MonsterBattleIdle", "MonsterBattleDie", "Lion_DefenseSuccessful". Its first child carries the snake
// fire's sound; the kinds' bodies, which the animator shows by "Type", are children too.
#pragma once

#include <optional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"
#include "game/battle/duel/health_icons.h"
#include "game/exploration/stealth/monster_race_type.h"

class PlayerBattle;
class BattleSceneManager;
class PlayerCamera;

// What Init sets for a kind: health, seconds before the first blow and between blows, the body's height.
struct MonsterKindData {
    float HP;
    float StartCold;
    float NormalCold;
    float bodyY;
};
// The kinds a monster duel is fought against; nothing for Gao (the debate) and values outside the kinds.
std::optional<MonsterKindData> MonsterKind(MonsterRaceType type);

// The lion's memory of its patterns and its choice of the next one, kept apart from the monster so that the
// rule can be followed on its own.
struct LionPatternMemory {
    int RoundCache = 0;
    int RoundCache2 = 0;
    int normalCount = 0;
    bool FireTrigger = false;  // the second stage has begun
    bool Trigger1 = false;
    bool Trigger2 = false;
};
struct LionPatternChoice {
    int lionAttack = 0;        // the pattern, for the animator's "LionAttack"
    bool roar = false;         // the blow waits for a roar
    bool enterStage2 = false;  // "Stage" becomes 1
    float normalCold = 0;      // the pause after the next blow
};
// The choice at the lion's health `HP`, with the draws of Random.
LionPatternChoice ChooseLionPattern(LionPatternMemory& memory, float HP);

class MonsterBattle : public engine::Component {
  public:
    bool initialized = false;
    std::string AnimController_Mobil, AnimController_Pc;
    engine::Handle<PlayerBattle> playerBattle;
    engine::Handle<BattleSceneManager> BattleManager;
    float HP = 0;
    float StartCold = 0;
    float NormalCold = 0;
    engine::TemplateRef HpUI;                    // the health icon
    engine::Handle<engine::GameObject> HpUIRow;  // holds the row of icons
    IconList HpUIList;
    engine::Handle<engine::CanvasGroup> alpha;    // the battle-health notice's group
    engine::Handle<engine::Animator> playerLike;  // the battle-health notice's animator
    engine::AudioClipRef CrowAttack, MoomAttack, Boss_LionAtk, Boss_LionRoar, Boss_GoatAtk, Boss_GoatRoar,
        Boss_SnakeAtk, Boss_SnakeRoar;
    float timer = 0;
    float range = 0;
    LionPatternMemory lion;
    int TeachAttackCount = 0;
    bool AttackCold = false;
    bool Defense = false;
    bool UIStuffing = true;
    bool FireAttacking = false;
    bool DontAttack = false;
    bool Teach = true;
    bool Teach2 = true;
    engine::Handle<PlayerCamera> playerCam;
    MonsterRaceType monsterType = MonsterRaceType::CrowMan;

    engine::Animator* anim();
    engine::AudioSource* audioSource();
    engine::AudioSource* fireAudioSource();

    engine::Routine Init(MonsterRaceType Type);
    void Hurt(float damage);
    engine::Routine HpUIStuff();
    void Exit();
    void PlayAudio(std::string name);

    // Animation events.
    void AttackCheck();
    void HeavyAttackCheck();
    void GoatAttack();
    void SnakeFire();
    void Ffffire();
    void FireEnd();
    void AttackAnimEnd();
    void DefenseStart();
    void DefenseEnd();
    void ExitBattle();
    // Called by name: the lion's blow after its roar, and the sprite's colour back after a hit.
    void RoarEnd();
    void BackColor();

    void start() override;
    void fixedUpdate() override;
    static void reflect(engine::TypeBuilder<MonsterBattle>& t);

  private:
    void AttackStart();
    void lionPatternChoice();
    // A blow of `damage` at the player side, or its block shown as `defenseSuccess` when it guards.
    void strike(float damage, int defenseSuccess);
    engine::Routine LionAttackStart();
    engine::Routine AttackEndRoutine();
    engine::Routine AttackButtonLesson();
    engine::Routine WinSequence();
    void setSpriteColor(engine::Color color);

    engine::Sibling<engine::Animator> _anim{this};
    engine::Sibling<engine::AudioSource> _audioSource{this};
    engine::Handle<engine::AudioSource> _fireAudioSource;
};
