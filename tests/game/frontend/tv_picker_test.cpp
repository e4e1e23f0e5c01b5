// The television picker: its channel cycle, the refusal with one channel, the power button over a level and
// alone, and a picker that keeps working while game time stands still.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/frontend/tv_picker.h"

namespace {

// Drives the television picker through its public presses and checks the scene, the bulbs and the
// clock that result. The fixture finds each widget by object name at the time of the call, so a
// lookup made after a scene load gives the newly loaded object. A test starts either with the
// picker scene alone or, through openOverLevel, with the picker laid over a running level; the
// power button behaves differently in the two cases. Presses are direct ClickDown and ClickUp
// calls, and frames are run afterwards where a scene change or a timed effect has to finish.
struct Picker : ::testing::Test {
    engine::test::Harness h;

    CHButton* channel() { return h.findAny("Channel Button")->getComponent<CHButton>(); }
    TVLight* power() { return h.findAny("Power Button")->getComponent<TVLight>(); }
    engine::Scene* picker() { return h.engine().scenes().sceneByName("Menu(TV)"); }
    // A level with the television prop in it, and the picker laid over it.
    void openOverLevel() {
        ASSERT_TRUE(h.loadScene("Placeholder"));
        engine::GameObject* tv = h.engine().instantiate("Television");
        ASSERT_NE(tv, nullptr);
        tv->getComponent<Note>()->ClickDown();
        h.frames(2);
        ASSERT_NE(picker(), nullptr);
    }
    float timeScale() { return h.time().timeScale; }
};

}  // namespace

TEST(PickerChannels, EachChannelLeadsToItsLevel) {
    const char* const expected[] = {"1-1(Tree)", "1-3(Woodpecker)", "", "1-Corridor", ""};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(TVLight::SceneOfChannel(c), expected[c]) << c;
}

TEST_F(Picker, TheChannelButtonCyclesThroughItsChannels) {
    struct Case {
        int level;
        std::vector<int> afterEachRelease;
    };
    // Level is the highest channel index, not the number of channels. With Level 3 the fourth
    // release wraps from 3 to 0 and the fifth gives 1; with Level 0 there is nowhere to go, so the
    // channel stays 0.
    const Case cases[] = {{3, {1, 2, 3, 0, 1}}, {1, {1, 0, 1}}, {0, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Loading the scene afresh for each case puts the button back on channel 0, which the
        // expected sequences count from.
        ASSERT_TRUE(h.loadScene("Menu(TV)"));
        CHButton* button = channel();
        button->Level = c.level;
        h.frame();
        for (int expected : c.afterEachRelease) {
            button->ClickDown();
            EXPECT_FALSE(button->image->enabled()) << "pressed";
            button->ClickUp();
            EXPECT_TRUE(button->image->enabled());
            // The refusal flag has to be read straight after the release, because it has cleared
            // itself again by the end of the 0.1 s run below.
            EXPECT_EQ(button->CanNotChanging, c.level == 0) << "one channel only: the refusal";
            h.runFor(0.1);
            EXPECT_EQ(button->BulbsNumber, expected);
            EXPECT_FALSE(button->CanNotChanging);
            // Bulbs are stored in pairs, lit at 2j and unlit at 2j + 1. On channel 1, entry 2 is
            // on and entry 3 off, while every other pair up to Level shows its odd entry.
            for (int j = 0; j <= c.level; ++j) {
                EXPECT_EQ(button->CH_Bulbs[2 * j]->enabled(), j == expected) << "lit bulb " << j;
                EXPECT_EQ(button->CH_Bulbs[2 * j + 1]->enabled(), j != expected) << "unlit bulb " << j;
                EXPECT_EQ(button->Numbers[j]->enabled(), j == expected) << "number " << j;
            }
        }
    }
}

TEST_F(Picker, TheNoteLaysThePickerOverTheLevelOnceAndPowerTakesItAway) {
    openOverLevel();
    EXPECT_EQ(timeScale(), 0);
    h.engine().findObjectOfType<Note>()->ClickDown();
    h.frames(2);
    int pickers = 0;
    // Counting the loaded scenes by name is what reveals a second copy; looking one up by name
    // would succeed with one or with two.
    for (engine::Scene* s : h.engine().scenes().loadedScenes()) pickers += s->name() == "Menu(TV)" ? 1 : 0;
    EXPECT_EQ(pickers, 1) << "a second press while it is open does nothing";
    power()->ClickDown();
    h.frames(2);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(h.activeScene()->name(), "Placeholder") << "back to the level, not to a channel";
    EXPECT_EQ(timeScale(), 1);
}

// Without a level underneath, power loads the chosen channel's scene. The presses follow each
// other with no frame between them, so each release must count at once, and the scene's own Level
// must reach 3 or the third press would wrap.
TEST_F(Picker, AloneThePowerButtonGoesToTheChosenChannelsLevel) {
    struct Case {
        int presses;
        const char* level;  // nullptr: stays
    };
    const Case cases[] = {{0, "1-1(Tree)"}, {1, "1-3(Woodpecker)"}, {2, nullptr}, {3, "1-Corridor"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        ASSERT_TRUE(h.loadScene("Menu(TV)"));
        h.frame();
        for (int i = 0; i < c.presses; ++i) {
            channel()->ClickDown();
            channel()->ClickUp();
        }
        power()->ClickDown();
        h.frames(2);
        EXPECT_EQ(h.activeScene()->name(), c.level ? c.level : "Menu(TV)");
    }
}

TEST_F(Picker, WithTimeStoppedTheNumberStillVanishesAndTheRefusalStillEnds) {
    openOverLevel();
    CHButton* button = channel();
    // Level 0 makes the press below a refused one, which starts both timed effects this test
    // follows: the refusal and the vanishing number.
    button->Level = 0;
    button->ClickDown();
    button->ClickUp();
    ASSERT_TRUE(h.runUntil([&] { return !button->CanNotChanging; }, 1)) << "a real-time wait";
    EXPECT_FLOAT_EQ(button->Numbers[0]->color.a, 1);
    // The 4.1 s run just outlasts the four seconds the number stays up. Since the time scale is
    // still 0 afterwards, neither wait can depend on scaled time.
    h.runFor(4.1, 0.1);
    EXPECT_FALSE(button->isAlpha);
    EXPECT_FLOAT_EQ(button->Numbers[0]->color.a, 0) << "shown four seconds, then gone";
    EXPECT_EQ(timeScale(), 0);
    engine::Text* label = h.findAny("Channel Label")->getComponent<engine::Text>();
    h.findAny("Channel Light")->getComponent<ChannelLight>()->changeCH();
    EXPECT_EQ(label->text(), "00");
    auto* screen = h.findAny("Screen")->getComponent<engine::Image>();
    // The jolt is applied inside changeCH, before a frame runs: the screen sits 37 units left of
    // and 42 below its rest position of (567, 72).
    EXPECT_EQ(screen->rectTransform().anchoredPosition, (engine::Vec2{530, 30})) << "the jolt";
    h.runFor(0.2);
    EXPECT_EQ(screen->rectTransform().anchoredPosition, (engine::Vec2{567, 72}))
        << "and back, time stopped or not";
}

TEST_F(Picker, TheDrawerOpensAndShuts) {
    ASSERT_TRUE(h.loadScene("Menu(TV)"));
    auto* drawer = h.findAny("Drawer")->getComponent<engine::Image>();
    // White gives the toggle a known start. A click changes only the alpha, 1 to 0 and back, and
    // does so within the call.
    drawer->color = engine::Color::white();
    power()->DrawerClick();
    EXPECT_EQ(drawer->color, (engine::Color{1, 1, 1, 0}));
    power()->DrawerClick();
    EXPECT_EQ(drawer->color, engine::Color::white());
}
