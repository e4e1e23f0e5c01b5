// The doll at the big-tree class's lectern: a cutscene (the camera up to the lectern, four dialogues with the
// doll's whip and its standing up, the camera back) that hands the player the cracked glasses for the
// journal unless they were found before; and the doll's sounds, which its animation events ask for by name.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class AudioSource;
}

class Player_n;
class PlayerCamera;

class DollAnimEvent : public engine::Component {
  public:
    static constexpr const char* kEntry = "眼盲心直(一)";  // the journal entry of the cutscene

    engine::Handle<Player_n> player;
    engine::Handle<PlayerCamera> PCamera;
    engine::Handle<engine::Animator> Whip;              // the doll: states "Whip" and "StandUp"
    engine::Handle<engine::SpriteRenderer> bringbring;  // a glitter, hidden during the cutscene
    engine::AudioClipRef whipSound, dollYellingSound, roarSound;
    bool gotTheEasterEgg = false;  // the entry was found before the cutscene's end

    engine::AudioSource* audioSource();

    // Starts the cutscene.
    void WhipAnim();
    // Plays the doll's source with the sound of that name: "Whip", "Doll Yelling" or "Roar"; any other
    // name replays the source as it is.
    void AudioPlaying(std::string clipName);

    static void reflect(engine::TypeBuilder<DollAnimEvent>& t);

  private:
    engine::Routine WhipAnim_Coroutine();

    engine::Sibling<engine::AudioSource> _audioSource{this};
};
