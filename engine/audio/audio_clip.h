// Sound clips: float PCM decoded once, loaded by resource path. A .wav or .ogg file at the path wins;
// otherwise the clip is synthesised from a small descriptor (<path>.sound.json: wave, frequency, duration,
// volume, envelope), so every named sound has a placeholder. A sound that has neither, or cannot be read,
// is silence of length 0 and an error names it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/resources/resources.h"

namespace engine {

class AudioClip {
  public:
    // samples: interleaved, channels per frame.
    AudioClip(std::string path, int channels, int sampleRate, std::vector<float> samples);

    // The silent placeholder of a sound that could not be loaded.
    static std::shared_ptr<AudioClip> silence(std::string path);
    // Decodes a WAV or OGG file; nullptr (and an error naming the file) when it cannot be read.
    static std::shared_ptr<AudioClip> decodeFile(const std::filesystem::path& file, std::string path);
    // Synthesises a clip from the text of a descriptor; nullptr (and an error naming the file and the
    // member at fault) when the descriptor is malformed.
    static std::shared_ptr<AudioClip> synthesise(const std::string& descriptor, const std::string& fileName,
                                                 std::string path);

    const std::string& path() const { return path_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    long long frames() const {
        return channels_ > 0 ? static_cast<long long>(samples_.size()) / channels_ : 0;
    }
    const std::vector<float>& samples() const { return samples_; }
    // Seconds at pitch 1.
    double length() const { return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0; }

  private:
    std::string path_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

template <>
struct ResourceLoader<AudioClip> {
    static std::shared_ptr<AudioClip> load(const std::string& path);
};

// A clip field in a scene file is its resource path ("Sound/BGM"); null for none.
template <>
struct FieldTraits<AudioClipRef> {
    static constexpr const char* kind = "audioclip";
    static void read(AudioClipRef& out, const Value& v, FieldContext& ctx);
    static Value write(const AudioClipRef& c) { return c ? Value(c->path()) : Value(); }
};

}  // namespace engine
