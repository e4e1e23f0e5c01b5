// The controllers of the boot scenes: the logo with its noise and glitch, the disclaimer, and a transition
// scene that moves on after a fixed pause.
#pragma once

#include <string>

#include "engine/core/registry.h"

namespace engine {
class Animator;
class AudioSource;
class Text;
}  // namespace engine

class Logo : public engine::Component {
  public:
    engine::Handle<engine::AudioSource> brownNoiseAudio;
    engine::Handle<engine::AudioSource> brownNoiseExitAudio;
    engine::Handle<engine::Text> versionNumText;
    engine::Handle<engine::Text> versionNumText_China;
    std::string nextSceneName;

    engine::Animator* anim();
    void start() override;
    static void reflect(engine::TypeBuilder<Logo>& t);

  private:
    engine::Routine Play();
    engine::Sibling<engine::Animator> _anim{this};
};

class Disclaimer : public engine::Component {
  public:
    float fadeOutToNextSceneTime = 2;
    std::string nextSceneName;

    void start() override;
    static void reflect(engine::TypeBuilder<Disclaimer>& t);

  private:
    engine::Routine Play();
};

class Transitions : public engine::Component {
  public:
    void start() override;
    static void reflect(engine::TypeBuilder<Transitions>&) {}

  private:
    engine::Routine Play();
};
