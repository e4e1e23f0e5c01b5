// Sound sources and listeners: the playing model on the engine's clock, and the master volume.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {

// Works out what a source is playing from clock readings alone. A position is a stored value plus
// the pitch-scaled time since an anchor that the clip and its one-shots share. Calls that change
// the pitch or the clock first fold the elapsed part into the stored positions, and settle() does
// the same before dropping what has ended. collectVoices() turns this state into voices for the
// mix, whose ids come from one counter that starts at 1.
uint64_t nextVoiceId() {
    static uint64_t next = 0;
    return ++next;
}

AudioSystem* audioSystem() {
    return Engine::exists() ? Engine::current().system<AudioSystem>() : nullptr;
}

// Belongs to no listener, so it keeps its value while listeners are enabled and disabled.
float masterVolume = 1;

}  // namespace

// ---- AudioSource
// --------------------------------------------------------------------------------------------

double AudioSource::now() const {
    if (!Engine::exists()) return 0;
    Engine& e = Engine::current();
    return clock_ == AudioClock::Game ? e.gameTimeNow() : e.time().realtime;
}

// A pause freezes the positions by making this 0. With the anchor at 10 and pitch 2, a reading at
// 10.5 gives 1 clip second.
double AudioSource::elapsed(double at) const {
    if (paused_) return 0;
    return std::max(0.0, at - anchorTime_) * std::max(pitch_, 0.0f);
}

bool AudioSource::mainRunning(double at) const {
    if (!playing_ || !clip || clip->length() <= 0) return false;
    return loop || position_ + elapsed(at) < clip->length();
}

// Without looping the result can pass the clip's end, and mainRunning() still reads such a stored
// position as finished. A looping 2 s clip at 1.5 with 1 s elapsed gives fmod(2.5, 2) = 0.5.
double AudioSource::mainPosition(double at) const {
    double p = position_ + elapsed(at);
    if (loop && clip && clip->length() > 0) p = std::fmod(p, clip->length());
    return p;
}

void AudioSource::reanchor(double at) {
    // Taken before the anchor moves, since the one-shots advance by the same span as the clip.
    const double passed = elapsed(at);
    position_ = mainPosition(at);
    for (OneShot& s : oneShots_) s.position += passed;
    anchorTime_ = at;
}

void AudioSource::setPitch(float pitch) {
    reanchor(now());
    pitch_ = std::max(pitch, 0.0f);
}

void AudioSource::setClock(AudioClock clock) {
    reanchor(now());
    clock_ = clock;
    // The clocks need not agree, so the anchor is read again from the new one. An old anchor of
    // 100 against a new reading of 5 would hold the clip still until that clock passed 100.
    anchorTime_ = now();
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log::warning("Cannot play the disabled audio source on {0}", name());
        return;
    }
    reanchor(now());
    playing_ = true;
    paused_ = false;
    // Cleared after re-anchoring, which adds elapsed time to the position as well. One-shots keep
    // their progress, and paused ones go on from where they were held.
    position_ = 0;
    voice_ = nextVoiceId();
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
    oneShots_.clear();
}

void AudioSource::pause() {
    if (paused_) return;
    // Must come before the flag is set: once paused, elapsed() returns 0 and the time since the
    // last anchor would be lost.
    reanchor(now());
    paused_ = true;
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    anchorTime_ = now();
}

void AudioSource::playOneShot(AudioClipRef oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        log::warning("Cannot play a one-shot on the disabled audio source on {0}", name());
        return;
    }
    // Without this, a one-shot added 3 s after the last anchor would start 3 s in at pitch 1.
    reanchor(now());
    oneShots_.push_back({std::move(oneShot), volumeScale, 0, nextVoiceId()});
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    const double at = now();
    if (mainRunning(at)) return true;
    const double passed = elapsed(at);
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return s.position + passed < s.clip->length(); });
}

float AudioSource::time() const {
    const double at = now();
    return mainRunning(at) ? static_cast<float>(mainPosition(at)) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    reanchor(now());
    const double length = clip ? clip->length() : 0;
    position_ = std::clamp<double>(seconds, 0, length);
    // A new id makes the output start again at the new offset instead of carrying on with the old
    // voice.
    voice_ = nextVoiceId();
}

void AudioSource::settle() {
    const double at = now();
    const bool running = mainRunning(at);
    reanchor(at);
    // A missing or empty clip also counts as not running, so a source started without one ends
    // here.
    if (playing_ && !running) {
        playing_ = false;
        position_ = 0;
    }
    std::erase_if(oneShots_, [](const OneShot& s) { return s.position >= s.clip->length(); });
}

void AudioSource::collectVoices(Vec3 listenerPosition, std::vector<AudioVoice>& out) const {
    if (paused_) return;
    const double at = now();
    // Clip positions on the game clock already follow the time scale, but the output has to be
    // told: pitch 1.5 at scale 0.5 is sent as 0.75.
    const float rate =
        clock_ == AudioClock::Game && Engine::exists() ? Engine::current().time().timeScale : 1.0f;
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    Vec3 offset = (transform().position() - listenerPosition) * blend;
    offset.z = -offset.z;  // the listener looks into the scene, along +z
    // A muted source still sends its voices, so unmuting is heard from the current position.
    const float gain = mute ? 0.0f : std::max(volume, 0.0f);
    if (mainRunning(at)) out.push_back({voice_, clip, mainPosition(at), gain, pitch_ * rate, loop, offset});
    const double passed = elapsed(at);
    for (const OneShot& s : oneShots_)
        if (s.position + passed < s.clip->length())
            out.push_back(
                {s.voice, s.clip, s.position + passed, gain * s.volumeScale, pitch_ * rate, false, offset});
}

void AudioSource::onEnable() {
    if (AudioSystem* s = audioSystem()) s->add(*this);
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
    if (AudioSystem* s = audioSystem()) s->remove(*this);
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch_);
    t.field("loop", &AudioSource::loop);
    t.field("mute", &AudioSource::mute);
    t.field("spatialBlend", &AudioSource::spatialBlend);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.method("Play", &AudioSource::play);
    t.method("Stop", &AudioSource::stop);
    t.method("Pause", &AudioSource::pause);
    t.method("UnPause", &AudioSource::unPause);
}
ENGINE_REGISTER_COMPONENT(AudioSource)

// ---- AudioListener
// ------------------------------------------------------------------------------------------

float AudioListener::volume() {
    return masterVolume;
}

void AudioListener::setVolume(float volume) {
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioListener::onEnable() {
    if (AudioSystem* s = audioSystem()) s->add(*this);
}

void AudioListener::onDisable() {
    if (AudioSystem* s = audioSystem()) s->remove(*this);
}

void AudioListener::reflect(TypeBuilder<AudioListener>& t) {}
ENGINE_REGISTER_COMPONENT(AudioListener)

}  // namespace engine
