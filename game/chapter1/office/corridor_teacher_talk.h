// Corridor2TeacherTalk: the end of the second corridor. When the player reaches its zone he stops and hears
// footsteps; the teacher appears up the corridor behind him, the camera climbs to her and comes back down,
// she tells him to run along, and he runs off down the corridor into the next scene. The zone's up axis
// points up the corridor, towards where she stands.
#pragma once

#include "engine/core/registry.h"
#include "engine/physics/physics.h"

class Player_n;
class PlayerCamera;

class Corridor2TeacherTalk : public engine::Component {
  public:
    engine::Handle<Player_n> player;
    engine::Handle<PlayerCamera> PCamera;
    engine::Handle<engine::GameObject> teacher;  // inactive until the talk; its animator has "Talk2"
    bool Trigger = false;                        // the talk has started (never cleared)

    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<Corridor2TeacherTalk>& t);

  private:
    engine::Routine StartTeacherTalk();
};
