// The effectors a named sound's object may carry: each play of the sound draws a new pitch or volume from
// the effector's range.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"

class RandomPitchEffector : public engine::Component {
  public:
    engine::Vec2 randomRange{0.8f, 1};  // x: lowest, y: highest

    void SettingRandomPitch();
    static void reflect(engine::TypeBuilder<RandomPitchEffector>& t);

  private:
    engine::Sibling<engine::AudioSource> _audioSource{this};
};

class RandomVolumeEffector : public engine::Component {
  public:
    engine::Vec2 randomRange{0.8f, 1};  // x: lowest, y: highest

    void SettingRandomVolume();
    static void reflect(engine::TypeBuilder<RandomVolumeEffector>& t);

  private:
    engine::Sibling<engine::AudioSource> _audioSource{this};
};
