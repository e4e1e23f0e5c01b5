// The sound system: enabled sources and listeners, the mix, and the choice of output.
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Chooses the output at construction and keeps plain pointers to the sources and listeners that
// register themselves when enabled. At the end of a frame it settles the sources, builds the mix
// around the active listener and hands it to the output.
RegisterSystem<AudioSystem> registerAudioSystem;

// SDL's audio driver setting also rules OpenAL's output, so a headless run is silent everywhere.
bool soundDisabled() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::string_view(driver) == "dummy";
}
}  // namespace

AudioSystem::AudioSystem() {
    if (!soundDisabled()) output_ = makeDeviceOutput();
    if (!output_) {
        // Logged only when a device was wanted; a run silenced by the driver setting gives no
        // message.
        if (!soundDisabled()) log::info("No sound device could be opened; sound is silent");
        output_ = makeNullOutput();
    }
}

// Defined here because the header only declares AudioOutput, and deleting it needs the full type.
AudioSystem::~AudioSystem() = default;

AudioListener* AudioSystem::activeListener() const {
    return listeners_.empty() ? nullptr : listeners_.back();
}

AudioMix AudioSystem::currentMix() const {
    AudioMix mix;
    AudioListener* listener = activeListener();
    // Without a listener the voices are still collected, relative to the origin, but at zero
    // master gain.
    mix.listenerGain = listener ? AudioListener::volume() : 0.0f;
    const Vec3 ear = listener ? listener->transform().position() : Vec3{};
    for (AudioSource* s : sources_) s->collectVoices(ear, mix.voices);
    return mix;
}

bool AudioSystem::hasDevice() const {
    return output_->hasDevice();
}

void AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
    output_ = std::move(output);
}

void AudioSystem::endFrame() {
    for (AudioSource* s : sources_) s->settle();
    output_->apply(currentMix());
}

void AudioSystem::add(AudioSource& source) {
    // A second entry would put the source's voices into the mix twice under the same ids.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::remove(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::add(AudioListener& listener) {
    // Erasing first moves a listener that is already known to the back, where activeListener()
    // looks. When it is removed, the one enabled before it takes over.
    std::erase(listeners_, &listener);
    listeners_.push_back(&listener);
}

void AudioSystem::remove(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

}  // namespace engine
