// The sound outputs: silent, OpenAL Soft on the default device, and OpenAL Soft's loopback device. OpenAL
// gets one source per voice and one buffer per clip; the mix decides, OpenAL only follows.
#include "engine/audio/audio_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_set>

#include "engine/core/log.h"

namespace engine {

namespace {

// Carries out the engine's audio mix, either by ignoring it or by mirroring it in OpenAL. Each
// apply call receives the full list of voices: new ids get a source, known ids are updated and
// corrected if they drift, and ids no longer listed lose theirs. Clips are converted to 16-bit
// buffers on first use and shared between voices until the clip itself is gone. The factories at
// the end open a device and context and pass both to the output, which closes them; they return
// nullptr when either cannot be had.
class NullOutput final : public AudioOutput {
  public:
    bool hasDevice() const override { return false; }
    void apply(const AudioMix&) override {}
};

// Beyond this the device is pulled back to where the model says the voice is (after a seek, a hitch, or
// the slight drift between the device's clock and the engine's).
constexpr double kResyncSeconds = 0.1;

// Serves both the real device and the loopback device; the flag only changes what hasDevice
// answers. It owns the device and context, and makes its context current before its OpenAL calls,
// because the current context is shared by the whole process.
class OpenALOutput : public LoopbackOutput {
  public:
    OpenALOutput(ALCdevice* device, ALCcontext* context, bool loopback, int rate)
        : device_(device), context_(context), loopback_(loopback), rate_(rate) {
        alcMakeContextCurrent(context_);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }

    ~OpenALOutput() override {
        alcMakeContextCurrent(context_);
        // Sources go before buffers, since OpenAL refuses to delete a buffer that is still
        // attached to a source.
        for (auto& [id, source] : sources_) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
        for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
        // A context should not be current when it is destroyed, and it must be destroyed before
        // its device is closed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool hasDevice() const override { return !loopback_; }
    int sampleRate() const override { return rate_; }

    void apply(const AudioMix& mix) override {
        alcMakeContextCurrent(context_);
        alListenerf(AL_GAIN, mix.listenerGain);
        std::unordered_set<uint64_t> live;
        for (const AudioVoice& v : mix.voices) {
            live.insert(v.id);
            auto it = sources_.find(v.id);
            const bool fresh = it == sources_.end();
            if (fresh) {
                ALuint buffer = bufferFor(v.clip);
                // No source is recorded for this voice, so it still counts as fresh at the next
                // apply and is tried again. The same holds when sources run out below.
                if (!buffer) continue;
                ALuint source = 0;
                alGetError();  // forget any earlier error, so the check below is about this call
                alGenSources(1, &source);
                if (alGetError() != AL_NO_ERROR) continue;  // out of sources: this voice stays silent
                alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
                // Positions are taken relative to the listener, so the listener itself needs no
                // position here.
                alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
                // With the inverse clamped model and the default rolloff, gain is 1 up to distance
                // 1 and then 1 / distance: 0.25 at 4. Past the maximum of 500 it falls no further.
                alSourcef(source, AL_REFERENCE_DISTANCE, 1);
                alSourcef(source, AL_MAX_DISTANCE, 500);
                it = sources_.emplace(v.id, source).first;
            }
            const ALuint source = it->second;
            alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
            alSourcef(source, AL_GAIN, v.gain);
            alSource3f(source, AL_POSITION, v.position.x, v.position.y, v.position.z);
            ALint state = AL_INITIAL;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            // OpenAL accepts only pitches above 0, so a playing voice at 0 or below is paused,
            // which keeps its place in the clip.
            if (v.pitch <= 0) {
                if (state == AL_PLAYING) alSourcePause(source);
                continue;
            }
            alSourcef(source, AL_PITCH, v.pitch);
            if (fresh) {
                // Set before playing, so a voice that first gets its source partway through starts
                // at the model's position and not at the beginning.
                alSourcef(source, AL_SEC_OFFSET, static_cast<float>(v.offset));
                alSourcePlay(source);
                continue;
            }
            if (state == AL_PAUSED) alSourcePlay(source);
            if (state == AL_STOPPED) continue;  // a few samples early: the model ends it shortly
            ALfloat at = 0;
            alGetSourcef(source, AL_SEC_OFFSET, &at);
            // Small differences are left alone, because each seek can be heard. With the model at
            // 2.00, a device at 1.95 plays on, while one at 1.85 is moved.
            if (std::abs(at - v.offset) > kResyncSeconds)
                alSourcef(source, AL_SEC_OFFSET, static_cast<float>(v.offset));
        }
        for (auto it = sources_.begin(); it != sources_.end();) {
            if (live.count(it->first)) {
                ++it;
                continue;
            }
            alSourceStop(it->second);
            alDeleteSources(1, &it->second);
            it = sources_.erase(it);
        }
        // Comes after the sources of ended voices are deleted, so that their buffers are no longer
        // attached.
        releaseUnusedBuffers();
    }

    // Returns interleaved stereo, two floats per frame. If the render function is unavailable, the
    // zero-filled vector is returned as silence of the requested length.
    std::vector<float> render(int frames) override {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        auto renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
        alcMakeContextCurrent(context_);
        if (renderSamples) renderSamples(device_, out.data(), frames);
        return out;
    }

  private:
    struct BufferEntry {
        std::weak_ptr<AudioClip> clip;
        ALuint buffer = 0;
    };

    // Finds or makes the clip's buffer; 0 means failure. Entries are keyed by address, and a new
    // clip can be allocated where a dead one was, so a hit counts only while the entry's weak
    // pointer is alive.
    ALuint bufferFor(const AudioClipRef& clip) {
        if (auto it = buffers_.find(clip.get()); it != buffers_.end() && !it->second.clip.expired())
            return it->second.buffer;
        // More than two channels are folded to mono: OpenAL takes mono or stereo only.
        const int channels = clip->channels() == 2 ? 2 : 1;
        const long long frames = clip->frames();
        std::vector<int16_t> pcm(static_cast<size_t>(frames) * channels);
        const auto& in = clip->samples();
        for (long long f = 0; f < frames; ++f) {
            for (int c = 0; c < channels; ++c) {
                float s = 0;
                if (channels == clip->channels()) {
                    s = in[f * channels + c];
                } else {
                    for (int k = 0; k < clip->channels(); ++k) s += in[f * clip->channels() + k];
                    // Averaging rather than summing keeps the result in range: channels of 0.6,
                    // 0.3, 0.3 and 0 give 0.3.
                    s /= static_cast<float>(clip->channels());
                }
                // Clamped first, as float samples may exceed full scale and would overflow 16
                // bits: 1.5 becomes 32767, and 0.5 becomes 16384.
                pcm[f * channels + c] = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
            }
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            log::error("Sound could not be sent to the device: {0}", clip->path());
            return 0;
        }
        // Removes an expired entry left at this address; overwriting it would lose the old
        // buffer's name and leak the buffer.
        releaseBuffer(clip.get());
        buffers_[clip.get()] = {clip, buffer};
        return buffer;
    }

    void releaseBuffer(const AudioClip* clip) {
        if (auto it = buffers_.find(clip); it != buffers_.end()) {
            alDeleteBuffers(1, &it->second.buffer);
            buffers_.erase(it);
        }
    }

    // A clip that nothing holds any more has no voice either (voices hold their clips), so its buffer goes.
    void releaseUnusedBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    int rate_;
    std::map<uint64_t, ALuint> sources_;
    // The key is used only for lookup and is not dereferenced, as the clip may be gone. The weak
    // pointer in the entry lets the clip be freed while its buffer is cached.
    std::map<const AudioClip*, BufferEntry> buffers_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeNullOutput() {
    return std::make_unique<NullOutput>();
}

std::unique_ptr<AudioOutput> makeDeviceOutput() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        // The device is closed here because no output exists yet to own it.
        alcCloseDevice(device);
        return nullptr;
    }
    ALCint rate = 0;
    // The rate is asked for after the context is created, so it is the one the device really runs
    // at.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::make_unique<OpenALOutput>(device, context, false, rate);
}

std::unique_ptr<LoopbackOutput> makeLoopbackOutput(int sampleRate) {
    // The extension and its open function are looked up with a null device, since they are needed
    // before any device exists.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!openLoopback) return nullptr;
    ALCdevice* device = openLoopback(nullptr);
    if (!device) return nullptr;
    // Pairs of name and value, ended by 0. Stereo float must agree with the buffer that render
    // fills, two floats per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenALOutput>(device, context, true, sampleRate);
}

}  // namespace engine
