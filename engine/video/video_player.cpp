// The video player component.
#include "engine/video/video_player.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine.h"
#include "engine/video/video_decoder.h"

namespace engine {

// A clip is played against a clock: play() notes the start time and lateUpdate() shows the picture
// due for the time since then. The sound runs separately in targetAudioSource, set to the same
// kind of clock. Pictures go from the decoder into frame_, and every change raises frameSerial_,
// which texture() compares with textureSerial_ to upload only new ones. Without a decoder, frame_
// is a single black pixel.
VideoPlayer::VideoPlayer() {
    frame_ = {1, 1, {0, 0, 0, 255}};
}

VideoPlayer::~VideoPlayer() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void VideoPlayer::setClip(std::string_view path) {
    // Comes before the clip is replaced, because stop() recognises its own sound by comparing it
    // with sound_.
    stop();
    clip_ = path;
    open();
}

void VideoPlayer::open() {
    decoder_.reset();
    sound_.reset();
    frame_ = {1, 1, {0, 0, 0, 255}};
    // Raised even if opening fails below, so the texture turns black instead of keeping the old
    // clip's picture.
    ++frameSerial_;
    if (clip_.empty()) return;
    auto file = Resources::findFile(clip_, {".webm"});
    if (!file) {
        log::error("Video not found: {0}", clip_);
        return;
    }
    std::string why;
    decoder_ = VideoDecoder::open(*file, &why);
    if (!decoder_) {
        log::error("Video could not be read: {0}: {1}", file->string(), why);
        return;
    }
    // Null for a clip without sound, which then plays silently.
    sound_ = decoder_->decodeSound(clip_);
    showDecoderFrame();
}

void VideoPlayer::showDecoderFrame() {
    frame_.width = decoder_->width();
    frame_.height = decoder_->height();
    frame_.pixels = decoder_->pixels();
    ++frameSerial_;
}

double VideoPlayer::now() const {
    Engine& e = Engine::current();
    return updateInRealTime ? e.time().realtime : e.gameTimeNow();
}

void VideoPlayer::play() {
    if (!decoder_) return;
    // Playing again restarts the clip, also after it has run out, since playing_ stays true until
    // stop(). A stopped player is already at the first frame.
    if (playing_) {
        decoder_->rewind();
        showDecoderFrame();
    }
    playing_ = true;
    startTime_ = now();
    if (AudioSource* source = targetAudioSource.get(); source && sound_) {
        source->clip = sound_;
        source->loop = false;
        source->setClock(updateInRealTime ? AudioClock::Real : AudioClock::Game);
        source->play();
    }
}

void VideoPlayer::stop() {
    if (!playing_) return;
    playing_ = false;
    // The source may have been given another clip meanwhile, and that one is left playing.
    if (AudioSource* source = targetAudioSource.get(); source && sound_ && source->clip == sound_)
        source->stop();
    if (decoder_) {
        decoder_->rewind();
        showDecoderFrame();
    }
}

bool VideoPlayer::isPlaying() const {
    // A 2.5 second clip started at 10 stops counting as playing at 12.5, though its last picture
    // stays up.
    return playing_ && now() - startTime_ < length();
}

double VideoPlayer::length() const {
    return decoder_ ? decoder_->length() : 0;
}

double VideoPlayer::time() const {
    return playing_ ? std::clamp(now() - startTime_, 0.0, length()) : 0;
}

void VideoPlayer::lateUpdate() {
    // Past the end time() stays at length(), so no further frames come due and nothing is
    // uploaded.
    if (playing_ && decoder_ && decoder_->advanceTo(time())) showDecoderFrame();
}

SDL_Texture* VideoPlayer::texture(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    int w = 0, h = 0;
    if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h);
    // A texture belongs to the renderer that made it and has a fixed size, so a change of either
    // needs a new one.
    if (texture_ && (renderer != textureOwner_ || w != frame_.width || h != frame_.height)) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (!texture_) {
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     frame_.width, frame_.height);
        if (!texture_) {
            log::error("Video texture could not be made for {0}: {1}", clip_, SDL_GetError());
            return nullptr;
        }
        textureOwner_ = renderer;
        // One behind on purpose, so the new texture is filled just below.
        textureSerial_ = frameSerial_ - 1;
    }
    if (textureSerial_ != frameSerial_) {
        SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), frame_.width * 4);
        textureSerial_ = frameSerial_;
    }
    return texture_;
}

void VideoPlayer::awake() {
    // A clip read from a scene is set without setClip() and is opened here; one already opened is
    // not decoded twice.
    if (!decoder_ && !clip_.empty()) open();
    if (playOnAwake) play();
}

void VideoPlayer::onDisable() {
    stop();
}

void VideoPlayer::reflect(TypeBuilder<VideoPlayer>& t) {
    t.field("clip", &VideoPlayer::clip_);
    t.field("playOnAwake", &VideoPlayer::playOnAwake);
    t.field("updateInRealTime", &VideoPlayer::updateInRealTime);
    t.field("targetAudioSource", &VideoPlayer::targetAudioSource);
    // These names are what a bound call in a scene gives as its method.
    t.method("Play", &VideoPlayer::play);
    t.method("Stop", &VideoPlayer::stop);
}
ENGINE_REGISTER_COMPONENT(VideoPlayer)

}  // namespace engine
