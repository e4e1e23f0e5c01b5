// The jitter, the decaying shakes under stepped time, the one-after-the-other activation and the position
// tracking.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/util/delayed_activate.h"
#include "game/foundation/util/shaking_effect.h"
#include "game/foundation/util/shaking_effector.h"
#include "game/foundation/util/transform_tracking.h"

using engine::GameObject;
using engine::Vec3;

namespace {

struct MotionTest : ::testing::Test {
    engine::test::Harness h;

    // An object whose components are set up before it wakes.
    template <class T>
    T* make(const char* name, Vec3 position = {}, GameObject** out = nullptr) {
        GameObject* o = h.engine().createObject(name);
        o->transform().setPosition(position);
        // The component is what callers get back; the object itself is passed out only to tests
        // that go on to move or inspect it.
        if (out) *out = o;
        return o->addComponent<T>();
    }
};

}  // namespace

TEST_F(MotionTest, InterfaceJitterShrinksOnNotchScreens) {
    struct Case {
        int width, height;
        float bound;
    };
    // The effect starts with strength 2 on both screens. On 2436 x 1125 it is cut to 0.02, a
    // hundredth, while on 1920 x 1080 it stays at 2.
    for (const Case c : {Case{2436, 1125, 0.02f}, Case{1920, 1080, 2.0f}}) {
        engine::Screen::setResolution(c.width, c.height, false);
        // The canvas system keeps a size of its own, so it is told along with the screen;
        // otherwise the two could disagree about the layout.
        engine::CanvasSystem::current()->setScreenSize(c.width, c.height);
        GameObject* canvas = h.engine().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        GameObject* label = h.engine().createObject("Trembling", &canvas->transform());
        engine::RectTransform::of(*label).anchoredPosition = {40, -20};
        // The resting place is measured before the effect is added, so no jitter is in it yet.
        const engine::Vec2 rest = engine::RectTransform::of(*label).screenPosition();
        auto* effect = label->addComponent<ShakingEffect>();
        effect->forUI = true;
        effect->strength = 2;

        float largest = 0;
        for (int i = 0; i < 60; ++i) {
            h.frame();
            const engine::Vec2 p = engine::RectTransform::of(*label).screenPosition();
            largest = std::max({largest, std::abs(p.x - rest.x), std::abs(p.y - rest.y)});
        }
        EXPECT_FLOAT_EQ(effect->strength, c.bound) << c.width << "x" << c.height;
        // The largest offset on either axis over 60 frames must stay within the strength, and the
        // next check wants more than a quarter of it, so an effect that does nothing fails too.
        EXPECT_LE(largest, c.bound + 1e-4f) << c.width << "x" << c.height;
        EXPECT_GT(largest, c.bound / 4) << "it does jitter";
        h.engine().destroyImmediate(canvas);
    }
}

TEST_F(MotionTest, WorldJitterFlattensZTurnsAndStopsWhereItIsWhenDisabled) {
    engine::Screen::setResolution(2436, 1125, false);  // not an interface element: no shrinking
    GameObject* o = nullptr;
    auto* effect = make<ShakingEffect>("Hands", {1, 2, 3}, &o);
    effect->strength = 0.5f;
    effect->shakeRotation = true;
    o->transform().setRotation(30);
    bool turned = false;
    for (int i = 0; i < 30; ++i) {
        h.frame();
        const Vec3 p = o->transform().position();
        EXPECT_LE(std::abs(p.x - 1), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(p.y - 2), 0.5f + 1e-5f);
        // The object began at z 3, but the jitter places it at z 0 while it runs.
        EXPECT_EQ(p.z, 0);
        EXPECT_LE(std::abs(o->transform().rotation() - 30), 5 + 1e-3f);
        // Collected over all 30 frames, since a single frame may happen to draw an angle close to
        // rest.
        turned |= std::abs(o->transform().rotation() - 30) > 0.5f;
    }
    EXPECT_FLOAT_EQ(effect->strength, 0.5f);
    EXPECT_TRUE(turned);

    effect->setEnabled(false);
    const Vec3 left = o->transform().position();
    h.frames(5);
    // Disabling does not put the object back: it stays at its last jittered position until
    // SetToOriPosAndRot is called, which also brings back the z of 3 that the jitter had
    // flattened.
    EXPECT_EQ(o->transform().position(), left);
    effect->SetToOriPosAndRot();
    EXPECT_EQ(o->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(o->transform().rotation(), 30);
}

TEST_F(MotionTest, PositionShakeDecaysPerPhysicsStepAndEndsOnTheRestPose) {
    GameObject* o = nullptr;
    auto* shaker = make<ShakingEffector>("Camera", {1, 2, -10}, &o);
    h.frame();  // starts: the rest pose is taken
    const double start = h.engine().gameTimeNow();
    shaker->ShakePosition({0.2f, 0.2f, 0}, 0.25f);
    shaker->ShakeRotation({0, 0, 4}, 0.25f);
    float largest = 0;
    std::vector<float> bounds;
    while (h.time().time - start < 0.25 - 1e-9) {
        h.frame();
        // The share of the shake that is left, falling evenly from 1 to 0. At 0.1 s it is 1 - 0.1
        // / 0.25 = 0.6, so the offset may be at most 0.2 * 0.6 = 0.12. It is worked out from the
        // time of the last physics step, because the pose changes there and not on each frame.
        const float k = 1 - static_cast<float>(h.time().physicsTime - start) / 0.25f;
        const Vec3 p = o->transform().position();
        // Once nothing is left the bounds would be zero or negative; the rest pose is checked
        // after the loop instead.
        if (k <= 0) break;
        EXPECT_LE(std::abs(p.x - 1), 0.2f * k + 1e-5f) << "k " << k;
        EXPECT_LE(std::abs(p.y - 2), 0.2f * k + 1e-5f) << "k " << k;
        EXPECT_FLOAT_EQ(p.z, -10);
        EXPECT_LE(std::abs(o->transform().rotation()), 4 * k + 1e-4f);
        largest = std::max(largest, std::abs(p.x - 1));
        bounds.push_back(k);
    }
    // Guards against a loop that stopped early, where every check inside it would pass for lack of
    // samples.
    ASSERT_GE(bounds.size(), 10u);
    EXPECT_LE(bounds.front(), 1);
    EXPECT_GT(largest, 0.01f) << "it does shake";
    h.frames(3);
    EXPECT_EQ(o->transform().position(), (Vec3{1, 2, -10}));
    EXPECT_EQ(o->transform().rotation(), 0);
}

TEST_F(MotionTest, ResettingTheRestPoseTakesThePresentPlace) {
    GameObject* o = nullptr;
    auto* shaker = make<ShakingEffector>("Camera", {0, 0, 0}, &o);
    h.frame();
    shaker->ShakePosition({1, 1, 0}, 0.3f);
    h.frames(3);
    const Vec3 moved = o->transform().position();
    ASSERT_NE(moved, (Vec3{0, 0, 0}));
    // The third argument makes the present, already displaced position the new rest position. The
    // first shake is still running at this point, with a duration of 0.3 s, and has to finish
    // there too and not at the origin.
    shaker->ShakePosition({0.1f, 0.1f, 0}, 0.1f, true);
    // Longer than both shakes, so neither can still be moving the object.
    h.runFor(0.5);
    EXPECT_EQ(o->transform().position(), moved) << "both shakes end on the new rest position";

    // A shake of no duration only puts the object back.
    o->transform().setPosition({9, 9, 0});
    shaker->ShakePosition({1, 1, 1}, 0);
    // No frame runs between the call and this check, so the return to the rest position happens
    // inside the call.
    EXPECT_EQ(o->transform().position(), moved);
}

TEST_F(MotionTest, StopAllShakingEndsEveryShakeOnTheRestPose) {
    GameObject* o = nullptr;
    auto* shaker = make<ShakingEffector>("Camera", {3, 0, 0}, &o);
    // Set before the first frame, since that is when the rest pose is taken; the shakes must then
    // end on 10 degrees and not on 0.
    o->transform().setRotation(10);
    h.frame();
    shaker->ShakePosition({1, 1, 0}, 2);
    shaker->ShakeRotation({0, 0, 20}, 2);
    h.frames(5);
    shaker->StopAllShaking();
    // Checked at once, without a frame in between. The frames that follow show that neither of the
    // two-second shakes picks up again.
    EXPECT_EQ(o->transform().position(), (Vec3{3, 0, 0}));
    EXPECT_FLOAT_EQ(o->transform().rotation(), 10);
    h.frames(5);
    EXPECT_EQ(o->transform().position(), (Vec3{3, 0, 0})) << "no shake runs on";
    EXPECT_FLOAT_EQ(o->transform().rotation(), 10);
}

TEST_F(MotionTest, DelayedActivateSwitchesOnOneObjectPerInterval) {
    std::vector<GameObject*> sections;
    auto* opener = make<DelayedActivate>("Opener");
    opener->sectionsDelayedTime = 0.5f;
    for (const char* name : {"A", "B", "C"}) {
        GameObject* s = h.engine().createObject(name);
        s->setActive(false);
        sections.push_back(s);
        opener->sectionsOpeningObjects.emplace_back(s);
    }
    h.frame();  // starts
    const double start = h.time().time;
    // -1 stands for "not switched on yet", so only the first frame that finds an object active is
    // recorded. One that never comes on keeps -1 and fails the check at the end.
    std::vector<double> cameOn(3, -1);
    for (int i = 0; i < 100; ++i) {
        h.frame();
        for (int k = 0; k < 3; ++k)
            if (cameOn[k] < 0 && sections[k]->activeSelf()) cameOn[k] = h.time().time - start;
    }
    // The waits add up: the objects are due at 0.5, 1.0 and 1.5 s. The tolerance is there because
    // a switch is only seen on the frame that follows it.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(cameOn[k], 0.5 * (k + 1), 0.021) << "object " << k;
}

TEST_F(MotionTest, DelayedActivateWaitsOnGameTime) {
    auto* opener = make<DelayedActivate>("Opener");
    opener->sectionsDelayedTime = 0.5f;
    GameObject* s = h.engine().createObject("A");
    s->setActive(false);
    opener->sectionsOpeningObjects.emplace_back(s);
    // With a time scale of 0 game time stands still, so the 2 s run below, four times the delay,
    // must not switch anything on.
    h.time().timeScale = 0;
    h.runFor(2);
    EXPECT_FALSE(s->activeSelf());
    h.time().timeScale = 1;
    // 0.6 s is enough only if the wait resumes or starts over once time runs again.
    h.runFor(0.6);
    EXPECT_TRUE(s->activeSelf());
}

TEST_F(MotionTest, TrackingFollowsThePositionOnlyWhileSet) {
    GameObject* target = h.engine().createObject("Target");
    GameObject* o = nullptr;
    auto* tracking = make<TransformTracking>("Particle", {0, 0, 0}, &o);
    tracking->trackingTransform = target;
    // The follower gets a rotation and scale unlike the target's, so the checks below show that
    // position is the only thing copied, z included.
    o->transform().setRotation(45);
    o->transform().setLocalScale({2, 2, 1});
    target->transform().setPosition({4, -1, 2});
    target->transform().setRotation(90);
    h.frames(2);  // the first physics step comes before the component's start
    EXPECT_EQ(o->transform().position(), (Vec3{4, -1, 2}));
    EXPECT_FLOAT_EQ(o->transform().rotation(), 45);
    EXPECT_EQ(o->transform().localScale(), (Vec3{2, 2, 1}));

    tracking->tracking = false;
    target->transform().setPosition({0, 7, 0});
    // With the flag off the target's move to (0, 7, 0) is ignored, and the follower keeps the last
    // position it took.
    h.frames(3);
    EXPECT_EQ(o->transform().position(), (Vec3{4, -1, 2}));
}

TEST_F(MotionTest, TrackingAfterTheFrameFollowsBetweenPhysicsSteps) {
    GameObject* target = h.engine().createObject("Target");
    for (bool late : {false, true}) {
        GameObject* o = nullptr;
        auto* tracking = make<TransformTracking>("Particle", {0, 0, 0}, &o);
        tracking->trackingTransform = target;
        tracking->trackingInLateUpdate = late;
        h.frame();
        // In the second round the target still stands at 6 from the first, and the follower can
        // reach that during the full frame above. The move to 5 therefore shows whether the short
        // frame itself was followed.
        target->transform().setPosition({late ? 5.0f : 6.0f, 0, 0});
        h.frame(0.005);  // too short for a physics step
        // Without the late update the follower moves on physics steps alone, so it is still at 0
        // here; with it, the new position is taken in the same frame.
        EXPECT_EQ(o->transform().position().x, late ? 5.0f : 0.0f) << "late " << late;
        h.engine().destroyImmediate(o);
    }
}
