// The rules the guards share: facing codes and turns (the diagonal cases of teachers and monsters), the
// patrol's next stop, the hidden-in-dolls test.
#include <gtest/gtest.h>

#include <optional>

#include "game/exploration/stealth/guard.h"

using engine::Vec3;

TEST(GuardRules, FacingCodesOfWalksTeachersAndMonsters) {
    constexpr std::optional<int> keep = std::nullopt;
    struct Case {
        Vec3 goal;  // from (5.5, 5.5)
        int step;
        std::optional<int> teacher, monster;
    };
    const Case cases[] = {
        {{7.5f, 5.5f}, 1, 1, 1},        // right
        {{3.5f, 5.5f}, 3, 3, 3},        // left
        {{5.5f, 8.5f}, 2, 2, 2},        // up
        {{5.5f, 2.5f}, 0, 0, 0},        // down
        {{8.5f, 6.5f}, 1, 1, 1},        // mostly right
        {{5.0f, 2.5f}, 0, 0, 0},        // mostly down
        {{6.5f, 6.5f}, 0, keep, keep},  // up-right: both keep their facing
        {{4.5f, 4.5f}, 0, keep, keep},  // down-left: both keep it
        {{4.5f, 6.5f}, 0, keep, 2},     // up-left: a monster looks up
        {{6.5f, 4.5f}, 0, keep, 0},     // down-right: a monster looks down
        {{5.5f, 5.5f}, 0, keep, keep},  // underfoot: a walk faces down, a turn keeps the facing
    };
    const Vec3 from{5.5f, 5.5f, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "towards (" << c.goal.x << ", " << c.goal.y << ")");
        EXPECT_EQ(guard::stepFacing(from, c.goal), c.step);
        EXPECT_EQ(guard::teacherFacing(from, c.goal), c.teacher);
        EXPECT_EQ(guard::monsterFacing(from, c.goal), c.monster);
    }
}

TEST(GuardRules, TurningRoundAndTheLoopsNextStop) {
    const int opposite[][2] = {{0, 2}, {1, 3}, {2, 0}, {3, 1}};
    for (const auto& [code, other] : opposite) EXPECT_EQ(guard::opposite(code), other) << code;
    // Two waypoints and the home point (stop 2), then round again; a guard without waypoints stays home.
    const int loop[][3] = {{0, 2, 1}, {1, 2, 2}, {2, 2, 0}, {0, 0, 0}};
    for (const auto& [count, waypoints, next] : loop)
        EXPECT_EQ(guard::nextStop(count, waypoints), next) << count << " of " << waypoints;
}

TEST(GuardRules, APlayerIsHiddenOnlyResting1e5FromTheCentreOfADollCell) {
    struct Case {
        bool inDolls;
        Vec3 at;
        bool hidden;
    };
    const Case cases[] = {
        {true, {4.5f, 2.5f, 0}, true},       {true, {4.500008f, 2.5f, 0}, true},  // within 0.00001
        {true, {4.5f, 2.500013f, 0}, false},                                      // just beyond
        {true, {4.55f, 2.5f, 0}, false},                                          // walking in or out
        {false, {4.5f, 2.5f, 0}, false},  // resting, but not in a pile
    };
    for (const Case& c : cases)
        EXPECT_EQ(guard::hiddenInDolls(c.inDolls, c.at), c.hidden) << c.at.x << ", " << c.at.y;
}
