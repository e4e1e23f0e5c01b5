// Sound clips: decoding WAV and OGG, synthesis from descriptors, the silent placeholder for bad input, and
// clip fields in scene files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_clip.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// All channels are scanned together, so a stereo clip gives the peak of its louder channel. A clip
// without samples gives 0.
float peak(const AudioClip& clip) {
    float p = 0;
    for (float s : clip.samples()) p = std::max(p, std::abs(s));
    return p;
}

// Sign changes of the first channel, over the whole clip.
int zeroCrossings(const AudioClip& clip) {
    int count = 0;
    const int ch = clip.channels();
    // Samples are interleaved, so frame f of the first channel lies at f * ch. Counting from 1
    // gives each frame a predecessor, and a clip of no frames or one frame gives 0. Zero counts as
    // positive, so touching it from above is no crossing.
    for (long long f = 1; f < clip.frames(); ++f)
        if ((clip.samples()[(f - 1) * ch] < 0) != (clip.samples()[f * ch] < 0)) ++count;
    return count;
}

// A clip field is read from its path alone. Throwing here makes a reader that asks for a scene
// object fail the reads that must succeed.
struct NoContext : FieldContext {
    GameObject* object(const std::string& id) override { throw FieldError("no objects here: " + id); }
    Component* component(const std::string& id) override { throw FieldError("no components here: " + id); }
};

}  // namespace

TEST(AudioClipTest, DecodesRecordedSounds) {
    struct Case {
        const char* path;
        int channels;
        int sampleRate;
        float peak;  // the generator's amplitude; spread over two channels, 3 dB down in each
    };
    // One path comes without an extension and one with it; both must load. The stereo peak works
    // out at about 0.088.
    for (Case c :
         {Case{"Sound/Tone", 1, 8000, 0.125f}, Case{"Sound/Tone.ogg", 2, 22050, 0.125f / std::sqrt(2.0f)}}) {
        SCOPED_TRACE(c.path);
        // A new harness for each case keeps the error count at the end to this one clip.
        test::Harness h;
        auto clip = h.engine().resources().load<AudioClip>(c.path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), c.sampleRate);
        EXPECT_NEAR(clip->length(), 0.5, 0.01);
        EXPECT_NEAR(peak(*clip), c.peak, 0.01);
        // A sine crosses zero twice a cycle, so half a second at 440 Hz gives about 440 crossings.
        // The margin leaves room for a length that is slightly off.
        EXPECT_NEAR(zeroCrossings(*clip), 2 * 440 * clip->length(), 6);  // 440 Hz
        EXPECT_EQ(h.log().count(LogLevel::Error), 0);
    }
}

TEST(AudioClipTest, SynthesisesEachWaveFromItsDescriptor) {
    struct Case {
        const char* wave;
        double crossingsPerCycle;  // noise: none expected in particular
    };
    for (Case c : {Case{"sine", 2}, Case{"square", 2}, Case{"saw", 2}, Case{"noise", 0}}) {
        SCOPED_TRACE(c.wave);
        // With attack and release at 0 the envelope leaves the wave alone, so the peak can be
        // compared directly with the volume.
        const std::string text =
            std::string(R"({"wave": ")") + c.wave +
            R"(", "frequency": 200, "duration": 0.5, "volume": 0.5, "envelope": {"attack": 0, "release": 0}})";
        auto clip = AudioClip::synthesise(text, "test.sound.json", "Sound/Test");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->path(), "Sound/Test");
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_DOUBLE_EQ(clip->length(), 0.5);
        EXPECT_NEAR(peak(*clip), 0.5, 0.01);
        // 200 Hz for half a second is 100 cycles, so 200 crossings are expected. A case with 0
        // crossings per cycle takes the other branch, which sets only a lower bound.
        if (c.crossingsPerCycle > 0)
            EXPECT_NEAR(zeroCrossings(*clip), c.crossingsPerCycle * 200 * 0.5, 2);
        else
            EXPECT_GT(zeroCrossings(*clip), 1000);  // noise changes sign far more often than a 200 Hz wave
    }
}

TEST(AudioClipTest, ALongSineStaysOnTheCurveToItsLastSample) {
    // Eight seconds, as the background music's placeholders last: every sample is the tone's own value.
    auto clip = AudioClip::synthesise(
        R"({"wave": "sine", "frequency": 523.25, "duration": 8, "volume": 1, "envelope": {"attack": 0, "release": 0}})",
        "test.sound.json", "Sound/Test");
    ASSERT_TRUE(clip);
    const auto& s = clip->samples();
    ASSERT_EQ(s.size(), 8u * clip->sampleRate());
    double worst = 0;
    // The reference phase is worked out afresh from each index in double precision. A synthesiser
    // that kept adding a rounded phase step would drift away from it, and the error would be
    // largest near the end.
    for (size_t i = 0; i < s.size(); ++i)
        worst = std::max(worst, std::abs(s[i] - std::sin(2 * std::numbers::pi * 523.25 *
                                                         static_cast<double>(i) / clip->sampleRate())));
    EXPECT_LT(worst, 1e-6);
}

TEST(AudioClipTest, PlaceholderComesFromTheDescriptorFileWithItsEnvelope) {
    test::Harness h;
    auto clip = h.engine().resources().load<AudioClip>("Sound/Beep");
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length(), 0.25);
    // A 0.1 s attack: quiet at the start, full volume (0.4) after it.
    const auto& s = clip->samples();
    // The positions below are taken from the clip's own rate, so the checks hold at whatever rate
    // synthesis uses.
    const int rate = clip->sampleRate();
    EXPECT_LT(std::abs(s[rate / 100]), 0.05f);  // 10 ms in: a tenth of the way up
    // At 150 ms the attack is over. The absolute value accepts a crest or a trough, and
    // multiplying before dividing keeps the index within one sample of that time.
    EXPECT_NEAR(std::abs(s[rate * 15 / 100]), 0.4f, 1e-5);
    // This compares pointers, so a second clip with equal samples would fail.
    EXPECT_EQ(h.engine().resources().load<AudioClip>("Sound/Beep"), clip);  // decoded once, then cached
}

TEST(AudioClipTest, BadInputIsSilenceAndAnErrorNamingTheSound) {
    struct Case {
        const char* path;
        const char* message;  // what the error must say, besides the sound's name
    };
    // The cases fail at different points: no sound under the name, a recording that gives an
    // error, and a descriptor with a bad member.
    for (Case c :
         {Case{"Sound/Nowhere", "Sound not found: Sound/Nowhere"}, Case{"Sound/Broken", "Sound/Broken.wav"},
          Case{"Sound/Malformed", "\"duration\": expected a number"}}) {
        SCOPED_TRACE(c.path);
        test::Harness h;
        auto clip = h.engine().resources().load<AudioClip>(c.path);
        // A failed load still hands back a clip, so a caller gets a pointer it can use; zero
        // length is what marks it as the silent one.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->length(), 0);
        EXPECT_TRUE(h.log().contains(LogLevel::Error, c.message))
            << (h.log().entries().empty() ? "" : h.log().entries()[0].text);
        EXPECT_TRUE(h.log().contains(LogLevel::Error, c.path));
    }
}

TEST(AudioClipTest, MalformedDescriptorsNameTheMemberAtFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (Case c :
         {Case{R"({"wave": "sine"})", "\"duration\" is missing"},
          Case{R"({"wave": "organ", "duration": 1})", "\"wave\": expected"},
          Case{R"({"duration": -1})", "\"duration\": expected a number from 0"},
          Case{R"({"duration": 1, "frequency": 0})", "\"frequency\": expected a number from 1"},
          Case{R"({"duration": 1, "volume": 2})", "\"volume\": expected a number from 0 to 1"},
          Case{R"({"duration": 1, "pitch": 2})", "unknown member \"pitch\""},
          Case{R"({"duration": 1, "envelope": {"attack": "x"}})", "\"envelope\": \"attack\": expected"},
          Case{R"({"duration": 1, "envelope": {"sustain": 1}})", "\"envelope\": unknown member \"sustain\""},
          Case{R"({"duration": 1,})", "Sound/Bad.sound.json:1:16: parse error: expected a key"},
          Case{R"([1, 2])", "expected an object"}}) {
        SCOPED_TRACE(c.text);
        // Opened anew for each case, so a message from an earlier text cannot satisfy the checks.
        LogCapture log;
        // Unlike a load through the resources, direct synthesis returns null for a bad descriptor.
        EXPECT_FALSE(AudioClip::synthesise(c.text, "Sound/Bad.sound.json", "Sound/Bad"));
        EXPECT_TRUE(log.contains(LogLevel::Error, "Sound/Bad.sound.json"));
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message))
            << (log.entries().empty() ? "" : log.entries()[0].text);
    }
}

TEST(AudioClipTest, SceneFieldIsAResourcePath) {
    test::Harness h;
    NoContext ctx;
    AudioClipRef clip;
    // The reader is handed no engine, yet the clip must be the very one that this harness's
    // resources have cached.
    FieldTraits<AudioClipRef>::read(clip, Value(std::string("Sound/Beep")), ctx);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip, h.engine().resources().load<AudioClip>("Sound/Beep"));
    // Writing gives back the path that was read, so the field survives a round trip.
    EXPECT_EQ(FieldTraits<AudioClipRef>::write(clip).asString(), "Sound/Beep");
    // A null value empties a field that already held a clip, whereas a number is refused.
    FieldTraits<AudioClipRef>::read(clip, Value(), ctx);
    EXPECT_FALSE(clip);
    EXPECT_THROW(FieldTraits<AudioClipRef>::read(clip, Value(3), ctx), FieldError);
}
