// The opponents' skills: the choice of each turn by health and chance, the pending skill at the next sweep,
// Gao's split positions, the rabbit's squeeze and dark energy, the second bar's shared blocks, the ring's
// spin-up, and the adapter that keeps the bar in view.
#include <gtest/gtest.h>

#include <functional>

#include "battle_rig.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "game/battle/timingbar/bar_adaptive.h"
#include "game/foundation/util/shaking_effect.h"

namespace {

// One turn: the opponent, its health and the number drawn, with the choice that must follow.
// ChooseSkill takes the draw as an argument, so each edge of a chance can be hit exactly.
struct Choice {
    const char* what;
    CH3_EmenyType opponent;
    float enemyHP;
    // Runs after the defaults are set, so it can override any of them; left empty where the
    // defaults will do.
    std::function<void(NewMovebar&)> before;  // the turn's memory and chances
    int r;
    std::function<void(NewMovebar&)> expect;
};

// Health must be below a threshold, not on it: 80 is still no stage, 79.5 is stage 1. A counter
// chance of 50 is met by draws below 50, so 49 counters and 50 doesn't.
void gaoChances(NewMovebar& b) {
    b.GaoStage1_TriggerHp = 80;
    b.GaoStage1_CounterChance = 50;
    b.GaoStage2_TriggerHp = 50;
    b.GaoStage2_CounterChance = 30;
    b.GaoStage2_SplitChance = 40;
}

// In stage 2 the two skills take opposite ends of the draw: rabbits below 30, the throw above 100
// - 30 = 70, and nothing from 30 to 70.
void fatherChances(NewMovebar& b) {
    b.FatherStage1_TriggerHp = 80;
    b.FatherStage1_RabbitChance = 50;
    b.FatherStage2_TriggerHp = 50;
    b.FatherStage2_RabbitChance = 30;
    b.FatherStage2_ThrowChance = 30;
}

// Three stages, at 85, 60 and 25 health. The squeeze is drawn when the number is below the stage's
// chance: 39 succeeds against 40, while 50 fails against 50 and 60 against 60.
void rabbitChances(NewMovebar& b) {
    b.rabbitStage1_TriggerHp = 85;
    b.rabbitStage1_SqueezeChance = 40;
    b.rabbitStage2_TriggerHp = 60;
    b.rabbitStage2_SqueezeChance = 50;
    b.rabbitStageUltimate_TriggerHp = 25;
    b.rabbitStageUltimate_SqueezeChance = 60;
}

// Nothing chosen and the memory as it was.
void nothing(NewMovebar& b) {
    // Covers the five pending flags and the mode only; cases where ultimateCount falls back to 0
    // check that themselves after calling this.
    EXPECT_FALSE(b.willCounter || b.willSplit || b.willRabbit || b.willThrow || b.willSqueeze);
    EXPECT_EQ(b.type, BarMode::Attack);
}

}  // namespace

// The cases pin the order of the rules as well as their edges: chances over 100 stop the choice
// first, then a stage's first turn forces its special skill, then the draw decides within the
// limit on repeats.
TEST(Skills, EachTurnChoosesByHealthAndChance) {
    using T = CH3_EmenyType;
    // Marks the forced first turn as already spent and sets how many specials have been used, so
    // the draw decides.
    auto later = [](int count) {
        return [count](NewMovebar& b) {
            b.showUltimateOnce = true;
            b.ultimateCount = count;
        };
    };
    const Choice cases[] = {
        {"Gao at full health", T::Gao, 100, {}, 0, nothing},
        {"Gao exactly at the stage-1 threshold", T::Gao, 80, {}, 0, nothing},
        {"Gao in stage 1, counter drawn",
         T::Gao,
         79.5f,
         {},
         49,
         [](NewMovebar& b) { EXPECT_TRUE(b.willCounter); }},
        {"Gao in stage 1, counter missed", T::Gao, 79.5f, {}, 50, nothing},
        {"Gao's first stage-2 turn: a split whatever the draw",
         T::Gao,
         40,
         {},
         0,
         [](NewMovebar& b) {
             // A draw of 0 would have been a counter; the first stage-2 turn goes ahead of the
             // draw and starts the count at 1.
             EXPECT_TRUE(b.willSplit);
             EXPECT_FALSE(b.willCounter);
             EXPECT_TRUE(b.showUltimateOnce);
             EXPECT_EQ(b.ultimateCount, 1);
         }},
        {"Gao after two splits: a counter", T::Gao, 40, later(2), 10,
         [](NewMovebar& b) {
             // Choosing something other than the split clears the count, so splits become possible
             // again.
             EXPECT_TRUE(b.willCounter);
             EXPECT_EQ(b.ultimateCount, 0);
         }},
        {"Gao after two splits: no third one", T::Gao, 40, later(2), 90,
         [](NewMovebar& b) {
             // With the limit of two reached, even a draw at the high end gives nothing, and the
             // count starts over.
             nothing(b);
             EXPECT_EQ(b.ultimateCount, 0);
         }},
        {"father in stage 1, rabbits drawn",
         T::Father,
         70,
         {},
         10,
         [](NewMovebar& b) { EXPECT_TRUE(b.willRabbit); }},
        {"father's first stage-2 turn: a throw",
         T::Father,
         45,
         {},
         99,
         [](NewMovebar& b) {
             // The throw switches the mode as soon as it is chosen; Gao's skills leave it to
             // WillEvent at the next sweep.
             EXPECT_TRUE(b.willThrow);
             EXPECT_EQ(b.type, BarMode::FatherThrow);
         }},
        {"father, later, r 29: rabbits", T::Father, 45, later(1), 29,
         [](NewMovebar& b) {
             EXPECT_TRUE(b.willRabbit);
             EXPECT_EQ(b.ultimateCount, 0);
         }},
        {"father, later, r 70: nothing (70 is not above 70)", T::Father, 45, later(1), 70,
         [](NewMovebar& b) {
             nothing(b);
             EXPECT_EQ(b.ultimateCount, 0);
         }},
        {"father, later, r 71: a throw", T::Father, 45, later(1), 71,
         [](NewMovebar& b) {
             // One step over the edge of 70, and the count goes from 1 to 2.
             EXPECT_TRUE(b.willThrow);
             EXPECT_EQ(b.type, BarMode::FatherThrow);
             EXPECT_EQ(b.ultimateCount, 2);
         }},
        {"father after four throws: no fifth", T::Father, 45, later(4), 99,
         [](NewMovebar& b) {
             // 99 lies in the throw's range, so only the limit of four can be what stops it.
             nothing(b);
             EXPECT_EQ(b.ultimateCount, 0);
         }},
        {"stage-2 chances over 100: logged, nothing", T::Gao, 40,
         [](NewMovebar& b) {
             // 60 + 41 = 101, just over the limit.
             b.GaoStage2_CounterChance = 60;
             b.GaoStage2_SplitChance = 41;
         },
         0,
         [](NewMovebar& b) {
             nothing(b);
             // Health 40 on a first stage-2 turn would force a split; the flag staying false shows
             // that the check of the chances comes before that and leaves the forced turn unspent.
             EXPECT_FALSE(b.showUltimateOnce);
         }},
        {"rabbit in stage 1, squeeze drawn",
         T::Rabbit,
         80,
         {},
         39,
         [](NewMovebar& b) { EXPECT_TRUE(b.willSqueeze); }},
        {"rabbit's first stage-2 turn: the ultimate squeeze",
         T::Rabbit,
         50,
         {},
         99,
         [](NewMovebar& b) {
             // 99 is beyond every squeeze chance, so the squeeze comes from the first-turn rule
             // alone.
             EXPECT_TRUE(b.willSqueeze);
             EXPECT_TRUE(b.showUltimateOnce);
             EXPECT_TRUE(b.barAnim()->getBool("Rabbit_Ultimate"));
         }},
        {"rabbit later in stage 2, squeeze missed", T::Rabbit, 50, later(0), 50, nothing},
        {"rabbit under its ultimate threshold charges even when the squeeze fails",
         T::Rabbit,
         20,
         {},
         60,
         [](NewMovebar& b) {
             // The forced first squeeze is still unspent here, yet doesn't happen: below 25 health
             // the ultimate stage is taken instead of stage 2.
             EXPECT_FALSE(b.willSqueeze);
             EXPECT_TRUE(b.rabbit_preparingUltimate);
         }},
        {"the punk has no skills", T::Punk, 10, {}, 0, nothing},
    };
    // One rig for the whole table, with enemyType swapped directly, so whatever a choice can leave
    // behind on the bar has to be reset before each case.
    BattleRig rig;
    rig.show(CH3_EmenyType::Punk);
    for (const Choice& c : cases) {
        SCOPED_TRACE(c.what);
        NewMovebar& bar = *rig.bar;
        bar.enemyType = c.opponent;
        bar.enemyHP = c.enemyHP;
        bar.type = BarMode::Attack;
        bar.willCounter = bar.willSplit = bar.willRabbit = bar.willThrow = bar.willSqueeze = false;
        bar.showUltimateOnce = bar.rabbit_preparingUltimate = false;
        bar.ultimateCount = 0;
        // All three sets are written again on each pass because a case may have changed them, as
        // the one with chances over 100 does.
        gaoChances(bar);
        fatherChances(bar);
        rabbitChances(bar);
        // An empty std::function throws when called, hence the test.
        if (c.before) c.before(bar);
        // The log keeps growing over the table, so each case compares the counts before and after
        // its own turn.
        auto warnings = [&] {
            int n = 0;
            for (const auto& e : rig.h.log().entries()) n += e.text == "Total Skill Chance Over 100";
            return n;
        };
        const int before = warnings();
        bar.ChooseSkill(c.r);
        c.expect(bar);
        // The expected warning is read from the case's label: the text "over 100" in it means
        // exactly one, so rewording a label can change what is checked.
        EXPECT_EQ(warnings() - before, std::string(c.what).find("over 100") != std::string::npos ? 1 : 0);
    }
}

// BarEnd must be cleared even when no skill can be chosen, or the bar would stay closed and the
// fight would stop at this turn.
TEST(Skills, ATurnWithChancesOver100StillOpensTheNextCycle) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Gao);
    NewMovebar& bar = *rig.bar;
    bar.enemyHP = 40;
    bar.GaoStage2_TriggerHp = 50;
    bar.GaoStage2_CounterChance = 60;
    bar.GaoStage2_SplitChance = 41;
    rig.barAnim->setBool("BarEnd", true);
    // EnemyAciton is the whole turn, including the wait and the reopening; ChooseSkill is only the
    // choice inside it.
    bar.EnemyAciton();
    rig.h.frame();
    EXPECT_TRUE(rig.h.log().contains("Total Skill Chance Over 100"));
    EXPECT_FALSE(rig.barAnim->getBool("BarEnd"));
}

// BarEnd shows where the turn stands: it stays true while the player's attack plays, turns false
// once the turn is over, and stays true when a throw takes over.
TEST(Skills, TheTurnWaitsForThePlayersAttackAndTheThrowKeepsTheBarClosed) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Father);
    NewMovebar& bar = *rig.bar;
    rig.barAnim->setBool("BarEnd", true);
    // Raised before the turn begins, so the turn has to wait from its first frame.
    rig.playerEvents->isAttacking = true;
    bar.EnemyAciton();
    rig.h.frames(5);
    EXPECT_TRUE(rig.barAnim->getBool("BarEnd")) << "the attack still plays";
    rig.playerEvents->isAttacking = false;
    // A single frame after the attack ends is enough for the turn to finish.
    rig.h.frame();
    EXPECT_FALSE(rig.barAnim->getBool("BarEnd"));

    // The father's first stage-2 turn chooses the throw, which starts at once and keeps the bar closed.
    bar.FatherStage2_TriggerHp = 50;
    bar.enemyHP = 40;
    rig.barAnim->setBool("BarEnd", true);
    bar.EnemyAciton();
    rig.h.frame();
    EXPECT_TRUE(bar.isThrowing);
    // Used up within the turn itself, with no WillEvent call in between.
    EXPECT_FALSE(bar.willThrow);
    EXPECT_TRUE(rig.barAnim->getBool("BarEnd"));
}

// WillEvent turns a pending flag into the running skill: it clears the flag, sets the mode and
// starts the animations. Setting the flags by hand keeps ChooseSkill out of this test.
TEST(Skills, ThePendingSkillStartsAsTheNextSweepBegins) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Gao);
    NewMovebar& bar = *rig.bar;
    bar.willCounter = true;
    bar.canMove = true;
    bar.WillEvent();
    EXPECT_FALSE(bar.willCounter);
    EXPECT_EQ(bar.type, BarMode::GaoCounter);
    EXPECT_TRUE(rig.enemy->getBool("Gao_Counter"));
    EXPECT_TRUE(BattleRig::triggered(rig.barAnim, "Gao_Counter"));
    EXPECT_TRUE(bar.canMove) << "the hand keeps sweeping in the counter window";
    // Ends the window without a press; the mode and the enemy's bool have to go back together.
    bar.Gao_CounterEnd();
    EXPECT_EQ(bar.type, BarMode::Attack);
    EXPECT_FALSE(rig.enemy->getBool("Gao_Counter"));

    bar.willSplit = true;
    bar.WillEvent();
    EXPECT_EQ(bar.type, BarMode::GaoSplit);
    EXPECT_FALSE(bar.canMove) << "the split's bar animation lets the hand go";
    EXPECT_TRUE(BattleRig::triggered(rig.enemy, "Gao_Split"));

    // Nothing starts while the opponent is hidden; the skill waits.
    bar.willCounter = true;
    rig.enemy->gameObject().setActive(false);
    // The flag survives the refused call, so a later sweep can still start the counter.
    bar.WillEvent();
    EXPECT_TRUE(bar.willCounter);
}

// The draw sends the pair to one of two arrangements, and the sorting orders swap with the places.
// 40.5 and 40 lie on either side of the dividing value: 40 keeps the rival at his usual place.
TEST(Skills, GaoAndHisDoubleTakeTheirSplitPlacesOncePerSplit) {
    struct Case {
        float u;
        engine::Vec3 rival, twin;
        int rivalOrder, twinOrder;
    };
    const Case cases[] = {{40.5f, {-4.08f, -2.4f, 0}, {5.49f, -0.4199998f, 0}, -3, -1},
                          {40, NewMovebar::gao_PosCache, {0, 0, 0}, -1, -3}};
    for (const Case& c : cases) {
        BattleRig rig;
        rig.show(CH3_EmenyType::Gao);
        NewMovebar& bar = *rig.bar;
        // Moves the double off the origin first, so that finding it at (0, 0, 0) in the second
        // case proves it was placed there.
        bar.gaoSplitSprite()->transform().setLocalPosition({1, 1, 0});
        bar.Gao_SplitRandomPosition(c.u);
        EXPECT_TRUE(engine::nearlyEqual(bar.enemySprite()->transform().localPosition(), c.rival)) << c.u;
        EXPECT_TRUE(engine::nearlyEqual(bar.gaoSplitSprite()->transform().localPosition(), c.twin)) << c.u;
        EXPECT_EQ(bar.enemySprite()->sortingOrder, c.rivalOrder);
        EXPECT_EQ(bar.gaoSplitSprite()->sortingOrder, c.twinOrder);
    }
    // The rival's event draws once until a clip clears its trigger; with the second bar hidden the rival
    // glides back to its place.
    BattleRig rig;
    rig.show(CH3_EmenyType::Gao);
    auto* events = rig.enemy->getComponent<EnemyAnimEvent>();
    events->Gao_SplitRandomPosition();
    engine::SpriteRenderer* rival = rig.bar->enemySprite();
    // A place of the test's own choosing, which a second draw would overwrite.
    rival->transform().setLocalPosition({-3, -2.82f, 0});
    events->Gao_SplitRandomPosition();
    EXPECT_EQ(rival->transform().localPosition().x, -3) << "drawn once";
    rig.h.frames(3);
    // Three frames at 0.3 each bring him from -3 to -2.1.
    EXPECT_NEAR(rival->transform().localPosition().x, -3 + 0.9f, 1e-4) << "0.3 a physics step";
    // Enough steps to arrive, and a few more to show that he stops at the place instead of passing
    // it.
    rig.h.frames(20);
    EXPECT_TRUE(engine::nearlyEqual(rival->transform().localPosition(), NewMovebar::gao_PosCache));
}

// The squeeze narrows the hand's run from 40 units to 30, or to 20 for the ultimate one. The ends
// stay narrowed until the player's clip event clears BarEnd and puts them back to -20 and 20.
TEST(Skills, TheRabbitSqueezesTheBarAndTheCycleEndsThroughThePlayersClip) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Rabbit);
    NewMovebar& bar = *rig.bar;
    struct Case {
        bool ultimate;
        float end;
    };
    for (Case c : {Case{false, 15}, Case{true, 10}}) {
        bar.Rabbit_SqueezeBar_AdjustMoveBarPos(c.ultimate);
        EXPECT_EQ(bar.left, engine::Vec3(-c.end, 0, 0));
        EXPECT_EQ(bar.right, engine::Vec3(c.end, 0, 0));
        // Target and hand are reset along with the ends; a hand left at -20 would start outside
        // the narrowed run.
        EXPECT_EQ(bar.targetCache, bar.right);
        EXPECT_EQ(bar.tran().localPosition(), bar.left);
    }
    rig.barAnim->setBool("BarEnd", true);
    rig.playerEvents->AnimEvent_BarEndFalse();
    EXPECT_FALSE(rig.barAnim->getBool("BarEnd"))
        << "against the rabbit the player's clip opens the next cycle";
    EXPECT_EQ(bar.left, engine::Vec3(-20, 0, 0));
    EXPECT_EQ(bar.right, engine::Vec3(20, 0, 0));

    // The same event with another opponent: only the type differs, so the type is what decides who
    // reopens the bar.
    bar.enemyType = CH3_EmenyType::Punk;
    rig.barAnim->setBool("BarEnd", true);
    rig.playerEvents->AnimEvent_BarEndFalse();
    EXPECT_TRUE(rig.barAnim->getBool("BarEnd")) << "against anyone else the opponent's turn does";

    bar.enemyType = CH3_EmenyType::Rabbit;
    bar.canMove = true;
    // canMove staying true is the sign that the start was refused, since a squeeze that begins
    // takes the hand away.
    bar.enemyHP = 0;
    bar.Rabbit_SqueezeBar_Start();
    EXPECT_TRUE(bar.canMove) << "no squeeze once the rabbit is beaten";
    bar.enemyHP = 30;
    bar.Rabbit_SqueezeBar_Start();
    EXPECT_FALSE(bar.canMove);
    EXPECT_TRUE(BattleRig::triggered(rig.barAnim, "Rabbit_Squeeze"));
}

// Two particle systems and one animator have to run together: WillEvent starts them, and
// Stop_DarkEnergy ends the emission at once but lets the living particles fade before the animator
// goes idle.
TEST(Skills, TheChargingRabbitGathersDarkEnergyAndStopsIt) {
    BattleRig rig;
    rig.enemy->setController("Battle/Rabbit/Dark Rabbit");
    rig.show(CH3_EmenyType::Rabbit);
    NewMovebar& bar = *rig.bar;
    bar.rabbit_preparingUltimate = true;
    bar.WillEvent();
    auto particles = bar.darkEnery_ParticleSysem();
    ASSERT_TRUE(particles[0] && particles[1]);
    EXPECT_TRUE(particles[0]->isPlaying() && particles[1]->isPlaying());
    EXPECT_TRUE(bar.darkEnergy_Ani->currentStateInfo(0).isName("Dark Energy_Preparing"));
    rig.h.frame();
    bar.WillEvent();  // charging on at the next sweep: only the particles, once the energy is under way
    EXPECT_FALSE(bar.darkEnergy_Ani->currentStateInfo(0).isName("Dark Energy_Idle"));
    bar.Stop_DarkEnergy();
    // Emission is what stops at once; isPlaying may stay true until the last particle is gone, so
    // it is checked only after the wait.
    EXPECT_FALSE(particles[0]->isEmitting());
    ASSERT_TRUE(
        rig.h.runUntil([&] { return bar.darkEnergy_Ani->currentStateInfo(0).isName("Dark Energy_Idle"); }, 3))
        << "back to idle once the last particle has died";
    EXPECT_FALSE(particles[1]->isPlaying());
}

TEST(Skills, TheSecondBarSharesAtLeastTwoPlayerBlocksWithTheMainBar) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Gao);
    NewMovebar& bar = *rig.bar;
    Bar2& second = *bar.bar2;
    // The second bar's parent is switched on first, so the row is in the scene when its blocks are
    // drawn.
    second.gameObject().transform().parent()->gameObject().setActive(true);
    rig.layout({15, 16, 17});
    // One area of 3, placed freely at 30 / 5 = 6 (blocks 6 to 8), sharing nothing with the main bar; the
    // fix-up then draws block 6 (its own, not the main bar's: the main bar gets it), block 6 again (refused)
    // and 16 (the main bar's, not its own: it takes it).
    second.playerMinPart = second.playerMaxPart = 1;
    second.playerPartMinCount = second.playerPartMaxCount = 3;
    // A new bag makes the draws start from the front of the array, where the chosen values are
    // put.
    second.bag = RandomBag{};
    const int values[] = {30, 30, 30, 80};
    std::copy(std::begin(values), std::end(values), second.bag.randomArray.begin());
    second.RandomParts();
    int shared = 0;
    for (int i = 0; i < kBarBlocks; ++i) shared += second.IsPlayerBlock(i) && bar.IsPlayerBlock(i);
    // Blocks 6 and 16, one given each way. The refused repeat of 6 must not count, or the fix-up
    // would stop with a single shared block.
    EXPECT_EQ(shared, 2);
    EXPECT_TRUE(bar.IsPlayerBlock(6)) << "a main-bar player block under one of the second row's";
    EXPECT_TRUE(second.IsPlayerBlock(16)) << "a second-row player block over one of the main bar's";
}

// 36 a step reaches 360 after 10 steps, which at 0.02 s a step is the 0.2 s of the name. Steps 11
// and 12 check that the speed is held at 360.
TEST(Skills, TheRingSpinsUpToOneTurnASecondIn02Seconds) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Father);
    Bar3& ring = *rig.bar->bar3;
    ring.Speed = 0;
    ring.Accelerate = true;
    for (int step = 1; step <= 12; ++step) {
        ring.Acc();
        EXPECT_FLOAT_EQ(ring.Speed, std::min(360.f, 36.f * step)) << step;
    }
    EXPECT_FALSE(ring.Accelerate);
    // The limit is three events: a count of 3 refuses the start, and 2 still allows the third.
    rig.bar->FatherThrow_QTECount = 3;
    ring.QTEStart();
    EXPECT_FALSE(ring.canMove) << "no fourth ring event";
    rig.bar->FatherThrow_QTECount = 2;
    ring.QTEStart();
    EXPECT_TRUE(ring.canMove && ring.AnimPlaying);
}

// The rig's offset from the camera and its scale both shrink with the view, so on screen the bar
// looks unchanged. A size of 7 gives the factor 7 / 10 = 0.7.
TEST(Skills, TheBarKeepsItsPlaceAndSizeInTheZoomingView) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Father);
    engine::Camera& camera = *rig.bar->mainCamera;
    engine::Transform& barRig = rig.barAnim->transform();
    // Taken relative to the camera, so the pan of 30 and 2 below drops out and only the zoom is
    // left to compare.
    const engine::Vec3 offset = barRig.localPosition() - camera.transform().localPosition();
    const engine::Vec3 scale = barRig.localScale();
    camera.orthographicSize = 7;
    camera.transform().setLocalPosition(camera.transform().localPosition() + engine::Vec3{30, 2, 0});
    rig.h.frame();
    const engine::Vec3 now = barRig.localPosition() - camera.transform().localPosition();
    EXPECT_NEAR(now.x, offset.x * 0.7f, 1e-4);
    EXPECT_NEAR(now.y, offset.y * 0.7f, 1e-4);
    EXPECT_NEAR(barRig.localScale().x, scale.x * 0.7f, 1e-5);
    EXPECT_NEAR(barRig.localScale().y, scale.y * 0.7f, 1e-5);
}

TEST(Skills, ACrossFadeEasesInOverItsTime) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Rabbit);
    auto* shake = rig.bar->barAnim()
                      ->transform()
                      .find("PositionParent/Dark Hand_Left")
                      ->gameObject()
                      .getComponent<ShakingEffect>();
    shake->strength = 0;
    // The target is 2 over 1 second, which is 50 frames of 0.02 s; 25 frames are the halfway
    // point.
    rig.barAnim->getComponent<BarAdaptive>()->CrossFadeShakingEffectValue(shake, 2, 1);
    rig.h.frames(25);
    // The easing is quadratic, so half the time gives a quarter of the way; a linear fade would
    // already stand at 1.
    EXPECT_NEAR(shake->strength, 0.5f, 1e-4) << "2 x (0.5 s / 1 s) squared";
    rig.h.frames(25);
    EXPECT_FLOAT_EQ(shake->strength, 2);
    // A value that is neither the start nor the target, so both a jump to 2 and a reset to 0 would
    // show.
    shake->strength = 0.7f;
    rig.barAnim->getComponent<BarAdaptive>()->CrossFadeShakingEffectValue(shake, 2, 0);
    rig.h.frames(2);
    EXPECT_FLOAT_EQ(shake->strength, 0.7f) << "no time: nothing moves";
}
