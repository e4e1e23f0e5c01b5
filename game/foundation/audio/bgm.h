// BGM: on a music object, keeps the master volume at the player's setting while sound is not muted, so
// the fade overlay's volume ramps do not change what is heard in that scene.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"

class BGM : public engine::Component {
  public:
    engine::Handle<engine::AudioSource> SelfAudio;

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<BGM>& t);
};
