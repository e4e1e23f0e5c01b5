// The rope scene "SpiderDie" played headless: which keys cut the rope on the desktop, how near the pointer
// must come to take hold of the body, a swipe that ends the dragging, and where the fall leads.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rope.h"
#include "engine/render/camera.h"
#include "game/chapter1/spider/mouse_click.h"
#include "game/foundation/boot/fade.h"
#include "tests/game/chapter1/spider/scene_run.h"

namespace {

using engine::InputInjector;
using engine::KeyCode;

// Opens the rope scene, finds its MouseClick script and turns world points into pointer positions,
// so that the tests can play it through injected keys and mouse input. Each test calls openRope
// first, sets the desktop flag afterwards if it needs one, steps the harness and then compares the
// script's flags with the rope and the body. Cuts are counted by a listener on the rope itself,
// apart from what the script reports.
struct RopeScene : scene_run::Run {
    MouseClick* script = nullptr;
    engine::Rope* rope = nullptr;
    int cuts = 0;

    void openRope(bool checkpoint = false) {
        ASSERT_TRUE(open("SpiderDie", [&] { DataManager::playData.SpiderSetPoint = checkpoint; }));
        script = h.engine().findObjectOfType<MouseClick>();
        ASSERT_TRUE(script && script->tackRope && script->Display && script->ropeCutterTrail);
        rope = script->tackRope.get();
        // The listener keeps a pointer to this RopeScene, so the object must stay at its address
        // while the rope can still be cut.
        rope->addCutListener([this](engine::Rope&, int) { ++cuts; });
        h.frames(2);  // the rope is built
    }
    // The injector takes screen positions, so the point is converted with the camera as it stands
    // now; the scene must be open, and a moving target needs a new call.
    void pointerAt(engine::Vec2 world) {
        const engine::Vec3 screen = engine::Camera::main()->worldToScreenPoint({world.x, world.y, 0});
        InputInjector::mouseMove({screen.x, screen.y});
    }
    engine::Vec3 body() const { return script->Display->transform().position(); }
};

class RopeSceneTest : public ::testing::Test, protected RopeScene {};

struct KeyCase {
    const char* name;
    bool desktop;
    KeyCode key;
    bool mouseHeld;
    bool cuts;
};

class RopeKeyTest : public ::testing::TestWithParam<KeyCase>, protected RopeScene {};

TEST_P(RopeKeyTest, OnlyAPlainKeyOnTheDesktopCutsTheRope) {
    const KeyCase& c = GetParam();
    openRope();
    DataManager::playData.IsPc = c.desktop;
    pointerAt({3, -3});  // away from the body and the rope
    // The button goes down a frame before the key is tapped, so the script already sees it held
    // when the key arrives.
    if (c.mouseHeld) InputInjector::mouseDown(0);
    h.frame();
    InputInjector::tapKey(c.key);
    h.runFor(0.3);
    if (c.mouseHeld) InputInjector::mouseUp(0);
    EXPECT_EQ(script->Trigger, c.cuts);
    EXPECT_EQ(rope->isCut(script->node_Pc), c.cuts);
    EXPECT_EQ(script->SciprtEnd, c.cuts);
    EXPECT_EQ(cuts, c.cuts ? 1 : 0);
}

// The Space row is the one that cuts; every other row differs from it in a single input, so a
// failure points at the key, the mouse or the desktop flag.
INSTANTIATE_TEST_SUITE_P(Keys, RopeKeyTest,
                         ::testing::Values(KeyCase{"Space", true, KeyCode::Space, false, true},
                                           KeyCase{"Escape", true, KeyCode::Escape, false, false},
                                           KeyCase{"Q", true, KeyCode::Q, false, false},
                                           KeyCase{"MouseHeld", true, KeyCode::Space, true, false},
                                           KeyCase{"NotDesktop", false, KeyCode::Space, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RopeSceneTest, AfterARefusedKeyALaterKeyCutsOnceOnly) {
    openRope();
    DataManager::playData.IsPc = true;
    // A refused key must not use up the one cut: Escape leaves the count at 0, Return raises it to
    // 1, and Space finds the rope already cut.
    InputInjector::tapKey(KeyCode::Escape);
    h.runFor(0.3);
    EXPECT_EQ(cuts, 0);
    InputInjector::tapKey(KeyCode::Return);
    h.runFor(0.3);
    InputInjector::tapKey(KeyCode::Space);
    h.runFor(0.3);
    EXPECT_EQ(cuts, 1);
    EXPECT_TRUE(rope->isCut(script->node_Pc));
}

TEST_F(RopeSceneTest, ThePointerTakesHoldOfTheBodyOnlyWithinReachAndHoldsItJustAboveItself) {
    openRope();
    h.runFor(1);  // the body hangs still
    // The two distances lie on either side of the 0.8 reach. The miss comes first, while the body
    // still hangs undisturbed, and the start is read anew each round because dragging moves it.
    for (float away : {0.82f, 0.78f}) {
        const engine::Vec3 start = body();
        const engine::Vec2 pointer{start.x + away, start.y};
        pointerAt(pointer);
        InputInjector::mouseDown(0);
        h.frame();
        // A held body jumps to 0.2 above the pointer within one frame; one that is not held stays
        // about 0.82 to the pointer's left, so the two outcomes cannot be confused.
        const bool held = engine::nearlyEqual(body().xy(), pointer + engine::Vec2{0, 0.2f});
        EXPECT_EQ(held, away < 0.8f) << away;
        InputInjector::mouseUp(0);
        h.runFor(1);
    }
    EXPECT_EQ(cuts, 0);
}

TEST_F(RopeSceneTest, ASwipeAcrossTheRopeCutsItAndEndsTheDragging) {
    openRope();
    DataManager::playData.IsPc = false;
    h.runFor(0.5);
    pointerAt({-1.5f, 1});
    InputInjector::mouseDown(0);
    h.frame();
    // A frame runs after every 0.3 of travel, so the script sees the swipe as a row of short moves
    // and not as one jump.
    for (float x = -1.2f; x <= 1.5f; x += 0.3f) {
        pointerAt({x, 1});
        h.frame();
    }
    InputInjector::mouseUp(0);
    h.frame();
    EXPECT_EQ(cuts, 1);
    EXPECT_TRUE(script->SciprtEnd);
    // A press on the falling body no longer holds it.
    pointerAt(body().xy());
    // The pointer is right on the body, well within reach, so it is the ended dragging that keeps
    // this press from taking hold.
    InputInjector::mouseDown(0);
    h.frames(5);
    EXPECT_EQ(script->Display->getComponent<engine::Rigidbody2D>()->linearDrag, 1);
    EXPECT_LT(body().y, -1.2f) << "it falls";
    InputInjector::mouseUp(0);
}

TEST(RopeSceneFall, LeadsBackToTheChaseWithItsCheckpointElseToTheCorridor) {
    for (bool checkpoint : {false, true}) {
        SCOPED_TRACE(checkpoint);
        RopeScene run;
        run.openRope(checkpoint);
        DataManager::playData.IsPc = true;
        run.h.runFor(2.1);  // past the fade-in
        InputInjector::tapKey(KeyCode::Space);
        const std::string next = checkpoint ? "1-5(Spider)" : "1-4Corridor";
        // Waits for any change of scene, not for the expected one, so a wrong destination is
        // reported by name instead of as a timeout.
        ASSERT_TRUE(run.h.runUntil([&] { return run.sceneName() != "SpiderDie"; }, 5));
        EXPECT_EQ(run.sceneName(), next);
    }
}

TEST_F(RopeSceneTest, AFallDuringTheFadeInStillFadesOutBeforeTheSceneChanges) {
    openRope();
    DataManager::playData.IsPc = true;
    InputInjector::tapKey(KeyCode::Space);  // at once: the body is 7 below the camera within the fade-in
    ASSERT_TRUE(h.runUntil([&] { return script->restart; }, 2));
    const engine::Handle<Fade> fade = Fade::instance();
    // Confirms that the restart really overlaps the fade-in; without that overlap the timing below
    // would prove nothing about the two fades running in turn.
    ASSERT_TRUE(fade && fade->fading()) << "the scene's fade-in still runs";
    const double restartedAt = h.time().time;
    ASSERT_TRUE(h.runUntil([&] { return sceneName() != "SpiderDie"; }, 5));
    EXPECT_GE(h.time().time - restartedAt, 1.0) << "the fade-out ran in full after the fade-in";
    EXPECT_EQ(sceneName(), "1-4Corridor");
}

}  // namespace
