// The chapter-2 guards, the patrolling monsters. enemyAI_Monster walks a loop of waypoints (or stands still,
// optionally turning back and forth), sees the player through MonsterSee on its vision child and hears the
// noise rings. The first monster that notices the player freezes the player, sounds its alarm, taunts,
// runs up, says a second line and hands over to the battle hub (through BattleHooks). Three special
// monsters change that: the teaching monster skips the taunt and is not counted, the Cupid quest's shot
// monster turns on a timer, and the monster in love notices nothing and is never stopped.
//
// The monster object: enemyAI_Monster, its animator (int "Direction", floats "Type" and "Run"), a solid
// collider tagged "Monster" and a kinematic body; its first child is the vision child (MonsterSee, a
// trigger covering what it sees facing down, usually a ViewSystem); a child named "Audio Player" holds its
// sounds ("Found Player Sound", "Walking Sound 1" and "Walking Sound 2"). The player is a Player_Second.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/scene/scene.h"
#include "game/exploration/path/node.h"
#include "game/exploration/stealth/guard.h"
#include "game/exploration/stealth/monster_race_type.h"

class AudioPlayer;
class Player_Second;

class enemyAI_Monster : public engine::Component {
  public:
    MonsterRaceType raceType = MonsterRaceType::CrowMan;
    NodePath Path;
    float MoveSpeed = 2;      // cells per second; 0 in pauses and while frozen, 4 in the chase
    bool partolBool = false;  // it has waypoints
    float DelayTime = 0;      // the pause at every waypoint
    std::vector<engine::Handle<engine::GameObject>> patrolCheck;  // the waypoints, in world space
    bool TwoWay = false;  // a monster without waypoints turns round every TurnTime seconds
    int Direction = 0;    // the facing
    float TurnTime = 0;
    engine::Handle<Player_Second> player;
    engine::Handle<engine::Component> BattleManager;  // the scene's battle hub
    engine::Vec3 oriPos{};                            // the loop's home point
    engine::Handle<engine::Animator> anim;
    int PatrolCount = 0;      // the stop walked to; the number of waypoints means the home point
    int state2 = 0;           // 0 scripted or idle, 1 the player found, 2 patrolling
    bool movable = false;     // walks are allowed
    bool Trigger = false;     // the chase has begun
    bool Restarting = false;  // a walk or pause under way ends at its next step
    bool Moving = false;
    // "", "Teaching Monster", "Cupid Monster_Be Shoot" or "Cupid Monster_In Love".
    std::string specialEvent;

    // Some monster of the scene has noticed the player; later notices are ignored while it is set.
    static bool foundPlayer() { return _foundPlayer; }
    // Clears the flag, so that the monsters can notice the player again (the battle hub, on its return to
    // exploration). A scene load clears it too.
    static void GlobalParametersReset() { _foundPlayer = false; }
    static void ResetFoundPlayerNum();

    // The vision child (the first child) and the monster's sounds (on the child "Audio Player"); nullptr
    // when missing.
    engine::GameObject* See();
    AudioPlayer* audioPlayer();

    // Starts the patrol once: nothing while walks are already allowed.
    void StartMoving();
    // Allows or forbids walks; forbidding stops the monster's routines. Both stop the turning and freeze a
    // monster that has waypoints. The monster in love ignores it.
    void StopMoving(bool movable);
    // Walks to the cell holding the target, avoiding doll piles and the player's cell; callers start it.
    engine::Routine Move(engine::Vec3 TargetPosition);
    // The notice: the first in the scene freezes the player and starts the chase. The argument is not
    // consulted.
    void FoundPlayer(engine::Vec3 PlayerPosition);
    engine::Routine MoveToPlayer();
    engine::Routine IntoBattle();
    engine::Routine Delay();
    void DirectionSet(engine::Vec3 Goal);
    void TurnDirection();
    void CupidTurnDirection();
    // "Walking Sound" plays "Walking Sound 1" or "Walking Sound 2"; any other name as it is.
    void PlayAudio(const std::string& audioName);
    void ChangeTargerPosition(engine::Vec3 TargetPosition, int state);

    // The keys of the taunt ("辦公室小弟1-1" to "-5") and of the battle-entry line: "辦公室小弟2-1" to "-4"
    // for a crow man, "-3" to "-6" for the other kinds, the teaching monster's own line.
    static std::string tauntKey();
    static std::string battleEntryKey(MonsterRaceType type, const std::string& specialEvent);

    void start() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<enemyAI_Monster>& t);

  protected:
    static inline engine::SceneStatic<bool> _foundPlayer{false};

  private:
    engine::Vec3 position() const { return transform().position(); }
    void face(int code);
    engine::Routine walk(engine::Vec3 target);
    engine::Routine pause();
    engine::Vec3 stopTarget();
    // Once neither a walk nor a pause will carry the chase on (walks not allowed), the monster taunts from
    // where it stands and goes on to the battle.
    void carryCatchOn();
    // What the battle hub's return to exploration does, for a scene whose battle hub cannot take the duel.
    void endCatchWithoutDuel();

    engine::Handle<engine::GameObject> _See;
    engine::Handle<AudioPlayer> _audioPlayer;
    bool audioLooked_ = false;
    guard::CellHold cell_;
    int busy_ = 0;         // walks and pauses under way
    bool broken_ = false;  // bad scene data: the monster stands still
};

// The monster's vision child: each physics step it reports a player in its area whom nothing hides.
class MonsterSee : public engine::Component {
  public:
    engine::Handle<enemyAI_Monster> MonsterAI;
    engine::Handle<Player_Second> player;
    bool inSee = false;
    bool trigger = false;  // this vision has reported the player

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<MonsterSee>& t);
};
