// The chapter-1 sounds: a sleeper's snore that comes again some seconds after it has ended, a laugh the
// first time the player walks by, and a two-part sound (its own, then the spider's half a second later).
// The sources start when they are enabled (their play-on-enable setting in the scene).
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"

namespace engine {
class Collider2D;
}

class Snore : public engine::Component {
  public:
    static constexpr int kShortest = 3, kLongest = 10;  // whole seconds between two snores

    engine::Handle<engine::AudioSource> bigSnore;
    bool One = false;  // a snore is due

    void update() override;
    static void reflect(engine::TypeBuilder<Snore>& t);

  private:
    engine::Routine again();
};

class HAHAHA : public engine::Component {
  public:
    bool isTrigger = false;  // the laugh has played

    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<HAHAHA>& t);
};

class Banana : public engine::Component {
  public:
    engine::Handle<engine::AudioSource> Spider;

    engine::AudioSource* SelfAudio();
    // Starts the own sound, then the spider's 0.5 s later.
    engine::Routine PlayAudio();

    static void reflect(engine::TypeBuilder<Banana>& t);

  private:
    engine::Sibling<engine::AudioSource> _SelfAudio{this};
};
