// The chapter-1 guards, the patrolling teachers. enemyAI walks a loop of waypoints on the scene's grid (or
// stands still, optionally turning back and forth), turns its vision child with it, and starts the catch
// when it notices the player: the player freezes, the teacher says its line, walks up, says a second line,
// and the scene fades out and loads again from its start. TeacherSee on the vision child sees the player.
// Chapter-1 scripts also walk and turn teachers (Move, DirectionSet) and reset the catch counter.
//
// The teacher object: enemyAI, its animator (int "Direction", float "Sex"), an audio source for the notice
// sound, a solid collider tagged "Teacher" (the noise rings look for enemyAI on it) and a kinematic body (so
// that its vision trigger meets the player's collider). The vision child carries TeacherSee and a trigger
// covering what the teacher sees when it faces down. A teacher's siblings that carry enemyAI are the
// teachers that the catch freezes. The player is the scene's Player_n, its collider tagged "Player".
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/registry.h"
#include "engine/scene/scene.h"
#include "game/exploration/path/node.h"
#include "game/exploration/stealth/guard.h"

class Player_n;

class enemyAI : public engine::Component {
  public:
    enum class Sex { Male = 0, Female = 1 };

    Sex sex = Sex::Male;
    NodePath Path;        // the cells still to walk, the next one first
    float MoveSpeed = 2;  // cells per second; 0 in pauses, 0.01 in the catch's first line, 4 after
    std::vector<engine::Handle<engine::GameObject>> patrolCheck;  // the waypoints, in world space
    engine::Handle<engine::GameObject> seeArea;                   // the vision child
    engine::Handle<engine::Animator> anim;
    engine::AudioClipRef findPlayer;  // played once at the notice
    bool patrolTwoDirection = false;  // a standing teacher that turns round every turnTime seconds
    float turnTime = 0;
    float delayTime = 0;   // the pause at every waypoint
    bool movable = false;  // walks are allowed; an AI zone sets it
    bool Moving = false;
    bool isPatrolling = false;  // it has waypoints
    bool Trigger = false;       // the walk up to the player has begun
    engine::Handle<engine::GameObject> player;
    engine::Vec3 oriPos{};     // the loop's home point
    int direction = 0;         // the stored facing
    int state = 0;             // 0 scripted or idle, 1 the player found, 2 patrolling
    int patrolCount = 0;       // the stop walked to; the number of waypoints means the home point
    std::string specialEvent;  // "Tutorial Teacher": its catch reports an achievement

    // Some teacher of the scene has noticed the player; the notices after it are ignored. Cleared when a
    // scene loads, and never by a teacher, so that one woken during a catch cannot start another.
    static inline engine::SceneStatic<bool> foundPlayer{false};

    // Starts the loop at the first waypoint (without waypoints only the pose is held).
    void StartMoving();
    // Walks to the cell holding the target, avoiding doll piles; nothing while walks are not allowed.
    engine::Routine Move(engine::Vec3 targetPosition);
    // The notice: the first in the scene freezes the player and starts the catch. The argument is not
    // consulted: the teacher goes by the player's own place.
    void FoundPlayer(engine::Vec3 PlayerPosition);
    engine::Routine MoveToPlayer();
    engine::Routine SpeakToPlayer();
    // The pause at a waypoint, then the next leg.
    engine::Routine CheckNextPatrolPosition();
    void DirectionSet(engine::Vec3 Goal);
    void PatrolTwoDirection();
    static void ResetFoundPlayerNum();

    Player_n* playerController();

    void start() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<enemyAI>& t);

  private:
    engine::Vec3 position() const { return transform().position(); }
    void face(int code);
    // The walk itself (Move counts it and then sees whether the catch must be carried on).
    engine::Routine walk(engine::Vec3 targetPosition);
    engine::Routine pause();
    // The waypoint of that stop, going on past waypoints that are gone; the home point for the last stop.
    engine::Vec3 stopTarget();
    // Once neither a walk nor a pause will carry the catch on (walks not allowed, no path to the player),
    // the teacher speaks from where it stands and the catch goes on to its end.
    void carryCatchOn();
    void freezeOtherTeachers();

    engine::Handle<Player_n> _player;
    guard::CellHold cell_;
    int busy_ = 0;                 // walks and pauses under way
    bool broken_ = false;          // bad scene data: the teacher stands still
    bool approachTalked_ = false;  // the catch's first line has ended
    bool spoken_ = false;          // the catch's second line has begun
};
ENGINE_ENUM_NAMES(enemyAI::Sex, "Male", "Female")

// The teacher's vision child: each physics step it reports a player in its area whom nothing hides.
class TeacherSee : public engine::Component {
  public:
    engine::Handle<enemyAI> T_AI;
    engine::Handle<Player_n> player;
    bool inSee = false;    // a collider tagged "Player" is inside the area
    bool trigger = false;  // this vision has reported the player (never cleared)

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<TeacherSee>& t);
};
