// ParkourGameManager: the base of each chase scene's manager. It runs the scene's three sequences (the
// start from the first frame, the restart after a loss and the completion, which runs at most once), shows
// and removes the tutorial panel, plays the hurt flash over the view and starts the chase music.
#pragma once

#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/trace.h"
#include "engine/render/sprite_renderer.h"

// The chases' events in the run's trace: the scroll starts ("start", or "checkpoint" for the spider chase's
// checkpoint start) and the chase ends ("dead", "eaten" or "complete").
extern const engine::TraceEvent<1> kChaseStarted;
extern const engine::TraceEvent<1> kChaseEnded;

class ParkourGameManager : public engine::Component {
  public:
    // The completion routine, set once by PrepareComplete (the spider chase clears it when it stops it).
    std::optional<engine::RoutineHandle> complete;
    bool showingTutorial = false;
    engine::Handle<engine::GameObject>
        tutorialObj;  // an interface panel whose animator has "Tutorial UI_FadeIn"
    engine::Handle<engine::SpriteRenderer> hurtEffect;  // covers the view; its alpha rises on each hit
    engine::Handle<engine::AudioSource> BGM;

    virtual engine::Routine StartGame() = 0;
    virtual engine::Routine Restart() = 0;
    virtual engine::Routine Complete() = 0;

    // Starts Complete unless it has been started already; the ending areas call it.
    void PrepareComplete();
    void PrepareRestart();
    void ShowTutorial();
    // Also called by name after a delay; once the panel is gone it does nothing.
    void DestoryTutorial();
    void PlayHurtEffect();
    // The hurt flash: the overlay's alpha rises by 0.12 and falls back over 0.75 s; flashes add up.
    engine::Routine StartPlayingHurtEffect();
    void PlayBGM();

    void start() override;
    static void reflect(engine::TypeBuilder<ParkourGameManager>& t);
};
