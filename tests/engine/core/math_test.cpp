// Stepping toward a target, the vector equality that waits rely on, and the clamp that tests its lower bound
// first.
#include <gtest/gtest.h>

#include "engine/core/math.h"

using namespace engine;

TEST(Math, MoveTowardsStepsAndLandsExactlyOnTheTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const Case cases[] = {
        {0, 1, 0.25f, 0.25f}, {1, 0, 0.25f, 0.75f},    {0.9f, 1, 0.25f, 1},
        {-3, -3, 0.1f, -3},   {2, 2.05f, 0.1f, 2.05f}, {5, 0, 0, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " toward " << c.target << " by " << c.maxDelta;

    // A loop stepping by a tenth ends on the target, with no rounding left over.
    float x = 0;
    int steps = 0;
    while (x != 1 && steps < 100) {
        x = moveTowards(x, 1, 0.1f);
        ++steps;
    }
    EXPECT_EQ(steps, 10);
}

TEST(Math, MoveTowardsOnVectorsKeepsTheDirection) {
    EXPECT_EQ(moveTowards(Vec3{0, 0, 10}, Vec3{3, 4, 10}, 1), (Vec3{0.6f, 0.8f, 10}));
    EXPECT_EQ(moveTowards(Vec3{1, 1, 0}, Vec3{1.05f, 1, 0}, 0.1f), (Vec3{1.05f, 1, 0}));
    EXPECT_EQ(moveTowards(Vec3{1, 1, 0}, Vec3{1, 1, 0}, 0), (Vec3{1, 1, 0}));
}

TEST(Math, NearlyEqualIsCloserThanATenThousandth) {
    EXPECT_TRUE(nearlyEqual(Vec3{1, 2, 3}, Vec3{1, 2, 3.000009f}));
    EXPECT_FALSE(nearlyEqual(Vec3{1, 2, 3}, Vec3{1, 2, 3.0001f}));
}

TEST(Math, ClampTestsTheLowerBoundFirstSoCrossedBoundsGiveARule) {
    struct Case {
        float value, lo, hi, expected;
    };
    const Case cases[] = {
        {0, -2, 2, 0},
        {3, -2, 2, 2},
        {-3, -2, 2, -2},
        // Bounds that cross (an obstacle wider than the lanes): below the lower bound gives it, else the
        // upper.
        {-3, 0.5f, -0.5f, 0.5f},
        {0.5f, 0.5f, -0.5f, -0.5f},
        {3, 0.5f, -0.5f, -0.5f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clamp(c.value, c.lo, c.hi), c.expected)
            << c.value << " in [" << c.lo << ", " << c.hi << "]";
}
