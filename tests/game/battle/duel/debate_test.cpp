// The debate in the debate demo: the presses on the beams, a result judged once, the rival's round judged by
// the hits taken, the light balls' points (a point outside the twelve, a point formed twice) and the count
// of balls in the air, and the win's conclusion.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/battle/duel/duel_fixture.h"

namespace {

// The debate started by the demo's starter and run to its first round with the beams live.
bool toThePlayersRound(DuelScene& s) {
    return s.runReading([&] { return s.debate->AttackAction && s.debate->isPlayerRound; }, 12);
}

}  // namespace

TEST(Debate, PressesPushTheBeamsAndAResultIsJudgedOnce) {
    DuelScene s;
    ASSERT_TRUE(s.load("Debate Demo"));
    ASSERT_TRUE(toThePlayersRound(s));
    EXPECT_EQ(s.debate->PlayerHp, 2);
    s.debate->AttackFloat = 0.9f;
    engine::InputInjector::tapKey(engine::KeyCode::Z);
    s.h.frame();
    EXPECT_GT(s.debate->AttackFloat, 0.95f) << "a press adds 0.075";
    EXPECT_LE(s.debate->AttackFloat, 0.975f);
    s.h.frame();
    EXPECT_TRUE(s.debate->Trigger) << "the result begins at the next physics step";
    const float enemyHp = s.debate->EnemyHp;
    s.debate->AttackFloat = 0.96f;  // still beyond the end while the result plays
    s.h.runFor(1.5);
    EXPECT_EQ(s.debate->EnemyHp, enemyHp - 1) << "one point, however long the point stays beyond the end";
    EXPECT_FALSE(s.debate->AtkImage->gameObject().activeSelf()) << "the buttons are put away";
}

TEST(Debate, TheRivalsRoundCostsHimAPointOnlyWhenNoBallHit) {
    struct Case {
        int hits;
        const char* line;
        float lost;
    };
    for (const Case c : {Case{0, "主角反擊-", 1}, Case{1, "主角無言", 0}}) {
        DuelScene s;
        ASSERT_TRUE(s.load("Debate Demo"));
        ASSERT_TRUE(toThePlayersRound(s));
        s.debate->isPlayerRound = false;
        s.debate->AttackAction = false;
        s.debate->Trigger = true;
        s.debater->HurtCount = c.hits;
        const float enemyHp = s.debate->EnemyHp;
        s.rival->startRoutine(s.debate->Settlement());
        GameMain* main = GameMain::instance();
        ASSERT_TRUE(s.h.runUntil([&] { return main->charting; }, 2));
        const std::string key =
            c.hits ? std::string(c.line) : c.line + std::to_string(s.debate->PoliticalOpinionNumber);
        const std::string cell = main->GetObjDialog(key);
        EXPECT_NE(cell.find(main->FlowchartText.front()), std::string::npos) << c.line;
        s.readDialogue();
        s.h.runFor(2);
        EXPECT_EQ(s.debate->EnemyHp, enemyHp - c.lost) << c.hits << " hits";
    }
}

TEST(Debate, LightBallsFormOnlyAtTheirTwelvePointsAndEveryOneFormedFlies) {
    DuelScene s;
    ASSERT_TRUE(s.load("Debate Demo"));
    ASSERT_TRUE(toThePlayersRound(s));
    s.debate->initialized = false;  // the rounds stand still
    BossBattle_Enemy* rival = s.rival;
    for (int point : {-1, 12}) {
        rival->InsLightBall(point);
        EXPECT_EQ(rival->LightBallCount, 0) << point;
    }
    EXPECT_TRUE(s.h.log().contains(engine::LogLevel::Warning, "no light-ball point 12"));

    rival->InsLightBall(3);
    engine::Handle<engine::GameObject> first = rival->LightBalls[3];
    rival->InsLightBall(3);  // formed again before the first was shot: the first flies
    EXPECT_NE(rival->LightBalls[3], first);
    EXPECT_EQ(rival->LightBallCount, 2);
    rival->Shoot(3);
    rival->Shoot(3);  // nothing waits there any more
    EXPECT_TRUE(s.h.log().contains(engine::LogLevel::Warning, "no light ball waits at point 3"));
    ASSERT_TRUE(s.h.runUntil([&] { return rival->LightBallCount == 0; }, 2))
        << "every ball formed is launched";
    s.h.frame();
    EXPECT_FALSE(rival->Attack) << "the volley ends once every ball is in the air";
    EXPECT_TRUE(s.h.runUntil([&] { return !first && !rival->LightBalls[3]; }, 3))
        << "both balls burst and go";
    EXPECT_EQ(s.debater->HurtCount, 2);
}

TEST(Debate, WinningWithoutDamageAtTheLowestHealthAfterTheLionSaysSo) {
    struct Case {
        float oriHP, hp;
        bool lionFlag;
        bool line;
    };
    const Case cases[] = {
        {3, 3, true, true}, {4, 4, true, false}, {3, 2.5f, true, false}, {3, 3, false, false}};
    for (const Case& c : cases) {
        DuelScene s;
        ASSERT_TRUE(s.load("Debate Demo"));
        s.debate->playerOriHP = c.oriHP;
        s.debate->PlayerHp = c.hp;
        PlayerBattle::beatSchoolBoss_WithoutDamageAtLowestSupport = c.lionFlag;
        s.debate->ConclusionAfterWinning();
        EXPECT_EQ(s.h.log().contains("Beat School Boss & Gao - Without Damage at Lowest Support !!"), c.line)
            << c.oriHP << " kept " << c.hp << (c.lionFlag ? " after the lion" : "");
    }
}
