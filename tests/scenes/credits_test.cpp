// The credits scene played headless: the roll to its end with the music rising, the skip tip and the long
// press, and the end of the roll meeting a skip.
#include <gtest/gtest.h>

#include <span>

#include "engine/audio/audio_source.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/save/data_manager.h"
#include "game/frontend/credits.h"
#include "game/frontend/ui_world.h"

using engine::InputInjector;

namespace {

// Counts the scenes loaded under one name.
struct SceneCounter : engine::TraceSink {
    // Set this before installing the sink: the match is exact, so an empty name would not count
    // loads of "Menu".
    std::string name;
    int loads = 0;
    void record(std::string_view kind, std::span<const engine::TraceField> fields) override {
        // The kind is tested first, so the first field is read only from scene records, where it
        // carries the scene's name.
        if (kind == "scene" && fields[0].value.plain() == name) ++loads;
    }
};

struct Credits : ::testing::Test {
    engine::test::Harness h;
    // Both pointers belong to the credits scene's object, so the tests stop reading them once the
    // menu has taken over.
    CreditsRoller* roller = nullptr;
    CreditsController* controller = nullptr;

    Credits() {
        h.engine().system<engine::RenderSystem>()->setDrawOnDemand(true);  // no pictures are looked at
        DataManager::ClearData_PlayData();
        // Any level but 3 would do: the finished roll must set it to 3 and a skip must leave it at
        // 17, so the two ways out can be told apart.
        DataManager::playData.CurrentLevel = 17;
        DataManager::SaveData();
        EXPECT_TRUE(h.loadScene("Credits(Menu Theme)"));
        roller = h.findAny("Credits")->getComponent<CreditsRoller>();
        controller = h.findAny("Credits")->getComponent<CreditsController>();
    }
    ~Credits() override {
        // Input state outlives a test, and the last test ends with the button still down; without
        // this the press would carry over into the next one.
        InputInjector::releaseAll();
        // The counter is a local of the test body and is already gone here, so the sink must be
        // dropped before the harness shuts down.
        engine::trace::setSink(nullptr);
        DataManager::ClearData_PlayData();
    }
    bool inMenu() { return h.activeScene()->name() == "Menu"; }
    float tipAlpha() { return controller->skipVideoTip->color.a; }
    void hold(double seconds) {
        InputInjector::mouseDown(0);
        h.runFor(seconds);
        InputInjector::mouseUp(0);
        // One more frame lets the controller see the release, so callers can check what it resets.
        h.frame();
    }
};

}  // namespace

TEST_F(Credits, TheRollEndsInTheMenuWithContinueBackAtTheFirstScene) {
    auto* music = h.findAny("BGM")->getComponent<engine::AudioSource>();
    h.runFor(0.9);
    EXPECT_FALSE(roller->rolling) << "the roll waits a second";
    h.runFor(0.2);
    EXPECT_TRUE(roller->rolling);
    EXPECT_TRUE(music->isPlaying());
    const float start = WorldPosition(*roller->endingRectTransfroms).y;
    h.runFor(10, 0.1);
    EXPECT_NEAR(music->volume, 0.5f, 0.02f) << "the music rises over twenty seconds";
    EXPECT_NEAR(WorldPosition(*roller->endingRectTransfroms).y - start, 10, 0.05) << "one unit a second";
    const double rolledAt = h.time().time;
    // The limit is only a ceiling on the wait; the roll's real length depends on the height of the
    // text.
    ASSERT_TRUE(h.runUntil([&] { return !roller->rolling; }, 40, 0.1));
    // At one unit a second a step of 0.1 s moves the text 0.1 units, so it can pass the middle by
    // up to a step before it stops.
    EXPECT_NEAR(WorldPosition(*roller->endingRectTransfroms).y, 0, 0.15)
        << "the last line stops in the middle";
    const double endedAt = h.time().time;
    ASSERT_TRUE(h.runUntil([&] { return inMenu(); }, 8, 0.1));
    EXPECT_NEAR(h.time().time - endedAt, 3 + 2, 0.25) << "three seconds still, then a two-second fade";
    EXPECT_GT(endedAt, rolledAt);
    EXPECT_EQ(DataManager::playData.CurrentLevel, 3);
}

TEST_F(Credits, TheFirstPressShowsTheTipAndOnlyALongPressSkipsLeavingTheLevel) {
    h.runFor(2.1);  // the fade-in
    // Taken before the press, so the 0.02 s of the hold count towards the tip's 0.4 s.
    const double pressed = h.time().time;
    hold(0.02);
    EXPECT_TRUE(controller->showingSkipVideoTip);
    EXPECT_FALSE(controller->isSkipingVideo);
    ASSERT_TRUE(h.runUntil([&] { return tipAlpha() >= 1; }, 1));
    EXPECT_NEAR(h.time().time - pressed, 0.4, 0.03) << "the tip takes 0.4 s to appear";
    hold(1.2);
    EXPECT_FALSE(controller->isSkipingVideo);
    EXPECT_EQ(controller->longPressCounter, 0) << "a release starts the count again";
    // The long press below has to skip within 2 s, so 1.2 + 1.2 = 2.4 s would skip here if the
    // first hold were carried over.
    hold(1.2);
    EXPECT_FALSE(controller->isSkipingVideo) << "two short holds are not one long one";
    InputInjector::mouseDown(0);
    ASSERT_TRUE(h.runUntil([&] { return controller->isSkipingVideo; }, 2));
    InputInjector::mouseUp(0);
    ASSERT_TRUE(h.runUntil([&] { return inMenu(); }, 1));
    EXPECT_EQ(DataManager::playData.CurrentLevel, 17);
}

TEST_F(Credits, ATipThatHasFadedAwayComesBackOnTheNextPress) {
    h.runFor(2.1);
    hold(0.02);
    ASSERT_TRUE(h.runUntil([&] { return !controller->showingSkipVideoTip; }, 7));
    EXPECT_EQ(tipAlpha(), 0);
    hold(0.02);
    EXPECT_TRUE(controller->showingSkipVideoTip);
    EXPECT_FALSE(controller->isSkipingVideo);
}

TEST_F(Credits, TheEndOfTheRollAndASkipTogetherLoadTheMenuOnce) {
    SceneCounter counter;
    counter.name = "Menu";
    engine::trace::setSink(&counter);
    // With no pause after the roll its fade to the menu starts at once and is still running when
    // the skip begins.
    roller->endingStopTime = 0;
    h.runFor(2.1);
    // This press only brings up the tip, which the long press below needs in order to count.
    hold(0.02);
    // The last line arrives while the pointer is being held down.
    SetWorldPosition(*roller->endingRectTransfroms, {0, -0.5f, 0});
    // From -0.5 at one unit a second the line arrives after about half a second, well before the
    // hold is long enough to skip.
    InputInjector::mouseDown(0);
    ASSERT_TRUE(h.runUntil([&] { return !roller->rolling && controller->isSkipingVideo; }, 3))
        << "the roll has ended and the skip has begun, both before the menu";
    ASSERT_TRUE(h.runUntil([&] { return inMenu(); }, 5));
    // A second load could come a little after the first, so a few more frames run before counting.
    h.frames(5);
    EXPECT_EQ(counter.loads, 1);
}
