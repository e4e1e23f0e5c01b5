// FirstSpeak: the teachers' office's opening. When the scene starts the player says what the office is;
// when the player first walks into the entrance's zone, the teacher comes in: the player is walked up the
// left aisle, the camera glides to the door, the teacher walks in and speaks, the rabbit doll beckons the
// player into its pile, the teacher walks past him and takes her post facing down the office, and her
// sight is switched on. A stored checkpoint (PlayData.SavePoint of 1 or more) skips all of it: the teacher
// stands at her post, looking, and the zone is shut.
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"

class Player_n;
class PlayerCamera;
class enemyAI;

class FirstSpeak : public engine::Component {
  public:
    // Where the teacher keeps watch once she has come in.
    static constexpr engine::Vec3 kPost{4.5f, 8.5f, 0};

    engine::Handle<Player_n> player;
    engine::Handle<enemyAI> teacher;
    engine::Handle<engine::AudioSource> teacherWalkAudioSource;  // her footsteps
    engine::Handle<PlayerCamera> playerCamera;
    engine::Handle<engine::GameObject> cameraPoint;  // where the camera glides to as she comes in
    engine::Handle<engine::Animator> DollAnim;       // the doll that beckons (state "End3")
    engine::Handle<engine::GameObject> see;          // her sight: on once the entrance is over or skipped
    bool Trigger = false;                            // the entrance has started (never cleared)

    void start() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<FirstSpeak>& t);

  private:
    engine::Routine startChat();
    engine::Routine startEvent();
    // The teacher's walk to a point, on this script; ends at once when she cannot walk.
    engine::Routine teacherWalk(engine::Vec3 to);
    void teacherLooks(engine::Vec3 offset);
    void playerLooks(engine::Vec3 offset);
    engine::Routine glideCamera();
    void setTeacherSpeed(float speed);
};
