// Decoding one video file with the FFmpeg libraries: its length, its frames in order as RGBA pixels, and its
// sound track as a clip. Used by VideoPlayer; no FFmpeg types appear here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class VideoDecoder {
  public:
    // Opens the file and decodes its first frame; an error (with the reason) when it cannot.
    static std::unique_ptr<VideoDecoder> open(const std::filesystem::path& file, std::string* error);
    ~VideoDecoder();

    double length() const;
    int width() const;
    int height() const;
    // The frame shown at `seconds`: decodes forward to the last frame that starts at or before it.
    // Returns true when the pixels changed.
    bool advanceTo(double seconds);
    // Back to the first frame.
    void rewind();
    const std::vector<uint8_t>& pixels() const;  // RGBA, width * 4 bytes a row
    // The whole sound track, decoded once; nullptr when the file has none.
    AudioClipRef decodeSound(const std::string& path);

  private:
    struct State;
    explicit VideoDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace engine
