// Sound sources and listeners: playing on the engine's clock with the pitch as rate, loops, pauses,
// one-shots, the master volume, listener switching, scene fields, and the real OpenAL output rendered
// offline.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// A frame of a quarter second: a binary fraction, so game time adds up exactly.
constexpr double kStep = 0.25;

// A clip of exactly this many seconds (1000 frames a second).
AudioClipRef clipOf(double seconds, float level = 0.1f) {
    // The cast cuts off any part of a frame, so the length is exact only for whole milliseconds.
    // All samples share one level, which is enough for tests that look at timing and gain rather
    // than at sound.
    return std::make_shared<AudioClip>("Test/" + std::to_string(seconds), 1, 1000,
                                       std::vector<float>(static_cast<size_t>(seconds * 1000), level));
}

struct AudioSourceTest : ::testing::Test {
    // The master volume is static and outlives the harness. Resetting it here, even after a failed
    // test, keeps one test's volume out of the next.
    ~AudioSourceTest() override { AudioListener::setVolume(1); }

    test::Harness h;
    // Declared after the harness because its initialiser uses it; members are built in order of
    // declaration. The engine owns the system.
    AudioSystem* audio = h.engine().system<AudioSystem>();

    // The object is active when the component is added, so the source wakes before it has a clip.
    // Play on awake therefore has nothing to start, and tests call play() themselves.
    AudioSource* makeSource(AudioClipRef clip, Vec3 at = {}) {
        GameObject* o = h.engine().createObject("source");
        o->transform().setPosition(at);
        auto* s = o->addComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // The new listener is enabled at once and so takes over from one made earlier.
    AudioListener* makeListener(const char* name, Vec3 at) {
        GameObject* o = h.engine().createObject(name);
        o->transform().setPosition(at);
        return o->addComponent<AudioListener>();
    }
    // Time is rounded to whole quarter-second frames: 1.25 s is five frames. Pass multiples of
    // kStep, or the game time will differ from the number given.
    void run(double seconds) { h.frames(static_cast<int>(std::lround(seconds / kStep)), kStep); }
};

}  // namespace

TEST_F(AudioSourceTest, PlayingLastsTheClipLengthDividedByThePitch) {
    struct Case {
        double clip;
        float pitch;
        double lasts;
    };
    for (Case c : {Case{2, 2, 1}, Case{2, 0.5f, 4}, Case{1, 1, 1}, Case{0.5, 0.25f, 2}}) {
        SCOPED_TRACE(testing::Message() << c.clip << " s at pitch " << c.pitch);
        AudioSource* s = makeSource(clipOf(c.clip));
        s->setPitch(c.pitch);
        s->play();
        // Stop one frame short of the end. time() counts clip seconds, not elapsed ones: the 2 s
        // clip at pitch 0.5 has reached 1.875 after 3.75 s.
        run(c.lasts - kStep);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->time(), static_cast<float>((c.lasts - kStep) * c.pitch));
        run(kStep);
        EXPECT_FALSE(s->isPlaying());
        // A clip that has run out goes back to position 0, just as after stop().
        EXPECT_EQ(s->time(), 0);
    }
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource* s = makeSource(clipOf(2));
    s->play();
    run(1.5);
    // The clip is 1.5 s into its 2 s here. Without a restart, the next 1.5 s would carry it past
    // its end.
    s->play();
    EXPECT_EQ(s->time(), 0);
    run(1.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 1.5f);
}

TEST_F(AudioSourceTest, LoopingWrapsUntilTheLoopIsTurnedOff) {
    AudioSource* s = makeSource(clipOf(1));
    s->loop = true;
    s->play();
    // Two whole passes and half of a third, so the position is 0.5 and not 2.5.
    run(2.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    s->loop = false;  // the pass under way still finishes
    run(0.25);
    EXPECT_TRUE(s->isPlaying());
    run(0.25);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PitchChangeKeepsThePositionAndChangesTheRate) {
    AudioSource* s = makeSource(clipOf(4));
    s->play();
    run(1);
    // The position reached so far must be kept when the rate changes. Working it out as elapsed
    // time times the new pitch would make it jump from 1 to 2.
    s->setPitch(2);
    EXPECT_FLOAT_EQ(s->time(), 1);
    run(0.5);
    EXPECT_FLOAT_EQ(s->time(), 2);
    run(0.75);
    EXPECT_TRUE(s->isPlaying());
    run(0.25);  // 2 clip seconds left at pitch 2: over after 1 s
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, GameClockHoldsAtTimeScaleZeroAndTheRealClockGoesOn) {
    AudioSource* game = makeSource(clipOf(2));
    AudioSource* real = makeSource(clipOf(2));
    real->setClock(AudioClock::Real);
    game->play();
    real->play();
    run(0.5);
    // From here only the real clock advances: after another second the game source is still at 0.5
    // while the real one has reached 1.5.
    h.time().timeScale = 0;
    run(1);
    EXPECT_FLOAT_EQ(game->time(), 0.5f);
    EXPECT_FLOAT_EQ(real->time(), 1.5f);
    // The output holds a voice whose clock stands still.
    for (const AudioVoice& v : audio->currentMix().voices)
        EXPECT_EQ(v.pitch, v.clip == game->clip ? 0.0f : 1.0f);
    // This takes the real source to 2.25 s, past its 2 s clip; the game source has not moved.
    run(0.75);
    EXPECT_TRUE(game->isPlaying());
    EXPECT_FALSE(real->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndStopRewinds) {
    AudioSource* s = makeSource(clipOf(2));
    s->play();
    run(0.5);
    s->pause();
    run(5);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    // A paused source has no voice in the mix at all, unlike one whose clock stands still, which
    // keeps its voice at pitch 0.
    EXPECT_TRUE(audio->currentMix().voices.empty());
    s->unPause();
    // Five seconds went by during the pause and must not count: 0.5 + 1.25 is 1.75.
    run(1.25);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 1.75f);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAtTheirOwnVolume) {
    makeListener("ear", {});
    AudioSource* s = makeSource(clipOf(2));
    AudioClipRef shot = clipOf(0.5);
    s->volume = 0.8f;
    s->setPitch(0.5f);
    s->play();
    run(0.5);
    s->playOneShot(shot, 0.5f);
    s->playOneShot(shot, 0.25f);
    h.frame(kStep);
    // Three frames of a quarter second at pitch 0.5 make 0.375.
    EXPECT_FLOAT_EQ(s->time(), 0.375f);  // the clip's own position is untouched by the one-shots
    auto voices = audio->currentMix().voices;
    // The clip's voice comes first, then the one-shots in the order they were started; the indexes
    // below rely on this.
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip, s->clip);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.8f);
    EXPECT_EQ(voices[1].clip, shot);
    // A one-shot's gain is the source's volume times its own: 0.8 * 0.5 is 0.4, and 0.8 * 0.25 is
    // 0.2.
    EXPECT_FLOAT_EQ(voices[1].gain, 0.4f);
    EXPECT_FLOAT_EQ(voices[2].gain, 0.2f);
    // The source's pitch applies to one-shots too: one frame of 0.25 s moves them on by 0.125 s.
    EXPECT_DOUBLE_EQ(voices[1].offset, 0.125);
    // Both voices play the same clip, so only the id can tell them apart.
    EXPECT_NE(voices[1].id, voices[2].id);
    run(0.75);  // a 0.5 s one-shot at pitch 0.5 lasts 1 s
    EXPECT_EQ(audio->currentMix().voices.size(), 1u);

    // A source playing only a one-shot is playing until the one-shot ends; stop ends one-shots too.
    AudioSource* only = makeSource(nullptr);
    only->playOneShot(shot);
    run(0.25);
    EXPECT_TRUE(only->isPlaying());
    only->stop();
    EXPECT_FALSE(only->isPlaying());
    only->playOneShot(shot);
    run(0.5);
    EXPECT_FALSE(only->isPlaying());
}

TEST_F(AudioSourceTest, PlaysOnAwakeWhenEnabledAndNeverWhileDisabled) {
    GameObject* o = h.engine().createObject("later");
    // Held inactive so that the clip is in place before the source wakes; otherwise there would be
    // nothing to play on awake.
    o->setActive(false);
    auto* s = o->addComponent<AudioSource>();
    s->clip = clipOf(1);
    EXPECT_FALSE(s->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(s->isPlaying());

    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(audio->currentMix().voices.empty());
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(h.log().contains(LogLevel::Warning, "disabled audio source on later"));

    s->playOnAwake = false;
    // Enabling the source again brings back neither the playback cut off by disabling nor the
    // refused play().
    s->setEnabled(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, MasterVolumeIsTheListenerGain) {
    AudioSource* s = makeSource(clipOf(2));
    s->play();
    EXPECT_EQ(audio->currentMix().listenerGain, 0);  // no listener: nothing is heard
    makeListener("ear", {});
    struct Case {
        float set, heard;
    };
    // The volume is clamped to the range 0 to 1, so 1.5 is heard as 1 and -1 as 0. No frame runs
    // in between: the mix reflects the new value at once.
    for (Case c : {Case{1, 1}, Case{0.25f, 0.25f}, Case{1.5f, 1}, Case{-1, 0}}) {
        AudioListener::setVolume(c.set);
        EXPECT_EQ(AudioListener::volume(), c.heard);
        EXPECT_EQ(audio->currentMix().listenerGain, c.heard);
    }
    // With master and source both at a half, a voice gain of 0.25 would mean the master had been
    // counted twice.
    AudioListener::setVolume(0.5f);
    s->volume = 0.5f;
    EXPECT_FLOAT_EQ(audio->currentMix().voices.at(0).gain,
                    0.5f);  // the master is applied once, by the listener
    s->mute = true;
    EXPECT_EQ(audio->currentMix().voices.at(0).gain, 0);
    EXPECT_TRUE(s->isPlaying());  // muted, not stopped
}

TEST_F(AudioSourceTest, TheMostRecentlyEnabledListenerHears) {
    AudioSource* s = makeSource(clipOf(10), {3, 0, 0});
    s->spatialBlend = 1;
    s->play();
    AudioListener* player = makeListener("player", {1, 0, 0});
    AudioListener* camera = makeListener("camera", {0, 0, -10});
    // The camera's listener was enabled last and would be the one that hears, so it is turned off
    // to begin with the player's.
    camera->setEnabled(false);
    auto heardAt = [&] { return audio->currentMix().voices.at(0).position; };

    EXPECT_EQ(audio->activeListener(), player);
    // Voice positions are relative to the listener: source x 3 less listener x 1 is 2.
    EXPECT_EQ(heardAt(), (Vec3{2, 0, 0}));
    // Into battle: the camera's listener on, then the player's off.
    camera->setEnabled(true);
    EXPECT_EQ(audio->activeListener(), camera);
    // Turning off a listener that is not the active one changes nothing.
    player->setEnabled(false);
    EXPECT_EQ(audio->activeListener(), camera);
    // The source lies at (3, 0, 10) from the camera. The mix flips z, since OpenAL's default
    // listener faces along negative z.
    EXPECT_EQ(heardAt(), (Vec3{3, 0, -10}));  // ten units in front of the camera
    // And back.
    camera->setEnabled(false);
    EXPECT_EQ(audio->activeListener(), nullptr);
    EXPECT_EQ(audio->currentMix().listenerGain, 0);
    player->setEnabled(true);
    EXPECT_EQ(audio->activeListener(), player);
    // A listener whose object goes inactive stops hearing too.
    camera->setEnabled(true);
    // The player's listener is still enabled, so hearing falls back to it.
    camera->gameObject().setActive(false);
    EXPECT_EQ(audio->activeListener(), player);

    // The blend scales the offset from the listener: 2 units become 1 at a half and 0 at zero,
    // where the sound sits at the listener itself.
    s->spatialBlend = 0.5f;
    EXPECT_EQ(heardAt(), (Vec3{1, 0, 0}));
    s->spatialBlend = 0;
    EXPECT_EQ(heardAt(), (Vec3{0, 0, 0}));
}

TEST_F(AudioSourceTest, SceneFieldsAndNamedCalls) {
    GameObject* o = h.engine().createObject("from scene");
    o->setActive(false);
    auto* s = o->addComponent<AudioSource>();
    const TypeInfo* type = Registry::instance().byName("AudioSource");
    ASSERT_TRUE(type);
    struct NoContext : FieldContext {
        GameObject* object(const std::string&) override { return nullptr; }
        Component* component(const std::string&) override { return nullptr; }
    } ctx;
    type->field("clip")->read(*s, Value("Sound/Beep"), ctx);
    type->field("pitch")->read(*s, Value(0.5), ctx);
    // Has to be set before the object is activated, or the source would start by itself and the
    // check below would fail.
    type->field("playOnAwake")->read(*s, Value(false), ctx);
    o->setActive(true);
    ASSERT_TRUE(s->clip);
    EXPECT_EQ(s->pitch(), 0.5f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Registry::instance().call(*s, "Play"));
    run(0.25);
    // A 0.25 s clip at pitch 0.5 lasts 0.5 s, so it is halfway through here and it is the Stop
    // call that ends it.
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
    EXPECT_TRUE(Registry::instance().call(*s, "Stop"));
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, NullOutputWithoutADevice) {
    // In the harness the audio system reports no device, so these tests look at the mix instead of
    // at sound.
    EXPECT_FALSE(audio->hasDevice());
}

namespace {

struct Rendered {
    double rms = 0;
    int crossings = 0;  // of the left channel
};

// Steps through interleaved pairs and reads the left sample of each, so the right channel is
// ignored. The buffer must hold at least one pair, because the mean divides by their number.
Rendered measure(const std::vector<float>& stereo) {
    Rendered r;
    for (size_t i = 0; i < stereo.size(); i += 2) {
        r.rms += stereo[i] * stereo[i];
        if (i >= 2 && (stereo[i - 2] < 0) != (stereo[i] < 0)) ++r.crossings;
    }
    r.rms = std::sqrt(r.rms / (stereo.size() / 2));
    return r;
}

}  // namespace

// The OpenAL output, rendered into memory through the loopback device: what is heard follows the mix.
TEST_F(AudioSourceTest, OpenALOutputAppliesMasterVolumeAndPitch) {
    auto output = makeLoopbackOutput(44100);
    if (!output) GTEST_SKIP() << "OpenAL has no loopback device here";
    // Taken before the move, which leaves output empty. The pointer is usable only as long as the
    // audio system keeps this output.
    LoopbackOutput* loopback = output.get();
    audio->setOutput(std::move(output));
    makeListener("ear", {});
    auto tone =
        AudioClip::synthesise(R"({"frequency": 441, "duration": 5, "volume": 0.5})", "tone", "Test/Tone");
    AudioSource* s = makeSource(tone);
    s->play();
    // The output follows the mix frame by frame, so each change in this test is followed by a
    // frame before anything is rendered.
    h.frame(kStep);
    loopback->render(441);  // past the gain's ramp-in
    const Rendered full = measure(loopback->render(4410));
    EXPECT_GT(full.rms, 0.1);
    EXPECT_NEAR(full.crossings, 2 * 44.1, 3);  // 441 Hz over 0.1 s

    AudioListener::setVolume(0.5f);
    h.frame(kStep);
    loopback->render(441);
    const Rendered half = measure(loopback->render(4410));
    // A ratio is compared, so the result does not depend on how loud the output renders a given
    // gain.
    EXPECT_NEAR(half.rms / full.rms, 0.5, 0.03);

    s->setPitch(2);
    h.frame(kStep);
    loopback->render(441);
    // Pitch 2 turns 441 Hz into 882 Hz: 88.2 cycles in 0.1 s, or about 176 crossings.
    EXPECT_NEAR(measure(loopback->render(4410)).crossings, 4 * 44.1, 4);

    s->stop();
    h.frame(kStep);
    loopback->render(441);
    EXPECT_LT(measure(loopback->render(4410)).rms, 1e-4);
}
