// VideoPlayer: plays a video file (WebM, VP8 picture and Vorbis sound) found by resource path, shows its
// current frame as RGBA pixels (and as an SDL texture for a renderer), and sends its sound to an audio
// source. Its time follows the engine's game clock, or real time when asked, like the sound it feeds. A file
// that is missing or cannot be read is logged by name and plays as a black clip of length 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/registry.h"
#include "engine/render/texture_source.h"

namespace engine {

class VideoDecoder;

struct VideoFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA, width * 4 bytes a row, top row first
};

class VideoPlayer : public TextureSource {
  public:
    VideoPlayer();
    ~VideoPlayer() override;

    bool playOnAwake = false;
    bool updateInRealTime = false;  // advance on real (unscaled) time, so it runs while the time scale is 0
    // Where the video's sound goes; none: the sound is not heard.
    Handle<AudioSource> targetAudioSource;

    // The resource path of the video ("Video/Opening" finds Video/Opening.webm); opens it at once.
    const std::string& clip() const { return clip_; }
    void setClip(std::string_view path);

    void play();
    void stop();  // back to the start, showing the first frame
    bool isPlaying() const;
    double length() const;  // seconds; 0 without a readable clip
    double time() const;    // seconds into the clip

    // The frame for the current time: the first frame before playing, the last after the end, black
    // without a readable clip.
    const VideoFrame& currentFrame() const { return frame_; }
    // The current frame as a texture of the renderer, made on first use and updated when the frame changes.
    SDL_Texture* texture(SDL_Renderer* renderer) override;

    void awake() override;
    void onDisable() override;
    void lateUpdate() override;

    static void reflect(TypeBuilder<VideoPlayer>& t);

  private:
    double now() const;
    void open();
    void showDecoderFrame();

    std::string clip_;
    std::unique_ptr<VideoDecoder> decoder_;
    AudioClipRef sound_;
    VideoFrame frame_;
    uint64_t frameSerial_ = 0;  // counts frame changes, so the texture knows when to update
    bool playing_ = false;
    double startTime_ = 0;  // clock time at which the clip's time was 0
    SDL_Renderer* textureOwner_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint64_t textureSerial_ = 0;
};

}  // namespace engine
