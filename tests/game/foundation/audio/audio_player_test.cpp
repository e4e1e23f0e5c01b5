// The named-sound player: finding sounds by name, playing with effectors, and the volume ramps under
// stepped game time.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/testing/harness.h"
#include "game/foundation/audio/audio_player.h"
#include "game/foundation/audio/random_effectors.h"

namespace {

// A mono clip of exactly `seconds` at 100 frames a second.
engine::AudioClipRef clipOf(double seconds) {
    // The sample count is seconds times 100, so 2 s gives 200 samples, all zero. The cast drops a
    // fraction of a frame.
    return std::make_shared<engine::AudioClip>("Test/Silence", 1, 100,
                                               std::vector<float>(static_cast<size_t>(seconds * 100)));
}

// The tests hang named sounds under one AudioPlayer, call it by name and step the harness, whose
// frames last 0.02 s of game time, to watch volume and playback. Sounds must be added before the
// first call by name, because the player lists its children then and keeps that list.
struct AudioPlayerTest : ::testing::Test {
    engine::test::Harness h;
    AudioPlayer* player = nullptr;

    AudioPlayerTest() {
        EXPECT_TRUE(h.loadScene("Placeholder"));
        player = h.engine().createObject("Sound Player")->addComponent<AudioPlayer>();
    }

    engine::AudioSource* sound(const std::string& name, double seconds = 2, float volume = 1) {
        auto* o = h.engine().createObject(name, &player->transform());
        auto* source = o->addComponent<engine::AudioSource>();
        // Leaves starting the sound to the player, so isPlaying shows what its calls did.
        source->playOnAwake = false;
        source->clip = clipOf(seconds);
        source->volume = volume;
        return source;
    }
};

}  // namespace

TEST_F(AudioPlayerTest, ARampRunsPerFrameFromTheCurrentVolumeAndEndsExactlyOnItsTarget) {
    engine::AudioSource* bgm = sound("BGM", 10, 0.2f);
    player->PlayAudio("BGM");
    player->CrossFadeAudio("BGM", 0.8f, 1);
    h.frame();
    EXPECT_NEAR(bgm->volume, 0.2f + 0.6f * 0.02f, 1e-4f) << "set at the end of the first frame";
    // 25 frames make 0.5 s, half of the ramp: 0.2 + 0.6 * 0.5 = 0.5.
    h.frames(24);
    EXPECT_NEAR(bgm->volume, 0.5f, 1e-3f);

    h.time().timeScale = 0;
    h.frames(30);
    EXPECT_NEAR(bgm->volume, 0.5f, 1e-3f) << "the game clock stands still, and so does the ramp";
    h.time().timeScale = 1;

    // 52 counted frames make 1.04 s, just past the 1 s ramp. The frames at time scale 0 add
    // nothing, and the final volume must be exactly the target.
    h.frames(27);
    EXPECT_EQ(bgm->volume, 0.8f);
    EXPECT_TRUE(bgm->isPlaying()) << "only a ramp to 0 stops the sound";
}

TEST_F(AudioPlayerTest, FadesDoNotStartASoundAndAFadeOutLeavesItStoppedAtZero) {
    engine::AudioSource* battle = sound("Battle BGM", 10, 0.5f);
    // The ramp goes from 0.5 up to 1 and is over after 30 frames, 0.6 s, yet the source was never
    // played and stays stopped.
    player->FadeInAudio("Battle BGM", 0.5f);
    h.frames(30);
    EXPECT_EQ(battle->volume, 1);
    EXPECT_FALSE(battle->isPlaying());

    player->PlayAudio("Battle BGM");
    player->FadeOutAudio("Battle BGM", 0.5f);
    // 12 frames are 0.24 s, about half of the fade, so the sound is still audible. The 16 after
    // them bring it to 0.56 s, past the end.
    h.frames(12);
    EXPECT_TRUE(battle->isPlaying());
    EXPECT_GT(battle->volume, 0);
    h.frames(16);
    EXPECT_FALSE(battle->isPlaying());
    EXPECT_EQ(battle->volume, 0);

    player->PlayAudio("Battle BGM");
    h.frame();
    EXPECT_TRUE(battle->isPlaying());
    EXPECT_EQ(battle->volume, 0) << "played again, it stays silent until something raises it";
}

TEST_F(AudioPlayerTest, AFadeOutOverNoTimeStopsAtOnceAndKeepsTheVolume) {
    engine::AudioSource* walk = sound("Walking Sound", 2, 0.7f);
    player->PlayAudio("Walking Sound");
    // With no time to ramp over, the stop happens inside the call, before any frame, and the
    // volume is not set to 0. A later play is therefore heard at 0.7.
    player->FadeOutAudio("Walking Sound", 0);
    EXPECT_FALSE(walk->isPlaying());
    EXPECT_EQ(walk->volume, 0.7f);
}

TEST_F(AudioPlayerTest, RampsOnOneSourceRunSideBySide) {
    engine::AudioSource* bgm = sound("BGM", 10, 1);
    player->PlayAudio("BGM");
    player->CrossFadeVolume(bgm, 0.5f, 2);
    player->CrossFadeAudio("BGM", 0, 0.5f);
    h.frames(26);
    EXPECT_FALSE(bgm->isPlaying()) << "the short ramp to 0 has ended and stopped the sound";
    h.frames(75);
    EXPECT_EQ(bgm->volume, 0.5f) << "the long ramp went on setting the volume";
}

TEST_F(AudioPlayerTest, PlayRestartsTheSoundFromItsBeginning) {
    engine::AudioSource* walk = sound("Walking Sound", 2);
    player->PlayAudio("Walking Sound");
    // 25 frames move the playback to 0.5 s, so a return to 0 can be seen.
    h.frames(25);
    EXPECT_NEAR(walk->time(), 0.5f, 0.03f);
    player->PlayAudio("Walking Sound");
    EXPECT_NEAR(walk->time(), 0, 1e-6f);
    EXPECT_TRUE(walk->isPlaying());
}

// Which sound a name reaches, and what the calls do with a sound that cannot play.
TEST_F(AudioPlayerTest, ANameReachesOnlyTheFirstChildOfThatNameAndOnlyWhenItCanPlay) {
    // The lengths 2 and 4 tell which of the two "Door" sounds answered.
    engine::AudioSource* first = sound("Door", 2);
    engine::AudioSource* second = sound("Door", 4);
    engine::AudioSource* off = sound("Off", 2, 0.3f);
    off->gameObject().setActive(false);
    engine::AudioSource* disabled = sound("Disabled", 2, 0.3f);
    disabled->setEnabled(false);
    h.engine().createObject("No Source", &player->transform());

    EXPECT_EQ(player->AudioLength("Door"), 2);
    player->PlayAudio("Door");
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    // The four are both "Door" sounds, "Off" and "Disabled": a source that cannot play is still
    // listed, and is turned down only when it is called.
    EXPECT_EQ(player->audioObj().size(), 4u) << "children without a source are left out";

    // The first "Door" cannot play now: the second is still never reached.
    first->setEnabled(false);
    player->PlayAudio("Door");
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(player->AudioLength("Door"), 0);

    for (const char* name : {"Off", "Disabled", "No Source", "Nothing", ""}) {
        SCOPED_TRACE(name);
        player->PlayAudio(name);
        player->FadeInAudio(name, 1);
        EXPECT_EQ(player->AudioLength(name), 0);
    }
    EXPECT_FALSE(off->isPlaying());
    EXPECT_FALSE(disabled->isPlaying());
    // 60 frames are 1.2 s, longer than the 1 s fades asked for above, so a ramp that had started
    // would have changed these volumes.
    h.frames(60);
    EXPECT_EQ(off->volume, 0.3f) << "no ramp reached it";
    EXPECT_EQ(disabled->volume, 0.3f);

    engine::AudioSource* late = sound("Late", 2);
    player->PlayAudio("Late");
    EXPECT_FALSE(late->isPlaying()) << "the list is made on first use and kept";
}

TEST_F(AudioPlayerTest, EffectorsDrawPitchAndVolumeInTheirRangeOnEveryPlay) {
    engine::AudioSource* walk = sound("Walking Sound", 2);
    walk->gameObject().addComponent<RandomPitchEffector>();
    walk->gameObject().addComponent<RandomVolumeEffector>();
    // The lows start above the range and the highs below it, so the first play replaces all four.
    float lowPitch = 2, highPitch = 0, lowVolume = 2, highVolume = 0;
    for (int i = 0; i < 300; ++i) {
        player->PlayAudio("Walking Sound");
        lowPitch = std::min(lowPitch, walk->pitch());
        highPitch = std::max(highPitch, walk->pitch());
        lowVolume = std::min(lowVolume, walk->volume);
        highVolume = std::max(highVolume, walk->volume);
        float length = player->AudioLength("Walking Sound");
        // A lower pitch plays longer: the 2 s clip lasts 2 / 1.0 = 2 s at the highest pitch and 2
        // / 0.8 = 2.5 s at the lowest, which gives the bounds below.
        ASSERT_NEAR(length, 2 / walk->pitch(), 1e-5f);
        ASSERT_GE(length, 2.0f);
        ASSERT_LE(length, 2.5f);
    }
    EXPECT_GE(lowPitch, 0.8f);
    EXPECT_LE(highPitch, 1.0f);
    EXPECT_GE(lowVolume, 0.8f);
    EXPECT_LE(highVolume, 1.0f);
    EXPECT_GT(highPitch - lowPitch, 0.1f) << "a new pitch on each play";
    EXPECT_GT(highVolume - lowVolume, 0.1f) << "a new volume on each play";
}

TEST_F(AudioPlayerTest, AnEffectorWithAnEmptyRangeSetsThatValue) {
    engine::AudioSource* gate = sound("Wood Gate Open Sound", 1);
    // Equal ends leave one possible value, so the result is exact: pitch 1.5 shortens the 1 s clip
    // to about 0.667 s.
    gate->gameObject().addComponent<RandomPitchEffector>()->randomRange = {1.5f, 1.5f};
    player->PlayAudio("Wood Gate Open Sound");
    EXPECT_EQ(gate->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(player->AudioLength("Wood Gate Open Sound"), 1 / 1.5f);
}
