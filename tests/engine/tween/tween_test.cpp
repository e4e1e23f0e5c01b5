// Position shakes: offsets within the amount, fading out, ending exactly at rest, killed, replaced, orphaned.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/harness.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

// Runs shakes on a bare object placed at rest and measures how far its local position strays from
// there. The harness advances 0.02 seconds a frame, so durations turn into frame counts. A shake
// moves the object while its handle is active and returns it to the place where the shaking began,
// so a test that starts several shakes has to mind where the object stands before each one.
struct TweenTest : ::testing::Test {
    test::Harness h;
    GameObject* camera = nullptr;
    const Vec3 rest{2, 3, -10};

    TweenTest() {
        camera = h.engine().createObject("camera");
        camera->transform().setLocalPosition(rest);
    }
    Vec3 offset() const { return camera->transform().localPosition() - rest; }
};

}  // namespace

TEST_F(TweenTest, AShakeStaysWithinItsAmountAndEndsExactlyAtRest) {
    struct Case {
        Vec3 amount;
        bool fadeOut;
    };
    for (const Case c : {Case{{0.2f, 0.2f, 0.2f}, true}, Case{{0.5f, 0.1f, 0}, false}}) {
        SCOPED_TRACE(c.fadeOut);
        TweenHandle shake = Tween::shakePosition(*camera, c.amount, 0.25f, c.fadeOut);
        EXPECT_TRUE(shake.isActive());
        int moved = 0;
        float elapsed = 0, largestLateX = 0;
        while (shake.isActive()) {
            h.frame();
            elapsed += 0.02f;
            Vec3 d = offset();
            // The thirteenth frame ends the shake and its time must be counted before leaving. By
            // then the fading limit is negative, 1 - 0.26 / 0.25 = -0.04, so even a zero offset
            // would fail the checks below.
            if (!shake.isActive()) break;
            float allowed = c.fadeOut ? 1 - elapsed / 0.25f : 1;
            EXPECT_LE(std::fabs(d.x), c.amount.x * allowed + 1e-5f);
            EXPECT_LE(std::fabs(d.y), c.amount.y * allowed + 1e-5f);
            EXPECT_LE(std::fabs(d.z), c.amount.z * allowed + 1e-5f);
            moved += d != Vec3{};
            // From 0.2 seconds on the fade leaves at most 1 - 0.2 / 0.25 = 0.2 of the amount, or
            // 0.04 units in the fading case.
            if (elapsed > 0.2f) largestLateX = std::max(largestLateX, std::fabs(d.x));
            ASSERT_LT(elapsed, 1) << "the shake never ended";
        }
        EXPECT_GE(moved, 10);  // 12 frames, each a fresh offset
        EXPECT_NEAR(elapsed, 0.26f, 1e-4);
        EXPECT_EQ(camera->transform().localPosition(), rest);
        if (c.fadeOut) {
            EXPECT_LE(largestLateX, c.amount.x * 0.2f + 1e-5f);
        }
        h.frames(3);
        EXPECT_EQ(camera->transform().localPosition(), rest);
    }
}

TEST_F(TweenTest, KillingStopsWhereItIsOrJumpsToTheEnd) {
    TweenHandle first = Tween::shakePosition(*camera, {1, 1, 0}, 5);
    h.frames(3);
    first.kill();
    Vec3 left = camera->transform().localPosition();
    EXPECT_NE(left, rest);
    EXPECT_FALSE(first.isActive());
    h.frames(3);
    EXPECT_EQ(camera->transform().localPosition(), left);

    // The plain kill left the camera displaced. Without this reset the next shake would start from
    // there and return there.
    camera->transform().setLocalPosition(rest);
    TweenHandle second = Tween::shakePosition(*camera, {1, 1, 0}, 5);
    h.frames(3);
    second.kill(true);
    EXPECT_EQ(camera->transform().localPosition(), rest);

    Tween::shakePosition(*camera, {1, 1, 0}, 5);
    h.frames(2);
    EXPECT_EQ(Tween::kill(*camera, true), 1);
    EXPECT_EQ(camera->transform().localPosition(), rest);
    EXPECT_EQ(Tween::kill(*camera), 0);
}

// The second shake starts while the camera is displaced, so it must inherit the rest position of
// the shake it replaces instead of taking the current one.
TEST_F(TweenTest, ANewShakeTakesOverAndKeepsTheRestPosition) {
    TweenHandle first = Tween::shakePosition(*camera, {1, 1, 1}, 1);
    h.frames(5);
    ASSERT_NE(camera->transform().localPosition(), rest);
    TweenHandle second = Tween::shakePosition(*camera, {0.1f, 0.1f, 0}, 0.1f);
    EXPECT_FALSE(first.isActive());
    h.runUntil([&] { return !second.isActive(); }, 1);
    EXPECT_EQ(camera->transform().localPosition(), rest);
}

TEST_F(TweenTest, ShakesRunInGameTimeAndDropTheirDestroyedObjects) {
    TweenHandle shake = Tween::shakePosition(*camera, {1, 1, 0}, 0.1f);
    h.time().timeScale = 0;
    // Twenty frames would cover 0.4 seconds, four times the duration, if the pause did not hold
    // the shake.
    h.frames(20);
    EXPECT_TRUE(shake.isActive());  // paused with the game
    h.time().timeScale = 1;
    // Six frames make 0.12 seconds, just past the duration.
    h.frames(6);
    EXPECT_FALSE(shake.isActive());
    EXPECT_EQ(camera->transform().localPosition(), rest);

    TweenHandle orphan = Tween::shakePosition(*camera, {1, 1, 0}, 1);
    h.engine().destroy(camera);
    h.frames(2);
    EXPECT_FALSE(orphan.isActive());
    orphan.kill(true);  // nothing left to touch

    GameObject* still = h.engine().createObject("still");
    TweenHandle none = Tween::shakePosition(*still, {1, 1, 1}, 0);
    h.frame();
    EXPECT_FALSE(none.isActive());
    EXPECT_EQ(still->transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(TweenHandle().isActive());
}
