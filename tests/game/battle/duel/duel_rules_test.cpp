// The duels' rules on their own: the kinds, the lion's patterns over seeded draws, the defence window and
// the cooldown fill, the debate's opinion bags, the beams' drift, the volleys by the rival's health and a
// light ball's flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/battle/duel/boss_battle_fighters.h"
#include "game/battle/duel/boss_battle_manager.h"
#include "game/battle/duel/health_icons.h"
#include "game/battle/duel/monster_battle.h"
#include "game/battle/duel/player_battle.h"
#include "game/foundation/util/random.h"

TEST(DuelRules, EachMonsterKindHasItsHealthPausesAndHeight) {
    struct Case {
        MonsterRaceType kind;
        float hp, startCold, normalCold, bodyY;
    };
    const Case cases[] = {
        {MonsterRaceType::CrowMan, 4, 0.7f, 3.2f, 0},
        {MonsterRaceType::MoonMoon, 4, 0.25f, 2.3f, -0.21f},
        {MonsterRaceType::Lion, 10, 0.1f, 1, -0.21f},
    };
    for (const Case& c : cases) {
        // The result may be empty, so it is asserted before the fields are read through it.
        const auto kind = MonsterKind(c.kind);
        ASSERT_TRUE(kind) << MonsterRaceTypeName(c.kind);
        EXPECT_EQ(kind->HP, c.hp);
        EXPECT_EQ(kind->StartCold, c.startCold);
        EXPECT_EQ(kind->NormalCold, c.normalCold);
        EXPECT_EQ(kind->bodyY, c.bodyY);
    }
    EXPECT_FALSE(MonsterKind(MonsterRaceType::Gao)) << "the debate is no monster duel";
    // A number cast to the type without an entry in the table must give an empty result, not some
    // default kind.
    EXPECT_FALSE(MonsterKind(static_cast<MonsterRaceType>(4)));
}

TEST(DuelRules, TheLionNeverRepeatsTheGoatInItsFirstStage) {
    // The fixed seed makes the draws the same on each run, so a failure at a given draw can be
    // repeated.
    Random::generator().seed(11);
    LionPatternMemory memory;
    int previous = -1;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // A health of 6 lies above the threshold of 5, which holds the lion in its first stage for
        // all 2000 draws. The memory is carried from draw to draw, since the rule against repeats
        // depends on it.
        const LionPatternChoice choice = ChooseLionPattern(memory, 6);
        ASSERT_TRUE(choice.lionAttack == 0 || choice.lionAttack == 1) << i;
        EXPECT_EQ(choice.roar, choice.lionAttack == 0);
        EXPECT_FALSE(choice.enterStage2);
        EXPECT_TRUE(choice.normalCold >= 1 && choice.normalCold <= 2) << choice.normalCold;
        // previous starts at -1, so the goat is allowed as the very first draw. Roars (0) may
        // follow each other; only 1 after 1 is refused.
        EXPECT_FALSE(previous == 1 && choice.lionAttack == 1) << "the goat twice in a row at draw " << i;
        previous = choice.lionAttack;
        seen.insert(choice.lionAttack);
    }
    // Guards against a chooser that would keep the no-repeat rule by never drawing the goat at
    // all.
    EXPECT_EQ(seen.size(), 2u);
}

TEST(DuelRules, TheLionEntersItsSecondStageAtFiveWithTheFireAndThenNeverRoarsThreeTimesRunning) {
    Random::generator().seed(5);
    LionPatternMemory memory;
    EXPECT_FALSE(ChooseLionPattern(memory, 5.5f).enterStage2);
    // The threshold includes 5 itself: 5.5 just above stays in the first stage, 5 enters the
    // second. This must come before the loop below, which expects the entry to be over and done
    // with.
    const LionPatternChoice entry = ChooseLionPattern(memory, 5);
    EXPECT_TRUE(entry.enterStage2);
    EXPECT_EQ(entry.lionAttack, 2) << "the snake's fire opens the second stage";
    EXPECT_EQ(entry.normalCold, 0);
    EXPECT_TRUE(memory.FireTrigger);

    // Holds the memory's RoundCache and not the attack, because a roar round can give attack 0 or
    // 3 and the attack alone would not show that it was a roar.
    std::vector<int> rounds;
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        const LionPatternChoice choice = ChooseLionPattern(memory, 3);
        ASSERT_FALSE(choice.enterStage2);
        EXPECT_TRUE(choice.normalCold >= 0.5f && choice.normalCold <= 1.5f) << choice.normalCold;
        // The counter is read after the draw, so it must have been reset by the time it would
        // reach 2.
        EXPECT_LT(memory.normalCount, 2);
        EXPECT_EQ(choice.roar, memory.RoundCache == 0);
        if (memory.RoundCache == 0) {
            EXPECT_TRUE(choice.lionAttack == 0 || choice.lionAttack == 3) << "a roar leads to a blow or two";
        } else {
            // Outside a roar round the attack is the cached round itself, 1 or 2.
            EXPECT_EQ(choice.lionAttack, memory.RoundCache);
        }
        rounds.push_back(memory.RoundCache);
        seen.insert(choice.lionAttack);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    // Starts at 2 so that both earlier rounds exist. Two roars running are allowed, the third is
    // not.
    for (size_t i = 2; i < rounds.size(); ++i)
        EXPECT_FALSE(rounds[i] == 0 && rounds[i - 1] == 0 && rounds[i - 2] == 0)
            << "three roars from draw " << i;
}

TEST(DuelRules, TheDefenceWindowShortensByTwoFramesPerWonDuelWithinTwentyToThirty) {
    struct Case {
        float scene;
        std::vector<float> afterEachWin;
    };
    // Two is taken off first and the result is then held within 20 to 30. From 40 this gives 38,
    // cut to 30, then 28; from 15 it gives 13, raised to 20, where it stays.
    const Case cases[] = {
        {30, {28, 26, 24, 22, 20, 20}},
        {24, {22, 20, 20}},
        {15, {20, 20}},
        {40, {30, 28}},
    };
    for (const Case& c : cases) {
        float window = c.scene;
        for (float expected : c.afterEachWin) {
            // Each result is fed back in as the next window, the way successive wins would shorten
            // it.
            window = NextDefenseWindow(window);
            EXPECT_EQ(window, expected) << "from " << c.scene;
        }
    }
}

TEST(DuelRules, TheCooldownFillShowsTheShareStillToRun) {
    struct Case {
        double end, now;
        float cold, fill;
    };
    // The fill is the time left over the whole cooldown, held within 0 to 1: (10 - 9.7) / 0.6 =
    // 0.5, while (10 - 9) / 0.6 = 1.67 is cut to 1. An end already passed gives 0, and so does a
    // cooldown of 0, which must not be divided by.
    const Case cases[] = {
        {10, 9.7, 0.6f, 0.5f}, {10, 10, 0.6f, 0}, {10, 12, 0.6f, 0}, {10, 9, 0.6f, 1}, {10, 9.7, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CooldownFill(c.end, c.now, c.cold), c.fill, 1e-5) << c.now << " of " << c.end;
}

TEST(DuelRules, OpinionBagsRepeatNothingUntilEveryOpinionIsUsed) {
    Random::generator().seed(3);
    struct Case {
        int count;
    };
    for (const Case c : {Case{8}, Case{7}}) {
        std::vector<int> used;
        std::vector<int> drawn;
        // The used list is changed by each draw, so these calls share one bag and together empty
        // it.
        for (int i = 0; i < c.count; ++i) drawn.push_back(DrawOpinion(used, c.count));
        // A sorted copy is compared with 1 to count, which proves in one step that nothing is
        // missing, repeated or out of range, whatever the order drawn.
        std::vector<int> sorted = drawn;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> all(c.count);
        for (int i = 0; i < c.count; ++i) all[i] = i + 1;
        EXPECT_EQ(sorted, all) << "one of each in the first " << c.count;
        const int next = DrawOpinion(used, c.count);
        // The bag then holds the new draw alone, so the full list was cleared before the draw was
        // added. The new opinion may be any of them.
        EXPECT_EQ(used, std::vector<int>{next}) << "draw " << c.count + 1 << " starts the bag afresh";
        EXPECT_TRUE(next >= 1 && next <= c.count);
    }
}

TEST(DuelRules, TheBeamsDriftBackAndEndTheRoundOnlyBeyondTheirEnds) {
    // At a speed of 5 a step of 0.02 s takes 0.004 off the point. After 4 s of live beams it takes
    // 0.0044, a tenth more.
    EXPECT_NEAR(BeamDrift(0.5f, 0.02f, 5, 0), 0.496f, 1e-6);
    EXPECT_NEAR(BeamDrift(0.5f, 0.02f, 5, 3), 0.496f, 1e-6) << "no extra pull until 3 s have passed";
    EXPECT_NEAR(BeamDrift(0.5f, 0.02f, 5, 4), 0.4956f, 1e-6);
    EXPECT_EQ(BeamDrift(0.003f, 0.02f, 5, 0), 0) << "the point stays within 0 to 1";

    // Without presses the point falls from 0.5 below 0.05 in 2.26 s (113 steps at a drift speed of 5).
    float point = 0.5f, live = 0;
    // The point has 0.45 to fall at 0.004 a step, which is 112.5 steps and so 113 whole ones. The
    // round is over at 2.26 s, before the extra pull of the fourth second could shorten the count.
    int steps = 0;
    while (!BeamRoundOver(point)) {
        point = BeamDrift(point, 0.02f, 5, live);
        live += 0.02f;
        ++steps;
    }
    EXPECT_EQ(steps, 113);
    EXPECT_LT(point, 0.05f);

    struct Case {
        float point;
        bool over, won;
    };
    // Both ends are exclusive: 0.95 and 0.05 themselves keep the round going. Winning is a
    // separate question with its own mark, which 0.3 meets and 0.29 misses, so a point can count
    // as won while the round is not over.
    const Case cases[] = {{0.95f, false, true},  {0.951f, true, true}, {0.05f, false, false},
                          {0.049f, true, false}, {0.3f, false, true},  {0.29f, false, false},
                          {0.5f, false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(BeamRoundOver(c.point), c.over) << c.point;
        EXPECT_EQ(BeamRoundWon(c.point), c.won) << c.point;
    }
}

TEST(DuelRules, TheRivalsVolleyFollowsItsHealth) {
    Random::generator().seed(9);
    struct Case {
        float hp;
        bool ultimateBefore;
        std::set<int> types;
        bool ultimateAfter;
    };
    // Once the ultimate volley has been used, type 0 joins the draw at a health of 3 and is the
    // only one left at 2. At 7 it cannot come up.
    const Case cases[] = {
        {7, false, {1, 2, 3, 4, 5}, false},
        {3, true, {0, 1, 2, 3, 4, 5}, true},
        {2, true, {0}, true},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            // Set afresh for each draw because the call takes the flag by reference and may change
            // it.
            bool ultimate = c.ultimateBefore;
            seen.insert(ChooseVolley(c.hp, ultimate));
            EXPECT_EQ(ultimate, c.ultimateAfter);
        }
        EXPECT_EQ(seen, c.types) << "at " << c.hp;
    }
    bool ultimate = false;
    // With the flag still unset, a health of 6 forces type 0 and sets the flag, so this opening
    // volley is not forced a second time.
    EXPECT_EQ(ChooseVolley(6, ultimate), 0) << "at 6 the ultimate volley comes first";
    EXPECT_TRUE(ultimate);
}

TEST(DuelRules, ALightBallFliesThroughAnUnshieldedPlayerAndIntoTheShieldBoxWhenTheShieldRisesLate) {
    using engine::Vec3;
    struct Case {
        const char* what;
        int shieldFrom;  // the step from which the shield is up (-1: never)
        Vec3 end;
        bool goalMoved;
    };
    // From (-0.5, -0.3) towards the goal (-1.5, -0.3) at 0.2 a step: within 0.75 of it after two steps.
    const Case cases[] = {
        {"no shield: on through the goal as far again", -1, {-2.1f, -0.3f}, true},
        {"the shield up all along: stops at the goal", 0, {-1.5f, -0.3f}, false},
        {"the shield up after the mark: caught in the box", 4, {-1.3f, -0.3f}, true},
    };
    for (const Case& c : cases) {
        // Two steps bring the ball to x -0.9, 0.6 short of the goal. Unshielded, the goal then
        // moves on by those 0.6, to -2.1. A shield raised at step 4 finds the ball at -1.3,
        // already within the shield box, and it ends there.
        LightBallFlight flight{{-0.5f, -0.3f, 0}, {-1.5f, -0.3f, 0}};
        int step = 0;
        // The limit of 100 steps turns a flight that never ends into a failed expectation instead
        // of an endless loop.
        while (!flight.done && step < 100) {
            LightBallStep(flight, c.shieldFrom >= 0 && step >= c.shieldFrom, 0.2f);
            ++step;
        }
        EXPECT_TRUE(flight.done) << c.what;
        EXPECT_NEAR(flight.position.x, c.end.x, 1e-4) << c.what;
        EXPECT_NEAR(flight.position.y, c.end.y, 1e-4) << c.what;
        EXPECT_EQ(flight.goalMoved, c.goalMoved) << c.what;
    }
    // Each coordinate is held within its own range: x from -1.6 to -1.3 and y from -0.8 to -0.01,
    // with z set to 0. The two points used here lie beyond opposite corners.
    const Vec3 boxed = ShieldBox({0.4f, 1.2f, 3});
    EXPECT_EQ(boxed.x, -1.3f);
    EXPECT_EQ(boxed.y, -0.01f);
    EXPECT_EQ(boxed.z, 0);
    EXPECT_EQ(ShieldBox({-3, -2, 0}).x, -1.6f);
    EXPECT_EQ(ShieldBox({-3, -2, 0}).y, -0.8f);
}

TEST(DuelRules, AHealthShowsOneIconPerPointLeft) {
    struct Case {
        float hp;
        int icons;
    };
    // At least half a point is needed for a further icon: 3.5 shows four, 3.25 only three, and
    // 0.25 none. A health below zero also gives 0, not a negative count.
    for (const Case c :
         {Case{4, 4}, Case{3.5f, 4}, Case{3.25f, 3}, Case{0.5f, 1}, Case{0.25f, 0}, Case{-1, 0}})
        EXPECT_EQ(HealthIcons::iconCount(c.hp), c.icons) << c.hp;
}
