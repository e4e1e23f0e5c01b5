// The sound system: keeps the enabled sources and listeners, builds the mix once a frame and sends it to the
// output: OpenAL Soft when a sound device opens, a silent null output otherwise (tests, machines without
// sound, SDL_AUDIODRIVER=dummy). The choice is made when the engine starts and never fails.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/runtime/engine_system.h"

namespace engine {

class AudioSource;
class AudioListener;
class AudioOutput;

// One clip playing: a source's own clip or one of its one-shots.
struct AudioVoice {
    uint64_t id;  // the same for as long as this playing lasts
    AudioClipRef clip;
    double offset;  // seconds into the clip now
    float gain;     // source volume times one-shot scale; 0 when muted
    float pitch;    // rate against the clip's own, the clock's rate included; 0 holds the voice
    bool loop;
    Vec3 position;  // from the listener, scaled by the spatial blend (listener faces +z)
};

struct AudioMix {
    float listenerGain = 0;  // the master volume; 0 when no listener is enabled
    std::vector<AudioVoice> voices;
};

class AudioSystem : public EngineSystem {
  public:
    AudioSystem();
    ~AudioSystem() override;

    // The listener that hears: the most recently enabled of the enabled listeners.
    AudioListener* activeListener() const;
    // The mix as it stands now.
    AudioMix currentMix() const;
    // True when sound reaches a device (false with the null output).
    bool hasDevice() const;
    // Replaces the output (tests render through OpenAL's loopback device this way).
    void setOutput(std::unique_ptr<AudioOutput> output);

    void endFrame() override;

    void add(AudioSource& source);
    void remove(AudioSource& source);
    void add(AudioListener& listener);
    void remove(AudioListener& listener);

  private:
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;  // in the order they were enabled
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace engine
