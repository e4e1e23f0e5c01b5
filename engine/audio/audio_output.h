// Where the mix goes: the outputs the sound system chooses between. Kept apart from the public sound headers
// so that nothing outside engine/audio (and its tests) sees them; no OpenAL types appear here.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_system.h"

namespace engine {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual bool hasDevice() const = 0;
    // Makes what is heard match the mix: starts new voices at their offsets, updates the others, ends the
    // voices that are gone.
    virtual void apply(const AudioMix& mix) = 0;
};

// Hears nothing; used when no device opens.
std::unique_ptr<AudioOutput> makeNullOutput();
// The system's default sound device; nullptr when none opens.
std::unique_ptr<AudioOutput> makeDeviceOutput();

// OpenAL's loopback device: renders the mix into memory instead of a device, for tests of the real output.
class LoopbackOutput : public AudioOutput {
  public:
    virtual int sampleRate() const = 0;
    // Renders this many stereo frames of float samples (interleaved).
    virtual std::vector<float> render(int frames) = 0;
};
// nullptr when the OpenAL library has no loopback support.
std::unique_ptr<LoopbackOutput> makeLoopbackOutput(int sampleRate);

}  // namespace engine
