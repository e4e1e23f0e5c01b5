// The video player: length, the first and later frames on the engine's clock, real-time playing, the sound
// routed to an audio source, the texture for a renderer, and bad files.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/testing/harness.h"
#include "engine/video/video_player.h"

using namespace engine;

namespace {

// Plays a two-second clip, red and then green, and tells from the middle pixel where playback
// stands. The fixture owns a headless engine, makePlayer() puts a player on a new object, and
// run() advances the clock in steps of this length. A quarter of a second is exact in binary, so
// the summed times can be compared without a tolerance. Sound, texture and bad files are checked
// through the same player calls.
constexpr double kStep = 0.25;

struct Rgb {
    int r, g, b;
};

// The colour in the middle of the frame.
Rgb middle(const VideoFrame& f) {
    // Four bytes to a pixel, rows without padding. For 64 x 36 this is (18 x 64 + 32) x 4 = 4736;
    // a frame of one pixel gives index 0.
    const size_t i = (static_cast<size_t>(f.height / 2) * f.width + f.width / 2) * 4;
    return {f.pixels[i], f.pixels[i + 1], f.pixels[i + 2]};
}

// The clip's colours after lossy coding: within a small distance of pure red and pure green.
bool isRed(Rgb c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}
bool isGreen(Rgb c) {
    return c.g > 200 && c.r < 60 && c.b < 60;
}

struct VideoPlayerTest : ::testing::Test {
    test::Harness h;

    VideoPlayer* makePlayer(const char* clip) {
        GameObject* o = h.engine().createObject("television");
        auto* p = o->addComponent<VideoPlayer>();
        p->setClip(clip);
        return p;
    }
    // Rounds to whole steps, so pass multiples of 0.25: 0.75 is three frames, while 0.1 would run
    // none.
    void run(double seconds) { h.frames(static_cast<int>(std::lround(seconds / kStep)), kStep); }
};

}  // namespace

TEST_F(VideoPlayerTest, ReportsItsLengthAndShowsTheFirstFrameBeforePlaying) {
    VideoPlayer* p = makePlayer("Video/RedThenGreen");
    EXPECT_NEAR(p->length(), 2.0, 0.05);
    const VideoFrame& f = p->currentFrame();
    EXPECT_EQ(f.width, 64);
    EXPECT_EQ(f.height, 36);
    // An assertion that stops the test, because the checks below index into the pixels.
    ASSERT_EQ(f.pixels.size(), 64u * 36 * 4);
    EXPECT_TRUE(isRed(middle(f)));
    EXPECT_EQ(f.pixels[3], 255);  // opaque
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(h.log().count(LogLevel::Error), 0);
}

TEST_F(VideoPlayerTest, FramesFollowTheGameClockUntilTheEnd) {
    VideoPlayer* p = makePlayer("Video/RedThenGreen");
    p->play();
    run(0.75);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_DOUBLE_EQ(p->time(), 0.75);
    EXPECT_TRUE(isRed(middle(p->currentFrame())));
    // Now at 1.25 s, in the green part.
    run(0.5);
    EXPECT_TRUE(isGreen(middle(p->currentFrame())));
    // Reaches 2.25 s, past the end of the clip, so playing stops by itself.
    run(1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(isGreen(middle(p->currentFrame())));  // the last frame stays

    p->play();  // from the start again
    EXPECT_TRUE(isRed(middle(p->currentFrame())));
    EXPECT_TRUE(p->isPlaying());
    p->stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->time(), 0);
}

TEST_F(VideoPlayerTest, RealTimePlayingGoesOnWhileTheGameIsPaused) {
    VideoPlayer* game = makePlayer("Video/RedThenGreen");
    VideoPlayer* real = makePlayer("Video/RedThenGreen");
    real->updateInRealTime = true;
    game->play();
    real->play();
    // Stops the game's clock but not the real one: the same six frames leave one player at 0 and
    // take the other to 1.5 s.
    h.time().timeScale = 0;
    run(1.5);
    EXPECT_EQ(game->time(), 0);
    EXPECT_TRUE(isRed(middle(game->currentFrame())));
    EXPECT_DOUBLE_EQ(real->time(), 1.5);
    EXPECT_TRUE(isGreen(middle(real->currentFrame())));
}

TEST_F(VideoPlayerTest, SendsItsSoundToTheAudioSource) {
    struct Case {
        bool realTime;
        AudioClock clock;
    };
    // The sound must run on the clock that drives the picture, or the two would part whenever the
    // game is paused or slowed.
    for (Case c : {Case{false, AudioClock::Game}, Case{true, AudioClock::Real}}) {
        SCOPED_TRACE(c.realTime);
        VideoPlayer* p = makePlayer("Video/RedThenGreen");
        auto* speaker = p->gameObject().addComponent<AudioSource>();
        p->targetAudioSource = speaker;
        p->updateInRealTime = c.realTime;
        p->play();
        // Checked right after play(), before a frame has run; the lines below dereference the
        // clip.
        ASSERT_TRUE(speaker->clip);
        EXPECT_NEAR(speaker->clip->length(), p->length(), 0.05);
        EXPECT_EQ(speaker->clip->channels(), 1);
        EXPECT_EQ(speaker->clip->sampleRate(), 22050);
        EXPECT_EQ(speaker->clock(), c.clock);
        run(1);
        EXPECT_TRUE(speaker->isPlaying());
        EXPECT_FLOAT_EQ(speaker->time(), 1);  // in step with the picture
        p->stop();
        EXPECT_FALSE(speaker->isPlaying());
    }
}

TEST_F(VideoPlayerTest, BadFilesAreBlackClipsOfLengthZero) {
    struct Case {
        const char* clip;
        const char* message;
    };
    // The second message is given only up to its colon; the check for the clip's name covers which
    // file it was about.
    for (Case c : {Case{"Video/Nowhere", "Video not found: Video/Nowhere"},
                   Case{"Video/Broken", "Video could not be read: "}}) {
        SCOPED_TRACE(c.clip);
        VideoPlayer* p = makePlayer(c.clip);
        EXPECT_TRUE(h.log().contains(LogLevel::Error, c.message));
        EXPECT_TRUE(h.log().contains(LogLevel::Error, c.clip));
        EXPECT_EQ(p->length(), 0);
        const VideoFrame& f = p->currentFrame();
        ASSERT_EQ(f.pixels.size(), static_cast<size_t>(f.width) * f.height * 4);
        // One opaque black pixel, so code that draws the frame needs no special case for a bad
        // file.
        EXPECT_EQ(f.pixels, (std::vector<uint8_t>{0, 0, 0, 255}));
        // Playing a clip of length zero is allowed and is over by the next frame.
        p->play();
        run(0.25);
        EXPECT_FALSE(p->isPlaying());
    }
}

TEST_F(VideoPlayerTest, TextureShowsTheCurrentFrame) {
    VideoPlayer* p = makePlayer("Video/RedThenGreen");
    // SDL's RGBA32 means the byte order R, G, B, A on any platform, so the pixels can be read byte
    // by byte.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 36, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer) << SDL_GetError();
    auto centre = [&] {
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, p->texture(renderer), nullptr, nullptr);
        SDL_RenderPresent(renderer);
        // Row 18, column 32. Rows are stepped by the pitch, which may be wider than 64 x 4 bytes.
        const uint8_t* px = static_cast<const uint8_t*>(target->pixels) + 18 * target->pitch + 32 * 4;
        return Rgb{px[0], px[1], px[2]};
    };
    EXPECT_TRUE(isRed(centre()));
    SDL_Texture* first = p->texture(renderer);
    p->play();
    run(1.5);
    EXPECT_TRUE(isGreen(centre()));
    EXPECT_EQ(p->texture(renderer), first);  // updated in place
    // The player goes first, while its texture and renderer still exist, since SDL_DestroyRenderer
    // also frees the renderer's textures. The surface goes last because the renderer draws into
    // it.
    h.engine().destroyImmediate(&p->gameObject());
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
