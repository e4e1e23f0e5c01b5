// Video decoding with libavformat and libavcodec, pictures converted with libswscale, sound with
// libswresample.
#include "engine/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace engine {

namespace {

// Pictures and sound are pulled from a file one stream at a time. StreamDecoder opens a stream and
// feeds its packets to the codec until a frame comes out. State keeps two frames, the one shown
// and the one after it, so advanceTo() can tell from the second's start time whether to move on.
// Only the frame finally shown is converted to RGBA. decodeSound() opens the file again with its
// own StreamDecoder, so reading the sound does not move the video's position.
std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// One stream of a file opened for decoding.
struct StreamDecoder {
    // This struct owns all three pointers. They start as null, which the FFmpeg free functions
    // accept, so the destructor also works after open() fails halfway.
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    int index = -1;
    // Set once the file has no more packets and the codec has been told so; next() then only
    // collects what the codec still holds.
    bool draining = false;

    ~StreamDecoder() {
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    bool open(const std::filesystem::path& file, AVMediaType type, std::string* error) {
        int code = avformat_open_input(&format, file.c_str(), nullptr, nullptr);
        if (code < 0) return fail(error, errorText(code));
        code = avformat_find_stream_info(format, nullptr);
        if (code < 0) return fail(error, errorText(code));
        index = av_find_best_stream(format, type, -1, -1, nullptr, 0);
        if (index < 0) return fail(error, type == AVMEDIA_TYPE_VIDEO ? "no picture track" : "no sound track");
        const AVCodecParameters* parameters = format->streams[index]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
        if (!decoder)
            return fail(error, std::string("no decoder for ") + avcodec_get_name(parameters->codec_id));
        codec = avcodec_alloc_context3(decoder);
        packet = av_packet_alloc();
        if (!codec || !packet) return fail(error, "out of memory");
        // The stream's parameters must be in the context before the codec is opened with it.
        if ((code = avcodec_parameters_to_context(codec, parameters)) < 0 ||
            (code = avcodec_open2(codec, decoder, nullptr)) < 0)
            return fail(error, errorText(code));
        return true;
    }

    static bool fail(std::string* error, std::string why) {
        if (error) *error = std::move(why);
        return false;
    }

    // The next decoded frame of the stream; false at its end or on a decoding error.
    bool next(AVFrame* out) {
        // One packet may yield no frame or several, so the codec is asked for a frame first and is
        // fed only when it answers EAGAIN.
        for (;;) {
            int code = avcodec_receive_frame(codec, out);
            if (code == 0) return true;
            if (code != AVERROR(EAGAIN) || draining) return false;
            // A read error ends the stream just as the end of the file does. The null packet makes
            // the codec release the frames it held back.
            if (av_read_frame(format, packet) < 0) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == index) avcodec_send_packet(codec, packet);
            // Each packet read holds a reference to its data, so it is released whether or not it
            // belonged to this stream.
            av_packet_unref(packet);
        }
    }

    double seconds(const AVFrame* frame) const {
        const AVStream* stream = format->streams[index];
        int64_t pts = frame->best_effort_timestamp;
        // -1 means the frame carries no time; callers test for a negative result.
        if (pts == AV_NOPTS_VALUE) return -1;
        // Makes times count from the stream's start: with a time base of 1/1000 and a start of
        // 500, a pts of 1500 is 1 second.
        if (stream->start_time != AV_NOPTS_VALUE) pts -= stream->start_time;
        return pts * av_q2d(stream->time_base);
    }
};

}  // namespace

struct VideoDecoder::State {
    StreamDecoder video;
    std::filesystem::path file;
    AVFrame* shown = av_frame_alloc();
    AVFrame* ahead = av_frame_alloc();  // the next frame, decoded but not yet due
    bool aheadValid = false;
    double aheadTime = 0;
    // Start time of the shown frame, from which a following frame without a time is reckoned.
    double lastTime = 0;
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> rgba;
    double length = 0;

    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&shown);
        av_frame_free(&ahead);
    }

    void decodeAhead() {
        aheadValid = video.next(ahead);
        // aheadTime keeps its old value here, so it means something only while aheadValid is true.
        if (!aheadValid) return;
        // At 25 frames a second, an untimed frame after one at 2.00 gets 2.04.
        double t = video.seconds(ahead);
        // A frame without a time follows the one before it at the stream's frame rate.
        if (t < 0) t = lastTime + av_q2d(av_inv_q(video.format->streams[video.index]->avg_frame_rate));
        aheadTime = t;
    }

    void convert() {
        const int w = video.codec->width, h = video.codec->height;
        // The call returns the same scaler while the parameters match and otherwise frees it and
        // makes another, so the result must be stored back. The source size and format come from
        // the frame itself.
        scaler = sws_getCachedContext(scaler, shown->width, shown->height,
                                      static_cast<AVPixelFormat>(shown->format), w, h, AV_PIX_FMT_RGBA,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
        // Zeroed first, so without a scaler the picture is transparent black of the right size.
        // The cast keeps the product from overflowing an int.
        rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        if (!scaler) return;
        uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
        // RGBA is packed in one plane, four bytes a pixel, with no padding between rows.
        int strides[4] = {w * 4, 0, 0, 0};
        sws_scale(scaler, shown->data, shown->linesize, 0, shown->height, planes, strides);
    }

    // Shows the first frame and decodes the one after it.
    bool start() {
        if (!video.next(shown)) return false;
        // A first frame without a time, reported as -1, counts as time 0.
        lastTime = std::max(0.0, video.seconds(shown));
        convert();
        decodeAhead();
        return true;
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : s_(std::move(state)) {}
// Defined here because the unique_ptr can delete State only where the type is complete.
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::filesystem::path& file, std::string* error) {
    // FFmpeg would print its own notes on stderr; the player's error already names the file and the reason.
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
    auto state = std::make_unique<State>();
    state->file = file;
    // The frames are allocated by State's initializers, which cannot report failure, so they are
    // tested before any decoding.
    if (!state->shown || !state->ahead) {
        if (error) *error = "out of memory";
        return nullptr;
    }
    if (!state->video.open(file, AVMEDIA_TYPE_VIDEO, error)) return nullptr;
    if (state->video.codec->width <= 0 || state->video.codec->height <= 0 || !state->start()) {
        if (error) *error = "no picture could be decoded";
        return nullptr;
    }
    const AVFormatContext* f = state->video.format;
    const AVStream* stream = f->streams[state->video.index];
    // The container's duration is in AV_TIME_BASE units, so 12500000 is 12.5 seconds. Failing
    // that, the stream's own duration is used, and with neither the length stays 0.
    if (f->duration > 0)
        state->length = static_cast<double>(f->duration) / AV_TIME_BASE;
    else if (stream->duration > 0)
        state->length = stream->duration * av_q2d(stream->time_base);
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(state)));
}

double VideoDecoder::length() const {
    return s_->length;
}
int VideoDecoder::width() const {
    return s_->video.codec->width;
}
int VideoDecoder::height() const {
    return s_->video.codec->height;
}
const std::vector<uint8_t>& VideoDecoder::pixels() const {
    return s_->rgba;
}

bool VideoDecoder::advanceTo(double seconds) {
    bool changed = false;
    // With frames at 0, 0.04, 0.08 and 0.12, a call for 0.09 swaps twice, shows 0.08 and converts
    // once. The small margin absorbs rounding. An earlier time than the shown frame's changes
    // nothing; going back takes rewind().
    while (s_->aheadValid && s_->aheadTime <= seconds + 1e-6) {
        // Swapping the pointers avoids a copy and hands the old frame to decodeAhead() as its next
        // buffer.
        std::swap(s_->shown, s_->ahead);
        // Must be set before decodeAhead(), which may add one frame's duration to it.
        s_->lastTime = s_->aheadTime;
        changed = true;
        s_->decodeAhead();
    }
    if (changed) s_->convert();
    return changed;
}

void VideoDecoder::rewind() {
    StreamDecoder& v = s_->video;
    av_seek_frame(v.format, v.index, 0, AVSEEK_FLAG_BACKWARD);
    // Drops frames left from the old position and lets a drained codec accept packets again.
    avcodec_flush_buffers(v.codec);
    // Left true, it would make next() stop at the codec's first request for data.
    v.draining = false;
    s_->start();
}

AudioClipRef VideoDecoder::decodeSound(const std::string& path) {
    StreamDecoder sound;
    // No error text is asked for: a file without sound is an ordinary case.
    if (!sound.open(s_->file, AVMEDIA_TYPE_AUDIO, nullptr)) return nullptr;
    const AVCodecContext* in = sound.codec;
    // Mono stays mono; anything wider is mixed down to stereo, all OpenAL takes.
    const int channels = std::min(in->ch_layout.nb_channels, 2);
    if (channels <= 0 || in->sample_rate <= 0) return nullptr;
    AVChannelLayout outLayout, inLayout;
    av_channel_layout_default(&outLayout, channels);
    // A track that does not say how its channels are laid out gets the usual layout for their number.
    if (in->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inLayout, in->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&inLayout, &in->ch_layout);
    SwrContext* resampler = nullptr;
    // The sample rate is the same on both sides, so only the sample format and the channels are
    // converted.
    const bool ready = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_FLT, in->sample_rate,
                                           &inLayout, in->sample_fmt, in->sample_rate, 0, nullptr) >= 0 &&
                       swr_init(resampler) >= 0;
    av_channel_layout_uninit(&inLayout);
    if (!ready) {
        swr_free(&resampler);
        return nullptr;
    }
    std::vector<float> samples;
    AVFrame* frame = av_frame_alloc();
    auto append = [&](const uint8_t** data, int count) {
        // An upper bound in samples per channel. The vector grows by that much and is cut to what
        // was really written: room for 1024 in stereo adds 2048 floats, and 1000 written leaves
        // 2000.
        const int room = swr_get_out_samples(resampler, count);
        if (room <= 0) return;
        const size_t at = samples.size();
        samples.resize(at + static_cast<size_t>(room) * channels);
        // Taken after the resize, which may have moved the buffer.
        uint8_t* out = reinterpret_cast<uint8_t*>(samples.data() + at);
        const int got = swr_convert(resampler, &out, room, data, count);
        samples.resize(at + static_cast<size_t>(std::max(got, 0)) * channels);
    };
    // extended_data reaches the planes of every channel, even when there are more than data has
    // room for.
    while (frame && sound.next(frame))
        append(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    append(nullptr, 0);  // what the resampler still holds
    av_frame_free(&frame);
    swr_free(&resampler);
    return std::make_shared<AudioClip>(path, channels, in->sample_rate, std::move(samples));
}

}  // namespace engine
