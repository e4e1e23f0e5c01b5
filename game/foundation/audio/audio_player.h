// AudioPlayer: a scene's (or a character's) named sounds. Each direct child that carries an audio source is
// one sound, named by the child's object name; callers play, stop and measure a sound by name and ramp its
// volume. Ramps advance once per frame, at the frame's end, on the game clock, so they pause with the game.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"

class AudioPlayer : public engine::Component {
  public:
    struct AudioObject {
        engine::Handle<engine::GameObject> obj;  // its name is the sound's name
        engine::Handle<engine::AudioSource> audioSource;
    };

    // The sounds, listed from the children on first use and kept for the player's lifetime.
    const std::vector<AudioObject>& audioObj();

    // Starts the sound from its beginning (after its effectors draw a pitch and a volume).
    void PlayAudio(const std::string& audioName);
    void StopAudio(const std::string& audioName);
    // The real playing time: the clip's length over the source's pitch; 0 for a sound that cannot play.
    float AudioLength(const std::string& audioName);
    // Ramps from the current volume; none of them starts a sound, and a ramp to 0 ends stopping it.
    void FadeInAudio(const std::string& audioName, float reachTime);
    void FadeOutAudio(const std::string& audioName, float reachTime);
    void CrossFadeAudio(const std::string& audioName, float to, float reachTime);
    void CrossFadeVolume(engine::AudioSource* audio, float to, float reachTime);

    static void reflect(engine::TypeBuilder<AudioPlayer>& t);

  private:
    // The named sound's source when it is active and enabled, else nullptr.
    engine::AudioSource* playable(const std::string& audioName);
    engine::Routine VolumeRamp(engine::Handle<engine::AudioSource> audio, float to, float reachTime);

    std::vector<AudioObject> _audioObj;
    bool _listed = false;
};
