// The monster duels in the duel demo: the attack timer and its dropped attempts, the icon rows, the
// player's commands in one frame, the tutorial's floor, the school-boss achievements, and a start with
// parts missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/input/input.h"
#include "engine/system/achievements.h"
#include "game/battle/duel/duel_fixture.h"
#include "game/battle/duel/health_icons.h"

namespace {

// The game times at which the monster started its blows (its attack cooldown rose) within `seconds`.
std::vector<double> blowStarts(DuelScene& s, double seconds) {
    std::vector<double> starts;
    // Starts from the present state, so a blow already under way when the watch begins is not
    // counted as a start.
    bool cold = s.monster->AttackCold;
    for (double t = 0; t < seconds; t += engine::Time::kPhysicsStep) {
        s.h.frame();
        // Only the change from off to on counts. The flag is read once a frame, so each time is
        // exact to a frame.
        if (s.monster->AttackCold && !cold) starts.push_back(s.h.time().time);
        cold = s.monster->AttackCold;
    }
    return starts;
}

std::string stateOf(const engine::Handle<engine::GameObject>& icon) {
    // The icon must still exist and carry an animator; neither is checked here.
    return icon->getComponent<engine::Animator>()->currentStateInfo(0).name;
}

}  // namespace

TEST(MonsterDuel, TheCrowManStrikesOnItsTimerAndDropsAStartThatFallsInsideABlow) {
    DuelScene s;
    ASSERT_TRUE(s.load("Duel Demo", [](PlayData& p) {
        p.SavePoint = 1;
        p.NewSquareStudnet_AddHp = 8;  // ten points: the player outlasts the blows taken
    }));
    ASSERT_TRUE(s.startDuel(MonsterRaceType::CrowMan));
    EXPECT_FALSE(s.monster->Teach) << "a checkpoint skips the tutorial";
    // startDuel returns once both icon rows are in, which is the moment the first pause is
    // measured from.
    const double introEnd = s.h.time().time;
    // At 0.72 s and then every 3.24 s, blows fall at about 0.72, 3.96 and 7.2, so 7.5 s holds
    // exactly three.
    std::vector<double> starts = blowStarts(s, 7.5);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0] - introEnd, 0.72, 0.05) << "the first blow 0.7 s after the icons";
    EXPECT_NEAR(starts[1] - starts[0], 3.24, 0.05) << "the timer runs on while the blow plays";
    EXPECT_NEAR(starts[2] - starts[1], 3.24, 0.05);

    // With pauses of half a second, the two starts that fall inside the 1.2 s blow are dropped and the count
    // restarts each time.
    s.monster->NormalCold = 0.5f;
    // Each count takes about 0.52 s with its frame. Starts at 0.52 and 1.04 fall inside the blow
    // and are dropped, and the third, at 1.56, is the next blow.
    starts = blowStarts(s, 7.5);
    ASSERT_GE(starts.size(), 3u);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 1.56, 0.05) << "blow " << i;
}

TEST(MonsterDuel, IconRowsHoldOnePerPointLoseHalvesAndHideWhatIsLeftOver) {
    DuelScene s;
    ASSERT_TRUE(s.load("Duel Demo", [](PlayData& p) { p.SavePoint = 1; }));
    ASSERT_TRUE(s.startDuel(MonsterRaceType::CrowMan));
    // Keeps the monster from striking, so the only damage to either row is what the test deals.
    s.monster->DontAttack = true;
    s.h.runFor(0.5);  // the last icons' intro clips end
    ASSERT_EQ(s.monster->HpUIList.size(), 4u);
    struct Step {
        float damage;
        size_t icons;
        const char* last;  // the state of the last icon still shown
    };
    // From 4 the health goes to 3.5, 3 and 2.5. The half point turns the last icon to Half, and
    // the next half removes it and leaves a Full one at the end.
    const Step steps[] = {{0.5f, 4, "Half"}, {0.5f, 3, "Full"}, {0.5f, 3, "Half"}};
    for (const Step& step : steps) {
        // A copy taken before the blow, since an icon that is lost leaves the list and could not
        // be reached through it afterwards.
        const auto before = s.monster->HpUIList;
        s.monster->Hurt(step.damage);
        s.h.frame();
        ASSERT_EQ(s.monster->HpUIList.size(), step.icons) << "at " << s.monster->HP;
        EXPECT_EQ(stateOf(s.monster->HpUIList.back()), step.last) << "at " << s.monster->HP;
        if (before.size() > step.icons) {
            // The lost icon is still there, playing its way out, and is not destroyed at once.
            EXPECT_EQ(stateOf(before.back()), "Exit");
        }
    }

    // The player's row in fire ticks of 0.375 from 2: 1.625 halves icon 1, 1.25 takes it, 0.875 halves icon
    // 0.
    struct Tick {
        size_t icons;
        const char* last;
    };
    // The last icon is Full when the health covers every icon listed and Half when it falls short.
    // At 1.25 one icon is listed and covered, so the spare quarter does not show; at 0.875 the one
    // icon is not covered.
    const Tick ticks[] = {{2, "Half"}, {1, "Full"}, {1, "Half"}};
    for (const Tick& tick : ticks) {
        s.fighter->Hurt2();
        ASSERT_EQ(s.fighter->HpUIList.size(), tick.icons) << "at " << s.fighter->HP;
        EXPECT_EQ(stateOf(s.fighter->HpUIList.back()), tick.last) << "at " << s.fighter->HP;
    }

    // A row that once held more icons lists one per point and hides the rest.
    engine::GameObject* row = s.monster->HpUIRow.get();
    // Asking for ten makes the row grow to ten children, which gives the next call more icons than
    // it needs.
    auto icons = HealthIcons::list(*s.monster, row, s.monster->HpUI, 10);
    EXPECT_EQ(row->transform().childCount(), 10);
    icons = HealthIcons::list(*s.monster, row, s.monster->HpUI, 4);
    ASSERT_EQ(icons.size(), 4u);
    int shown = 0;
    // Counts the children that are active and not the returned list, because an icon left showing
    // by mistake would be missing from that list.
    for (int i = 0; i < row->transform().childCount(); ++i)
        shown += row->transform().child(i)->gameObject().activeSelf();
    EXPECT_EQ(shown, 4);
}

TEST(MonsterDuel, ZAndXInOneFrameStrikeOnlyAndXAloneGuards) {
    DuelScene s;
    ASSERT_TRUE(s.load("Duel Demo", [](PlayData& p) { p.SavePoint = 1; }));
    ASSERT_TRUE(s.startDuel(MonsterRaceType::CrowMan));
    s.monster->DontAttack = true;
    s.h.runFor(0.5);  // the buttons come in
    // Both keys go down before the frame runs, so the fighter meets them in the same frame and has
    // to choose.
    engine::InputInjector::keyDown(engine::KeyCode::Z);
    engine::InputInjector::keyDown(engine::KeyCode::X);
    s.h.frame();
    EXPECT_TRUE(s.fighter->Attack);
    EXPECT_FALSE(s.fighter->Defense) << "Z is taken first, and nothing more that frame";
    // Both keys are let go and a second passes, so that the strike is over and the next X is a new
    // press on its own.
    engine::InputInjector::keyUp(engine::KeyCode::Z);
    engine::InputInjector::keyUp(engine::KeyCode::X);
    s.h.runFor(1);
    engine::InputInjector::tapKey(engine::KeyCode::X);
    s.h.frame();
    EXPECT_TRUE(s.fighter->Defense);
    EXPECT_TRUE(s.fighter->DefenseCold);
    s.h.runFor(1.1);
    // The guard and its cooldown are separate flags: the first must be down while the second is
    // still up, or the next press would prove nothing.
    EXPECT_FALSE(s.fighter->Defense) << "the window of 30 frames has closed";
    EXPECT_TRUE(s.fighter->DefenseCold) << "the cooldown runs on after the window";
    engine::InputInjector::tapKey(engine::KeyCode::X);
    s.h.frame();
    EXPECT_FALSE(s.fighter->Defense) << "a press in the cooldown does nothing";
}

TEST(MonsterDuel, TheTutorialDuelCannotBeLost) {
    DuelScene s;
    // Loaded without a save point, unlike the other duels here, which is what leaves the tutorial
    // on.
    ASSERT_TRUE(s.load("Duel Demo"));
    ASSERT_TRUE(s.startDuel(MonsterRaceType::CrowMan));
    EXPECT_TRUE(s.monster->Teach);
    // Eight full points are far more than the player has, so the floor has to hold on repeated
    // blows and not just on the first one that would kill.
    for (int i = 0; i < 8; ++i) s.fighter->Hurt(1);
    EXPECT_EQ(s.fighter->HP, 0.5f);
    EXPECT_FALSE(s.fighter->die);
    // Half a point still rounds up to one icon, so the row is not empty at the floor.
    ASSERT_EQ(s.fighter->HpUIList.size(), 1u);
}

TEST(MonsterDuel, TheSchoolBossIsJudgedByTheStartingHealthAndTheHealthKept) {
    DuelScene s;
    ASSERT_TRUE(s.load("Duel Demo"));
    struct Case {
        MonsterRaceType kind;
        float oriHP, HP;
        std::vector<std::string> reports;
        bool flag;
    };
    // A start of 3 counts as the lowest support and 10 as the highest; undamaged means the health
    // kept equals the start. The flag needs both the start of 3 and no damage. The crow man's row
    // shows that only the lion is judged.
    const Case cases[] = {
        {MonsterRaceType::Lion,
         3,
         3,
         {"Tessaloom.BeatSchoolBoss_InLowestSupport", "Tessaloom.BeatSchoolBoss_WithoutDamage"},
         true},
        {MonsterRaceType::Lion, 3, 2.5f, {"Tessaloom.BeatSchoolBoss_InLowestSupport"}, false},
        {MonsterRaceType::Lion, 10, 9, {"Tessaloom.BeatSchoolBoss_InHighestSupport"}, false},
        {MonsterRaceType::Lion,
         10,
         10,
         {"Tessaloom.BeatSchoolBoss_InHighestSupport", "Tessaloom.BeatSchoolBoss_WithoutDamage"},
         false},
        {MonsterRaceType::Lion, 5, 5, {"Tessaloom.BeatSchoolBoss_WithoutDamage"}, false},
        {MonsterRaceType::Lion, 5, 4, {}, false},
        {MonsterRaceType::CrowMan, 3, 3, {}, false},
    };
    for (const Case& c : cases) {
        // One scene serves all the cases, so reports and flag are cleared each time. The flag is
        // static, and the debate's conclusion reads it later, so a value left over would change
        // results elsewhere.
        engine::AchievementService::resetAll();
        PlayerBattle::beatSchoolBoss_WithoutDamageAtLowestSupport = false;
        s.fighter->oriHP = c.oriHP;
        s.fighter->HP = c.HP;
        s.fighter->ConclusionAfterWinning(c.kind);
        std::vector<std::string> reported;
        for (const auto& r : engine::AchievementService::list()) reported.push_back(r.id);
        std::vector<std::string> expected = c.reports;
        // Both lists are sorted because the order in which achievements are reported is no part of
        // the rule.
        std::sort(reported.begin(), reported.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(reported, expected) << c.oriHP << " kept " << c.HP;
        EXPECT_EQ(PlayerBattle::beatSchoolBoss_WithoutDamageAtLowestSupport, c.flag)
            << c.oriHP << " kept " << c.HP;
    }
    // Asked once at the end, since the log gathers over all the cases and the first case alone
    // should have written it.
    EXPECT_TRUE(s.h.log().contains("Beat School Boss - Without Damage at Lowest Support !!"));
}

TEST(MonsterDuel, ADuelThatCannotBeFoughtIsReportedAndEndsAsALoss) {
    struct Case {
        const char* what;
        MonsterRaceType kind;
        bool dropMonster;
        const char* error;
        const char* line;
    };
    const Case cases[] = {
        {"the debate in a scene without one", MonsterRaceType::Gao, false, "bossBattleManager",
         "禮堂_玩家失敗"},
        {"a kind that is none", static_cast<MonsterRaceType>(7), false, "no kind", "主角戰鬥死亡"},
        {"a missing monster side", MonsterRaceType::CrowMan, true, "Battle_Monster", "主角戰鬥死亡"},
    };
    for (const Case& c : cases) {
        DuelScene s;
        ASSERT_TRUE(s.load("Duel Demo"));
        // Takes away the hub's link to the monster side after loading, so the scene itself starts
        // up whole and only the duel finds the part missing.
        if (c.dropMonster) s.hub->Battle_Monster = nullptr;
        // Called directly and not through startDuel, which waits for icon rows that a refused duel
        // never brings in and reads away the dialogue this test wants to see.
        s.hub->IntoBattle(c.kind, s.crow);
        EXPECT_TRUE(s.h.log().contains(engine::LogLevel::Error, c.error)) << c.what;
        GameMain* main = GameMain::instance();
        ASSERT_TRUE(s.h.runUntil([&] { return main->charting; }, 6)) << c.what << ": the loss's line";
        // Stops the case before front() is called on an empty list.
        ASSERT_FALSE(main->FlowchartText.empty());
        // The first piece of text shown must be part of the expected cell, which tells the
        // debate's loss from an ordinary one.
        EXPECT_NE(main->GetObjDialog(c.line).find(main->FlowchartText.front()), std::string::npos) << c.what;
        EXPECT_FALSE(BattleSceneManager::isBattling) << c.what;
        // The old hub gives up its name, so finding a Battle Hub afterwards proves that the scene
        // was loaded again. Without this the search would succeed at once on the old hub.
        s.hub->gameObject().name = "Hub Before";
        ASSERT_TRUE(s.runReading([&] { return s.h.find("Battle Hub") != nullptr; }, 6))
            << c.what << ": reloaded";
        // Only the harness is asked from here on: the pointers kept in the fixture were taken from
        // the scene before the reload.
        EXPECT_EQ(s.h.activeScene()->name(), "Duel Demo");
    }
}
