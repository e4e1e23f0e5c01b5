// The looping controller under stepped time, and the music component's hold on the master volume.
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/audio_source.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/foundation/audio/audio_player.h"
#include "game/foundation/audio/audio_player_looping_controller.h"
#include "game/foundation/audio/bgm.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/save/data_manager.h"

namespace {

struct LoopingTest : ::testing::Test {
    engine::test::Harness h;
    engine::GameObject* root = nullptr;
    AudioPlayer_LoopingController* looping = nullptr;
    std::map<std::string, engine::AudioSource*> sounds;

    LoopingTest() {
        EXPECT_TRUE(h.loadScene("Placeholder"));
        root = h.engine().createObject("Sound Player");
        root->setActive(false);  // so the fields are set before it starts
        root->addComponent<AudioPlayer>();
        looping = root->addComponent<AudioPlayer_LoopingController>();
        for (const char* name : {"Drip", "Creak", "Wind"}) {
            auto* source =
                h.engine().createObject(name, &root->transform())->addComponent<engine::AudioSource>();
            source->playOnAwake = false;
            source->clip = std::make_shared<engine::AudioClip>("Test/Click", 1, 100, std::vector<float>(5));
            sounds[name] = source;
        }
    }

    // Runs for the given seconds and records when each sound started (a 0.05 s clip ends before the next
    // play, so every start shows as a rise of isPlaying; a sound playing when the run begins did not start
    // in it).
    std::vector<std::pair<double, std::string>> run(double seconds) {
        std::vector<std::pair<double, std::string>> plays;
        std::map<std::string, bool> was;
        for (auto& [name, source] : sounds) was[name] = source->isPlaying();  // one still playing is no start
        const double end = h.time().time + seconds;
        while (h.time().time < end) {
            h.frame();
            for (auto& [name, source] : sounds) {
                if (source->isPlaying() && !was[name]) plays.emplace_back(h.time().time, name);
                was[name] = source->isPlaying();
            }
        }
        return plays;
    }
};

}  // namespace

TEST_F(LoopingTest, OneNamePlaysEveryHalfToOneAndAHalfSecondsAfterMoreThanOneSecond) {
    looping->audioNames = {"Drip"};
    root->setActive(true);
    h.frame();
    looping->StartLooping();
    const double started = h.time().time;
    auto plays = run(40);
    ASSERT_GE(plays.size(), 25u);
    EXPECT_GT(plays[0].first - started, 1.0);
    EXPECT_LE(plays[0].first - started, 1.0 + 0.03);
    double shortest = 10, longest = 0;
    for (size_t i = 1; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].second, "Drip");
        const double gap = plays[i].first - plays[i - 1].first;
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
    }
    EXPECT_GE(shortest, 0.5);
    EXPECT_LE(longest, 1.5 + 0.03);
    EXPECT_GT(longest - shortest, 0.3) << "the interval is jittered";

    looping->StopLooping();
    EXPECT_TRUE(run(5).empty());
}

TEST_F(LoopingTest, SeveralNamesArePickedAtRandom) {
    looping->audioNames = {"Drip", "Creak", "Wind"};
    looping->loopTime = 0.2f;
    looping->loopTimeRandomInterval = 0;
    looping->loopingOnStart = true;
    root->setActive(true);
    auto plays = run(20);
    ASSERT_GE(plays.size(), 80u) << "loopingOnStart starts it without a call";
    std::map<std::string, int> counts;
    for (auto& [at, name] : plays) ++counts[name];
    for (const char* name : {"Drip", "Creak", "Wind"}) EXPECT_GE(counts[name], 10) << name;
}

TEST_F(LoopingTest, AnEmptyListPlaysNothing) {
    looping->loopTime = 0.1f;
    root->setActive(true);
    looping->StartLooping();
    EXPECT_TRUE(run(5).empty());
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(looping->startLooping);
}

namespace {

struct BgmTest : ::testing::TestWithParam<bool> {
    engine::test::Harness h;
    BgmTest() {
        DataManager::settingData = SettingData{};
        DataManager::settingData.AudioListener_volume = 0.6f;
        DataManager::settingData.Mute = GetParam();
        DataManager::SaveData();  // the overlay reloads the files when it wakes
        EXPECT_TRUE(h.loadScene("Placeholder"));
    }
    ~BgmTest() override {
        DataManager::settingData = SettingData{};
        DataManager::SaveData();
    }
};

}  // namespace

// Not muted, the master volume is the setting after every frame, whatever the fade overlay's volume ramp
// does; muted, it is left as it was.
TEST_P(BgmTest, HoldsTheMasterVolumeAtTheSettingUnlessMuted) {
    const bool muted = GetParam();
    auto* canvas = h.engine().createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    auto* overlay = h.engine().createObject("Fade", &canvas->transform());
    overlay->setActive(false);
    overlay->addComponent<engine::Image>();
    Fade* fade = overlay->addComponent<Fade>();
    fade->notFadeInOnStart = true;
    overlay->setActive(true);

    auto* music = h.engine().createObject("BGM");
    music->setActive(false);
    auto* source = music->addComponent<engine::AudioSource>();
    source->setEnabled(false);
    music->addComponent<BGM>();
    music->setActive(true);

    h.time().timeScale = 0.5f;
    h.frame();
    EXPECT_FALSE(source->enabled()) << "only at a time scale of exactly 1";
    h.time().timeScale = 1;
    h.frame();
    EXPECT_TRUE(source->enabled());

    engine::AudioListener::setVolume(0.4f);
    fade->FadeOut_Audio(1);
    for (int i = 0; i < 30; ++i) {
        h.frame();
        ASSERT_FLOAT_EQ(engine::AudioListener::volume(), muted ? 0.4f : 0.6f) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(MutedOrNot, BgmTest, ::testing::Bool());
