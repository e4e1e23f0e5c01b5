// The timing bars' random bag and layouts: the draws, the bag's wrap, layouts from scripted bags, and a
// property over many seeded layouts of every bar variant.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <tuple>

#include "game/battle/timingbar/bar_layout.h"
#include "game/foundation/util/random.h"

namespace {

// A bag whose entries from the read position on are the given values (the rest stay 0).
RandomBag scripted(std::initializer_list<int> values) {
    RandomBag bag;
    int i = 0;
    for (int v : values) bag.randomArray[i++] = v;
    return bag;
}

std::vector<int> playerBlocks(const BarLayout& layout) {
    std::vector<int> out;
    for (int i = 0; i < kBarBlocks; ++i)
        if (layout.player[i]) out.push_back(i);
    return out;
}

bool isPermutation(const RandomBag& bag) {
    std::array<int, 100> sorted = bag.randomArray;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 100; ++i)
        if (sorted[i] != i) return false;
    return true;
}

}  // namespace

TEST(RandomBag, DrawsTheRangeByTheBagValue) {
    struct Case {
        int min, max, value, expected;
    };
    const Case cases[] = {
        {5, 5, 73, 5},  // one value
        {4, 16, 0, 4},    {4, 16, 90, 16},  {4, 16, 91, 16},
        {4, 16, 99, 16},                     // step 7: the top values give max
        {9, 4, 50, 4},                       // min above max: max
        {5, 4, 50, 4},                       // min = max + 1, where the step's divisor would be 0
        {0, 19, 0, 0},    {0, 19, 99, 19},   // step 5
        {0, 199, 57, 57}, {0, 199, 99, 99},  // wider than the bag: step 1
        {-3, 3, 99, 3},   {-3, 3, 13, -3},  {-3, 3, 14, -2},  // step 14
    };
    for (const Case& c : cases) {
        RandomBag bag = scripted({c.value});
        EXPECT_EQ(bag.random_(c.min, c.max), c.expected) << c.min << ".." << c.max << " at " << c.value;
        EXPECT_EQ(bag.randomCount, 0) << "a draw does not move the bag";
    }
}

TEST(RandomBag, AdvancesWrapsBefore99AndReshuffles) {
    Random::generator().seed(11);
    RandomBag bag;
    bag.randomCount = 37;
    bag.Refill();
    EXPECT_TRUE(isPermutation(bag));
    EXPECT_EQ(bag.randomCount, 37) << "a refill keeps the read position";

    bag.randomCount = 97;
    const auto before = bag.randomArray;
    bag.Advance();
    EXPECT_EQ(bag.randomCount, 98);
    EXPECT_EQ(bag.randomArray, before) << "no shuffle before the wrap";
    bag.Advance();
    EXPECT_EQ(bag.randomCount, 0) << "entry 99 is never read";
    EXPECT_NE(bag.randomArray, before) << "the wrap shuffles the bag";
    EXPECT_TRUE(isPermutation(bag));
    for (int i = 0; i < 99; ++i) bag.Advance();
    EXPECT_EQ(bag.randomCount, 0) << "99 advances make one round";
}

TEST(BarLayout, FromScriptedBags) {
    struct Case {
        const char* what;
        std::vector<int> bag;
        LayoutParams params;
        LayoutRules rules;
        std::vector<int> player;
        int rejections;
    };
    const Case cases[] = {
        // Two areas of 3 and 2 from the left edge (branch value 3): the second is drawn at 4, which leaves
        // block 3 between them, so it stays there.
        {"from the left", {60, 10, 3}, {2, 2, 2, 3}, LayoutRules::mainBar(), {0, 1, 2, 4, 5}, 0},
        // One area of 4 from the right edge (branch value 97).
        {"from the right", {0, 97}, {1, 1, 4, 4}, LayoutRules::mainBar(), {16, 17, 18, 19}, 0},
        // Free placement of 2 and 2: the second area, drawn onto the first three times, is refused until the
        // bag
        // gives a place apart from it.
        {"free, refused three times",
         {50, 50, 40, 40, 41, 99},
         {2, 2, 2, 2},
         LayoutRules::mainBar(),
         {9, 10, 16, 17},
         3},
        // The second bar's free placement may start at block 0 (refused twice on the first area before).
        {"second bar from 0",
         {50, 50, 50, 50, 2},
         {2, 2, 3, 3},
         LayoutRules::secondBar(),
         {0, 1, 2, 10, 11, 12},
         2},
        // From the right edge with lengths 12 and 10 the second area has no room: every start is refused
        // (it would stick out of the row) until the call gives up.
        {"no room on the right",
         {99, 0, 97},
         {2, 2, 10, 12},
         LayoutRules::mainBar(),
         {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         99},
        // No area drawn at all.
        {"none", {50, 50}, {0, 0, 2, 4}, LayoutRules::mainBar(), {}, 0},
    };
    for (const Case& c : cases) {
        RandomBag bag;
        std::copy(c.bag.begin(), c.bag.end(), bag.randomArray.begin());
        const BarLayout layout = DrawLayout(bag, c.params, c.rules);
        EXPECT_EQ(playerBlocks(layout), c.player) << c.what;
        EXPECT_EQ(layout.rejections, c.rejections) << c.what;
    }
}

TEST(BarLayout, GivesUpAtThe99thRejectionKeepingWhatItPlaced) {
    // Two areas of 10 on free placement: the second can never lie apart from the first.
    RandomBag bag = scripted({0, 0, 50});
    const BarLayout layout = DrawLayout(bag, {2, 2, 10, 10}, LayoutRules::mainBar());
    EXPECT_EQ(layout.rejections, 99);
    ASSERT_EQ(layout.areaCount, 1);
    EXPECT_EQ(layout.areas[0].start, 6);
    EXPECT_EQ(layout.areas[0].length, 10);
}

namespace {

// What is wrong with a layout drawn with these values, or nothing.
std::string faultOf(const BarLayout& layout, const LayoutParams& p, bool neverTouch) {
    if (layout.rejections > 99) return "more than 99 rejections";
    std::array<int, kBarBlocks> owner;
    owner.fill(-1);
    for (int k = 0; k < layout.areaCount; ++k) {
        const PlayerArea& a = layout.areas[k];
        if (a.start < 0 || a.start + a.length > kBarBlocks) return "an area outside the row";
        if (a.length < p.playerPartMinCount) return "an area shorter than the shortest";
        for (int i = a.start; i < a.start + a.length; ++i) {
            if (owner[i] >= 0) return "areas overlap at block " + std::to_string(i);
            owner[i] = k;
        }
    }
    for (int i = 0; i < kBarBlocks; ++i) {
        if (layout.player[i] != (owner[i] >= 0)) return "block " + std::to_string(i) + " is not its areas'";
        if (neverTouch && i > 0 && owner[i] >= 0 && owner[i - 1] >= 0 && owner[i] != owner[i - 1])
            return "areas touch at block " + std::to_string(i);
    }
    return {};
}

}  // namespace

// Many seeded layouts of every variant and length setting (the demo's, the ring's, the developer's 10
// blocks, and two that seldom fit): inside the row, apart (or, where the variant lets areas touch, at least
// not overlapping), within the bag's 99 tries, and the blocks exactly the areas.
TEST(BarLayout, SeededLayoutsStayInsideTheRowAndApart) {
    struct Variant {
        const char* name;
        LayoutRules rules;
        bool neverTouch;
    };
    const Variant variants[] = {{"main bar", LayoutRules::mainBar(), true},
                                {"second bar", LayoutRules::secondBar(), false},
                                {"ring", LayoutRules::ring(), false}};
    const LayoutParams settings[] = {
        {1, 3, 2, 4}, {1, 2, 2, 3}, {1, 3, 10, 10}, {1, 5, 1, 14}, {3, 6, 5, 19}};
    for (const Variant& v : variants) {
        for (const LayoutParams& p : settings) {
            Random::generator().seed(2024);
            RandomBag bag;
            bag.Refill();
            for (int n = 0; n < 100000; ++n) {
                const std::string fault = faultOf(DrawLayout(bag, p, v.rules), p, v.neverTouch);
                ASSERT_EQ(fault, "") << v.name << ", areas " << p.playerMinPart << ".." << p.playerMaxPart
                                     << " of " << p.playerPartMinCount << ".." << p.playerPartMaxCount
                                     << ", layout " << n;
            }
        }
    }
}
