// The big-tree class's key and its door. A press on the key walks the player to the cell in front of it;
// there the key sparkles out with its popup, sound and animation and is gone. A press on the door walks the
// player to the door: without the key the player only says so; with it the door asks whether to use it,
// opens and leaves for the next scene. The door knows the key was taken when the key's object is gone.
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/registry.h"

class Player_n;

class Key : public engine::Component {
  public:
    engine::Handle<Player_n> player;
    engine::AudioClipRef Keyaudio;              // the pick-up sound, on the key's own audio source
    engine::Handle<engine::GameObject> Spakle;  // the sparkle, removed at the pick-up
    bool Triggered = false;                     // busy; never cleared, the key goes

    // The cell in front of the key, along its up axis: where the player picks it up.
    engine::Vec3 pickUpCell() const;

    void onMouseDown() override;
    static void reflect(engine::TypeBuilder<Key>& t);

  private:
    engine::Routine OpenGate(engine::Vec3 cell);
};

class DoorDog : public engine::Component {
  public:
    // Where the player stands to use the door.
    static constexpr engine::Vec3 kDoorStep{11.5f, 13.5f, 0};

    engine::Handle<Player_n> player;
    engine::Handle<engine::GameObject> Key;           // the key's object; gone once the key was taken
    engine::Handle<engine::Animator> SelfAnim;        // the door's animator: state "OpenGate"
    engine::AudioClipRef DollFall;                    // for the animation event PlayerAudio
    engine::Handle<engine::Animator> firstSmallNote;  // the journal icon's animator
    bool Trigger = false;                             // busy

    // The door's animation event: plays DollFall once on the door's audio source.
    void PlayerAudio();

    void onMouseDown() override;
    static void reflect(engine::TypeBuilder<DoorDog>& t);

  private:
    engine::Routine NextLevel();
    void giveBack();
};
