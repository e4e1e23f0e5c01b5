// Sound clips: decoding with libsndfile, synthesis from descriptors, the resource loader and the field
// reader.
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/resources/data_file.h"
#include "engine/runtime/engine.h"

namespace engine {

// Produces sound clips as interleaved float samples, either decoded from a recording or computed
// from a descriptor. The loader looks for a recording first, then for a descriptor, and turns
// every failure into an empty silent clip, so its callers get a clip object in all cases. The
// decoder and the synthesiser instead return nullptr after logging, which leaves that choice to
// the loader. The field reader goes through the engine's resources when an engine exists and calls
// the loader directly otherwise.
AudioClip::AudioClip(std::string path, int channels, int sampleRate, std::vector<float> samples)
    : path_(std::move(path)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::silence(std::string path) {
    return std::make_shared<AudioClip>(std::move(path), 1, 44100, std::vector<float>{});
}

std::shared_ptr<AudioClip> AudioClip::decodeFile(const std::filesystem::path& file, std::string path) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        // With no open handle to ask, libsndfile is given nullptr and reports the error of the
        // last failed open.
        log::error("Sound could not be read: {0}: {1}", file.string(), sf_strerror(nullptr));
        return nullptr;
    }
    // Both values are used as divisors later, in the clip's frame count and length, so a header
    // with zero in either is rejected.
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(sf);
        log::error("Sound could not be read: {0}: no channels or no sample rate", file.string());
        return nullptr;
    }
    std::vector<float> samples(static_cast<size_t>(info.frames) * info.channels);
    // Counts in frames, not single samples: a stereo file of 1000 frames fills 2000 floats. The
    // buffer above is sized to match.
    sf_count_t got = sf_readf_float(sf, samples.data(), info.frames);
    sf_close(sf);
    // A truncated file keeps what could be decoded rather than failing outright.
    samples.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * info.channels);
    return std::make_shared<AudioClip>(std::move(path), info.channels, info.samplerate, std::move(samples));
}

namespace {

constexpr int kSynthRate = 44100;

std::string quoted(const char* key) {
    return std::string("\"") + key + "\"";
}

// Reads an optional number member. The fallback is returned without a range check, while a value
// that is present must lie within min and max, both included. The text in inside is put before the
// member's name in errors, so a nested member reads as "envelope": "attack".
double number(const DataNode& d, const char* key, double fallback, double min, double max,
              const std::string& inside = {}) {
    const DataNode* v = d.find(key);
    if (!v) return fallback;
    const std::string place = inside + quoted(key);
    if (!v->isNumber() || v->number(place) < min || v->number(place) > max)
        v->fail(place, format("expected a number from {0} to {1}", min, max));
    return v->number(place);
}

enum class Wave { Sine, Square, Saw, Noise };

Wave waveOf(const DataNode& d) {
    const DataNode* v = d.find("wave");
    if (!v) return Wave::Sine;
    if (v->isString()) {
        const std::string& w = v->text("wave");
        if (w == "sine") return Wave::Sine;
        if (w == "square") return Wave::Square;
        if (w == "saw") return Wave::Saw;
        if (w == "noise") return Wave::Noise;
    }
    // Reached both by an unknown name and by a value that is not a string.
    v->fail(quoted("wave"), "expected \"sine\", \"square\", \"saw\" or \"noise\"");
}

// {"wave": "sine", "frequency": 440, "duration": 0.5, "volume": 0.5, "envelope": {"attack": 0.01, "release":
// 0.1}} Only "duration" is required. The envelope ramps linearly from and to silence; by default it is short
// enough only to keep the edges from clicking.
std::vector<float> synthesiseSamples(const DataNode& d) {
    if (!d.isObject()) d.fail("(top)", "expected an object");
    // Unknown members are refused, so a misspelt "volume" is reported rather than silently
    // replaced by its default.
    for (auto& [key, value] : d.members("(top)"))
        if (key != "wave" && key != "frequency" && key != "duration" && key != "volume" && key != "envelope")
            value.fail("(top)", "unknown member \"" + key + "\"");
    if (!d.find("duration")) d.fail("(top)", "\"duration\" is missing");
    const Wave wave = waveOf(d);
    // The upper limit is half the sample rate, 22050 Hz, the highest frequency that samples at
    // this rate can represent.
    const double frequency = number(d, "frequency", 440, 1, kSynthRate / 2.0);
    // The fallback is not reached, because a missing duration has already failed above. A duration
    // of 0 is accepted and gives a clip without samples.
    const double duration = number(d, "duration", 0, 0, 600);
    const double volume = number(d, "volume", 0.5, 0, 1);
    double attack = 0.005, release = 0.005;
    if (const DataNode* envelope = d.find("envelope")) {
        if (!envelope->isObject()) envelope->fail(quoted("envelope"), "expected an object");
        for (auto& [key, value] : envelope->members("envelope"))
            if (key != "attack" && key != "release")
                value.fail(quoted("envelope"), "unknown member \"" + key + "\"");
        attack = number(*envelope, "attack", attack, 0, 600, "\"envelope\": ");
        release = number(*envelope, "release", release, 0, 600, "\"envelope\": ");
    }

    // Rounded to the nearest whole sample: 0.5 seconds gives 22050. The last sample therefore
    // starts at least half a sample before the end, which keeps the release gain below from going
    // negative.
    const size_t count = static_cast<size_t>(std::llround(duration * kSynthRate));
    std::vector<float> out(count);
    uint32_t noise = 0x12345678u;  // fixed seed: a placeholder sounds the same every run
    // The sine turns a unit vector by one sample's angle instead of calling sin for each of a long clip's
    // samples; it starts again from the exact angle every kSineResync samples, so rounding cannot build up.
    constexpr size_t kSineResync = 4096;
    const double step = 2 * std::numbers::pi * frequency / kSynthRate;
    const double stepCos = std::cos(step), stepSin = std::sin(step);
    double sineCos = 1, sineSin = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        // The fraction of the current cycle, from 0 up to but not including 1. At 440 Hz sample
        // 150 is 1.4966 cycles in, so the phase is 0.4966: still the high half of a square, and
        // just below zero on a saw.
        const double phase = t * frequency - std::floor(t * frequency);
        double s = 0;
        switch (wave) {
            case Wave::Sine:
                // Also true for sample 0, which sets the starting vector. The resync works because
                // phase is computed from the index, not from the turned vector.
                if (i % kSineResync == 0) {
                    sineCos = std::cos(2 * std::numbers::pi * phase);
                    sineSin = std::sin(2 * std::numbers::pi * phase);
                }
                s = sineSin;
                {
                    // The new cosine waits in a temporary because the next line still needs the
                    // old one. The sample was taken before the turn, so s belongs to index i and
                    // the vector is then ready for i + 1.
                    const double turnedCos = sineCos * stepCos - sineSin * stepSin;
                    sineSin = sineSin * stepCos + sineCos * stepSin;
                    sineCos = turnedCos;
                }
                break;
            case Wave::Square:
                s = phase < 0.5 ? 1 : -1;
                break;
            case Wave::Saw:
                s = 2 * phase - 1;
                break;
            case Wave::Noise:
                noise = noise * 1664525u + 1013904223u;
                // The top 24 bits, 0 to 16777215, are scaled to the range from -1 up to just under
                // 1.
                s = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1;
                break;
        }
        double gain = 1;
        // The check for a positive attack avoids a division by zero and lets 0 mean an immediate
        // start. With the default 0.005, sample 0 has gain 0 and sample 110 about 0.5.
        if (attack > 0 && t < attack) gain = t / attack;
        const double left = duration - t;
        // Where the ramps overlap, the smaller gain wins. A 0.006 second clip with the default
        // ramps peaks at about 0.6, halfway through, instead of jumping between the two.
        if (release > 0 && left < release) gain = std::min(gain, left / release);
        out[i] = static_cast<float>(s * volume * gain);
    }
    return out;
}

}  // namespace

// A DataError from parsing or from a member check ends here as a log line and nullptr. The result
// is always mono at kSynthRate.
std::shared_ptr<AudioClip> AudioClip::synthesise(const std::string& descriptor, const std::string& fileName,
                                                 std::string path) {
    try {
        DataDocument doc = parseData(descriptor, fileName);
        auto samples = synthesiseSamples(doc.root);
        return std::make_shared<AudioClip>(std::move(path), 1, kSynthRate, std::move(samples));
    } catch (const DataError& e) {
        log::error("Malformed sound descriptor: {0}", e.what());
    }
    return nullptr;
}

std::shared_ptr<AudioClip> ResourceLoader<AudioClip>::load(const std::string& path) {
    // A recorded sound replaces the placeholder at the same path.
    auto file = Resources::findFile(path, {".wav", ".ogg"});
    // A .json result is not a recording, so it must not reach the decoder; the descriptor lookup
    // below handles it.
    if (file && file->extension() != ".json") {
        auto clip = AudioClip::decodeFile(*file, path);
        // A recording that cannot be decoded gives silence and does not fall back to a descriptor,
        // even if one exists.
        return clip ? clip : AudioClip::silence(path);
    }
    if (auto descriptor = Resources::findFile(path, {".sound.json"})) {
        auto text = files::readFile(*descriptor);
        if (!text) {
            log::error("Sound could not be read: {0}", descriptor->string());
            return AudioClip::silence(path);
        }
        auto clip = AudioClip::synthesise(*text, descriptor->string(), path);
        return clip ? clip : AudioClip::silence(path);
    }
    log::error("Sound not found: {0}", path);
    return AudioClip::silence(path);
}

// Null clears the field, and any other value that is not a string is an error. A path that cannot
// be loaded is not a field error: the loader logs it and supplies silence.
void FieldTraits<AudioClipRef>::read(AudioClipRef& out, const Value& v, FieldContext&) {
    if (v.isNull()) {
        out.reset();
        return;
    }
    if (!v.isString()) detail::badField("a sound resource path", v);
    out = Engine::exists() ? Engine::current().resources().load<AudioClip>(v.asString())
                           : ResourceLoader<AudioClip>::load(v.asString());
}

}  // namespace engine
