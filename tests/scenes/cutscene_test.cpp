// The placeholder cutscene played headless: both clips with their subtitles, the turn-off, the fade into the
// menu; the time scale at 0; and the long-press skip, also when a subtitle cell is malformed.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/testing/harness.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/video/video_mananger.h"

namespace {

struct CutsceneTest : ::testing::Test {
    engine::test::Harness h;
    VideoMananger* manager = nullptr;

    CutsceneTest() {
        DataManager::settingData.language = static_cast<int>(Language::English);
        DataManager::SaveData();  // the overlay reloads the files when it wakes
        EXPECT_TRUE(h.loadScene("Cutscene Placeholder"));
        manager = h.find("Video Manager")->getComponent<VideoMananger>();
    }
    ~CutsceneTest() override {
        engine::InputInjector::releaseAll();
        DataManager::settingData = SettingData{};
        DataManager::SaveData();
    }

    bool inCutscene() { return h.activeScene()->name() == "Cutscene Placeholder"; }
    std::string subtitle() { return h.find("TV Canvas/Subtitle")->getComponent<engine::Text>()->text(); }
    bool pictureOn(const char* video) {
        return h.findAny(video)->getComponent<engine::RawImage>()->enabled();
    }
    void hold(double seconds) {
        engine::InputInjector::mouseDown(0);
        h.runFor(seconds);
        engine::InputInjector::mouseUp(0);
        h.frame();
    }
};

}  // namespace

TEST_F(CutsceneTest, PlaysBothClipsWithSubtitlesThenTurnsOffAndFadesIntoTheMenu) {
    h.frames(2);
    EXPECT_EQ(subtitle(), "The television flickers on.");
    auto* first = h.findAny("Video 1")->getComponent<engine::VideoPlayer>();
    auto* second = h.findAny("Video 2")->getComponent<engine::VideoPlayer>();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(pictureOn("Video 1"));
    EXPECT_FALSE(pictureOn("Video 2"));
    EXPECT_TRUE(first->getComponent<engine::AudioSource>()->isPlaying()) << "the clip's sound plays";

    h.runFor(1.1);
    EXPECT_EQ(subtitle(), "It shows a classroom I know.");
    h.runFor(1.2);
    EXPECT_EQ(subtitle(), "Then, static.");

    ASSERT_TRUE(h.runUntil([&] { return pictureOn("Video 2"); }, 2));
    EXPECT_NEAR(h.time().realtime, first->length(), 0.1) << "the first picture stays for its clip's length";
    EXPECT_FALSE(pictureOn("Video 1"));
    EXPECT_EQ(subtitle(), "...Is anyone there?");
    EXPECT_TRUE(second->isPlaying());

    ASSERT_TRUE(h.runUntil([&] { return !pictureOn("Video 2"); }, 3));
    const double clipsEnd = h.time().realtime;
    EXPECT_NEAR(clipsEnd, first->length() + second->length(), 0.15);
    h.frames(2);
    EXPECT_EQ(h.findAny("TV")->getComponent<engine::Animator>()->currentStateInfo(0).name, "Turn Off");

    ASSERT_TRUE(h.runUntil([&] { return !inCutscene(); }, 3));
    EXPECT_EQ(h.activeScene()->name(), "Menu");
    // the length of the state the set was in when told to turn off (1 s), then the 0.25 s fade
    EXPECT_NEAR(h.time().realtime - clipsEnd, 1.25, 0.1);
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}

TEST_F(CutsceneTest, PausedTheSubtitlesHoldWhileTheClipsGoOn) {
    h.frames(2);
    h.time().timeScale = 0;
    h.runFor(3.5);
    EXPECT_TRUE(pictureOn("Video 2")) << "the sequence waits in real time";
    auto* dia = h.find("TV Canvas/Subtitle")->getComponent<MovieDia>();
    EXPECT_EQ(subtitle(), "...Is anyone there?");
    EXPECT_EQ(dia->NowD, 0);
    EXPECT_EQ(dia->NowTime, 0) << "no physics step, no subtitle time";
    h.time().timeScale = 1;
}

struct CutsceneSkipTest : CutsceneTest, ::testing::WithParamInterface<const char*> {};

// A first press shows the tip and does not count; holds of 1.4 s do not skip; a hold of more than 1.5 s
// while the tip shows skips to the menu, also when the first clip's subtitle cell is malformed.
TEST_P(CutsceneSkipTest, ALongPressWhileTheTipShowsSkipsToTheMenu) {
    manager->videoNames[0] = GetParam();
    h.frames(5);
    auto* tip = h.find("TV Canvas/Skip Tip")->getComponent<engine::Text>();
    EXPECT_EQ(tip->color.a, 0);

    hold(1.4);
    EXPECT_TRUE(manager->showingSkipVideoTip);
    EXPECT_EQ(tip->color.a, 1) << "faded in at 2.5 a second";
    EXPECT_EQ(manager->longPressCounter, 0) << "reset on release";
    hold(1.4);
    EXPECT_FALSE(manager->isSkipingVideo);
    ASSERT_TRUE(inCutscene());

    engine::InputInjector::mouseDown(0);
    ASSERT_TRUE(h.runUntil([&] { return manager->isSkipingVideo; }, 2));
    EXPECT_GT(manager->longPressCounter, VideoMananger::kLongPressTime);
    EXPECT_LT(manager->longPressCounter, VideoMananger::kLongPressTime + 0.05f);
    const double skipped = h.time().time;
    ASSERT_TRUE(h.runUntil([&] { return !inCutscene(); }, 1));
    EXPECT_EQ(h.activeScene()->name(), "Menu");
    EXPECT_NEAR(h.time().time - skipped, 0.25, 0.05) << "a 0.25 s fade";
    EXPECT_LT(h.time().realtime, 5.2) << "well before the clips would have ended";
}

INSTANTIATE_TEST_SUITE_P(GoodAndMalformedSubtitles, CutsceneSkipTest,
                         ::testing::Values("Cutscene_Placeholder_1", "No Such Subtitle"));

TEST_F(CutsceneTest, AMalformedSubtitleCellIsLoggedAndTheCutsceneGoesOnToTheMenu) {
    manager->videoNames[1] = "No Such Subtitle";
    ASSERT_TRUE(h.runUntil([&] { return pictureOn("Video 2"); }, 4));
    h.frame();
    EXPECT_EQ(subtitle(), "");
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "No Such Subtitle"));
    ASSERT_TRUE(h.runUntil([&] { return !inCutscene(); }, 5));
    EXPECT_EQ(h.activeScene()->name(), "Menu");
}
