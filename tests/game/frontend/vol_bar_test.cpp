// The master-volume bar: its sevenths, louder and softer at the limits, mute and unmute with their steps,
// presses while muted, the auto-hide, and what is saved.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/foundation/save/data_manager.h"
#include "game/frontend/vol_bar.h"

namespace {

// Builds a volume bar from bare objects for each test, presses it, waits for its animation and
// compares what is drawn, what is heard and what is on disk. The settings and the listener volume
// are static state shared by all tests, so the fixture clears the settings before and after each
// one. The bar pointer is null until make has run, so that call comes first. Further presses need
// settle between them, because the bar drops a press that arrives while turning is set.
struct VolBarTest : ::testing::Test {
    engine::test::Harness h;
    VolBar* bar = nullptr;

    VolBarTest() {
        DataManager::ClearData_SettingData();
        // GoogleTest's fatal assertions return from the function and cannot be used in a
        // constructor, hence EXPECT here.
        EXPECT_TRUE(h.loadScene("Placeholder"));
    }
    ~VolBarTest() override { DataManager::ClearData_SettingData(); }

    // Settings and listener are set before the bar exists, so it starts from them. When muted, the
    // listener gets 0 while the settings keep the volume, which is the level an unmute has to
    // bring back.
    void make(float volume = 5.0f / 7, bool mute = false) {
        DataManager::settingData.AudioListener_volume = volume;
        DataManager::settingData.Mute = mute;
        engine::AudioListener::setVolume(mute ? 0 : volume);
        auto* canvas = h.engine().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto* holder = h.engine().createObject("Volume", &canvas->transform());
        // The holder stays inactive until all segments are attached, so the bar is never active
        // with a partial list.
        holder->setActive(false);
        bar = holder->addComponent<VolBar>();
        for (int i = 0; i < VolBar::kSegments; ++i) {
            auto* image =
                h.engine().createObject("Segment", &canvas->transform())->addComponent<engine::Image>();
            image->type = engine::ImageType::Filled;
            image->color.a = 0;
            bar->volumeImages.emplace_back(image);
        }
        holder->setActive(true);
        h.frame();
    }
    // Counts only completely filled segments; one caught halfway through an animation is not
    // included.
    int full() const {
        int n = 0;
        for (auto& s : bar->volumeImages) n += s->fillAmount >= 1 ? 1 : 0;
        return n;
    }
    bool empty(int i) const { return bar->volumeImages[i]->fillAmount <= VolBar::kEmpty; }
    void settle() {
        ASSERT_TRUE(h.runUntil([&] { return !bar->turning; }, 2));
    }
    float master() const { return engine::AudioListener::volume(); }
    // Reads the file back instead of the settings in memory, so a change that was never written
    // fails the check.
    float saved() const {
        return DataManager::LoadData<SettingData>(DataManager::SettingDataFile)->AudioListener_volume;
    }
};

}  // namespace

TEST(VolBarSevenths, AStoredVolumeShowsItsNearestSeventh) {
    struct Case {
        float volume;
        int highestFull;
    };
    // The expected index is the volume times seven, rounded, less one, and held to at most 6. So
    // 0.5 gives 3.5, rounds to 4 and yields index 3; 0.2 gives 1.4 and yields 0; 1.4 would give 9
    // but stops at 6. Silence is -1, meaning no segment is full.
    const Case cases[] = {{5.0f / 7, 4}, {0.5f, 3}, {1, 6},     {0, -1},
                          {1.0f / 7, 0}, {0.2f, 0}, {0.95f, 6}, {1.4f, 6}};
    for (const Case& c : cases) EXPECT_EQ(VolBar::SegmentFor(c.volume), c.highestFull) << c.volume;
}

TEST_F(VolBarTest, TheDefaultShowsFiveSegmentsAndStepsOneSeventhEachWay) {
    make();
    EXPECT_EQ(full(), 5);
    EXPECT_TRUE(empty(5) && empty(6));
    bar->IncreaseVolume();
    settle();
    EXPECT_EQ(full(), 6);
    EXPECT_FLOAT_EQ(master(), 6.0f / 7);
    EXPECT_FLOAT_EQ(saved(), 6.0f / 7);
    bar->ReduceVolume();
    settle();
    bar->ReduceVolume();
    settle();
    EXPECT_EQ(full(), 4);
    EXPECT_FLOAT_EQ(master(), 4.0f / 7);
    EXPECT_FLOAT_EQ(saved(), 4.0f / 7);
}

TEST_F(VolBarTest, AStoredHalfShowsFourSegments) {
    make(0.5f);
    EXPECT_EQ(full(), 4);
    // volumeImageCount is the index of the highest full segment, so four full segments read as 3.
    EXPECT_EQ(bar->volumeImageCount, 3);
}

TEST_F(VolBarTest, AtTheBottomSofterOnlyLightsAndLouderGivesOneSeventh) {
    make(1.0f / 7);
    bar->ReduceVolume();
    settle();
    EXPECT_EQ(bar->volumeImageCount, -1);
    EXPECT_FLOAT_EQ(master(), 0);
    EXPECT_TRUE(bar->isAppear);
    // Cleared by hand so that the next press shows whether it sets the flag again; at the bottom
    // it must not.
    bar->isAppear = false;
    bar->ReduceVolume();
    settle();
    EXPECT_FALSE(bar->isAppear) << "nothing changed";
    EXPECT_EQ(bar->volumeImages[0]->color, (engine::Color{0, 1, 0, 1})) << "but the segments light up";
    bar->IncreaseVolume();
    settle();
    EXPECT_EQ(full(), 1);
    EXPECT_FLOAT_EQ(master(), 1.0f / 7);
}

TEST_F(VolBarTest, AtTheTopLouderOnlyLights) {
    make(1);
    bar->IncreaseVolume();
    settle();
    EXPECT_EQ(full(), 7);
    // The flag goes up only when the level really changes, and at seven sevenths there is nothing
    // left to add.
    EXPECT_FALSE(bar->isAppear);
    EXPECT_EQ(bar->volumeImages[6]->color, (engine::Color{0, 1, 0, 1}));
}

TEST_F(VolBarTest, MuteEmptiesFromTheTopAndUnmuteFillsFromTheBottomKeepingTheSavedVolume) {
    make();
    std::vector<float> heard;
    bar->ClickDown();
    EXPECT_FLOAT_EQ(bar->transform().localRotation(), -90);
    while (bar->turning) {
        h.frame();
        // Records a volume only when it differs from the last one, so the list holds the steps and
        // not the frames. The lists are compared with exact equality, so each step must be the
        // same float as n / 7.
        if (heard.empty() || heard.back() != master()) heard.push_back(master());
    }
    EXPECT_EQ(heard, (std::vector<float>{5.0f / 7, 4.0f / 7, 3.0f / 7, 2.0f / 7, 1.0f / 7, 0}));
    EXPECT_EQ(full(), 0);
    auto stored = DataManager::LoadData<SettingData>(DataManager::SettingDataFile);
    EXPECT_TRUE(stored->Mute);
    // Muting silences the listener but leaves the stored level at five sevenths; the second click
    // climbs back to that value.
    EXPECT_FLOAT_EQ(stored->AudioListener_volume, 5.0f / 7);

    heard.clear();
    bar->ClickDown();
    while (bar->turning) {
        h.frame();
        if (heard.empty() || heard.back() != master()) heard.push_back(master());
    }
    EXPECT_EQ(heard, (std::vector<float>{0, 1.0f / 7, 2.0f / 7, 3.0f / 7, 4.0f / 7, 5.0f / 7}));
    EXPECT_FLOAT_EQ(bar->transform().localRotation(), 0);
    EXPECT_FALSE(DataManager::LoadData<SettingData>(DataManager::SettingDataFile)->Mute);
}

TEST_F(VolBarTest, PressesWhileMutedBringTheLevelBackFirst) {
    struct Case {
        float volume;
        bool louder;
        int fullAfter;
        float volumeAfter;
    };
    const Case cases[] = {
        {5.0f / 7, true, 5, 5.0f / 7},   // louder restores the remembered level, no higher
        {5.0f / 7, false, 4, 4.0f / 7},  // softer restores it, then takes one away
        {1.0f / 7, false, 0, 0},         // softer at the last segment unmutes into silence
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.louder);
        make(c.volume, true);
        EXPECT_EQ(full(), 0);
        EXPECT_FLOAT_EQ(master(), 0);
        // Softer from a muted 5/7 first restores five segments and then removes one, saving 4/7.
        // From a muted 1/7 it ends at 0 with isMute false, so the silence comes from the level and
        // no longer from the mute.
        c.louder ? bar->IncreaseVolume() : bar->ReduceVolume();
        settle();
        EXPECT_FALSE(bar->isMute);
        EXPECT_FALSE(DataManager::settingData.Mute);
        EXPECT_FLOAT_EQ(bar->transform().localRotation(), 0);
        EXPECT_EQ(full(), c.fullAfter);
        EXPECT_FLOAT_EQ(master(), c.volumeAfter);
        EXPECT_FLOAT_EQ(saved(), c.volumeAfter);
        // Removes this case's bar at once, before make builds the next. The old segments hang
        // under the canvas and remain, but full() looks only at the current bar's list.
        h.engine().destroyImmediate(&bar->gameObject());
    }
}

TEST_F(VolBarTest, PressesDuringAnAnimationAreIgnoredAndTheSegmentsHideFourSecondsAfter) {
    make();
    bar->IncreaseVolume();
    h.frame();
    // These three calls arrive while the first press is still animating. They are dropped and not
    // queued: after settling, the bar shows only the first step, from five to six, and no mute.
    bar->IncreaseVolume();
    bar->ReduceVolume();
    bar->ClickDown();
    settle();
    EXPECT_EQ(full(), 6);
    EXPECT_FALSE(bar->isMute);
    const double changed = h.time().time;
    // With no press pending, the next time turning goes up is the start of the auto-hide, so this
    // measures the idle delay from the end of the change.
    ASSERT_TRUE(h.runUntil([&] { return bar->turning; }, 5));
    EXPECT_NEAR(h.time().time - changed, 4, 0.05);
    bar->IncreaseVolume();
    settle();
    EXPECT_EQ(full(), 6) << "ignored during the hide";
    EXPECT_FLOAT_EQ(bar->volumeImages[0]->color.a, 0);
    // Twenty steps of 0.02 s add 0.4 s, so the segments are gone 4.4 s after the change settled.
    EXPECT_NEAR(h.time().time - changed, 4 + 20 * 0.02, 0.05) << "twenty steps of fading";
}
