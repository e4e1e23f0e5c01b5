// The timing bar: the hand's sweep and turn, the press judging of every mode, a press meeting the forced
// miss, the health bars, the tutorial arrows, the bar shake and the bottle throw.
#include <gtest/gtest.h>

#include <functional>

#include "battle_rig.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"

TEST(NewMovebar, TheHandSweepsAtItsSpeedTurnsAndMissesBackAtTheLeft) {
    struct Case {
        CH3_EmenyType opponent;
        int stepsPerSweep;  // 40 local units at the bar's speed
    };
    for (Case c : {Case{CH3_EmenyType::Punk, 80}, Case{CH3_EmenyType::FatherFinal, 40}}) {
        BattleRig rig;
        rig.show(c.opponent);
        NewMovebar& bar = *rig.bar;
        bar.ResetHand();
        bar.canMove = true;
        rig.h.frame();
        // ResetHand has to put the hand on -20, the left end, for this first step to come out
        // right.
        EXPECT_FLOAT_EQ(bar.tran().localPosition().x, -20 + bar.Speed);
        rig.h.frames(c.stepsPerSweep - 2);
        EXPECT_TRUE(bar.isToturn) << "not yet at the right end";
        rig.h.frame();
        EXPECT_FLOAT_EQ(bar.tran().localPosition().x, 20);
        // isToturn is true on the way right and false on the way back; targetCache is the end
        // being headed for, so the two must change together.
        EXPECT_FALSE(bar.isToturn);
        EXPECT_EQ(bar.targetCache, bar.left);
        rig.h.frames(c.stepsPerSweep - 1);
        EXPECT_TRUE(bar.canMove) << "one step short of the left end";
        rig.h.frame();
        EXPECT_FALSE(bar.canMove) << "back at the left end without a press: judged as a miss";
        // The miss also turns the hand round again, ready for a sweep that starts at the left.
        EXPECT_TRUE(bar.isToturn);
        EXPECT_TRUE(rig.barAnim->getBool("BarEnd"));
    }
}

namespace {

// One press: the state before it, and what must hold after it. The table loop checks the common
// fields, and check adds what is particular to the mode.
struct Judging {
    const char* what;
    CH3_EmenyType opponent;
    // 0 is the plain attack, 1 the counter window, 2 the split, 3 the ring, 4 the final struggle.
    int mode;
    bool hit;           // the main hand is over a player block
    // In mode 2 this goes to bar2 and in mode 3 to bar3; the other modes leave it false.
    bool secondOrRing;  // the second bar's hand, or the ring's pointer, is over a player block
    int combo;          // after the press (it was 2)
    // The counter and the split fall back to 0 after one press, while the ring (3) and the final
    // struggle (4) stay in their mode.
    int modeAfter;
    // False for the ring alone, whose press leaves the bar's cycle open.
    bool barEnds;
    std::function<void(BattleRig&)> check;
};

}  // namespace

// The press is made by calling Click directly, with the area flags set by hand. No frame runs
// inside the loop, so no movement or overlap can change the flags between the setup and the
// checks.
TEST(NewMovebar, JudgesEveryModeHitAndMiss) {
    using T = CH3_EmenyType;
    auto trig = [](engine::Animator* a, const char* t) {
        return [a, t] { return BattleRig::triggered(a, t); };
    };
    const Judging cases[] = {
        {"attack, hit", T::Punk, 0, true, false, 3, 0, true,
         [](BattleRig& r) {
             // A hit raises the combo from 2 to 3, and the player's animator must be given the new
             // count, not the old one.
             EXPECT_TRUE(r.triggered(r.player, "AttackTrigger"));
             EXPECT_EQ(r.player->getInt("Comble"), 3);
         }},
        {"attack, miss", T::Punk, 0, false, false, 0, 0, true,
         [](BattleRig& r) { EXPECT_TRUE(r.triggered(r.enemy, "Hit")); }},
        {"attack, miss on the charging rabbit", T::Rabbit, 0, false, false, 0, 0, true,
         [](BattleRig& r) {
             // The charging flag alone decides between the two triggers: the same miss gives "Hit"
             // to an opponent that isn't charging.
             EXPECT_TRUE(r.triggered(r.enemy, "Ultimate Hit"));
             EXPECT_FALSE(r.triggered(r.enemy, "Hit"));
         }},
        {"counter window, hit", T::Gao, 1, true, false, 0, 0, true,
         [](BattleRig& r) {
             // Hit and miss both put Gao in the counter-hit state and zero the combo; pressing at
             // all inside the window is what counts.
             EXPECT_TRUE(r.enemy->currentStateInfo(0).isName("Gao_CounterHit"));
             EXPECT_FALSE(r.enemy->getBool("Gao_Counter"));
         }},
        {"counter window, miss", T::Gao, 1, false, false, 0, 0, true,
         [](BattleRig& r) { EXPECT_TRUE(r.enemy->currentStateInfo(0).isName("Gao_CounterHit")); }},
        {"split, both bars hit", T::Gao, 2, true, true, 3, 0, true,
         [](BattleRig& r) {
             // The DD attack needs both bars. One bar alone, whichever it is, gives AD and drops
             // the combo to 0.
             EXPECT_TRUE(r.triggered(r.player, "AtkSplit_DD"));
             EXPECT_EQ(r.player->getInt("Comble"), 3);
         }},
        {"split, main bar only", T::Gao, 2, true, false, 0, 0, true,
         [](BattleRig& r) { EXPECT_TRUE(r.triggered(r.player, "AtkSplit_AD")); }},
        {"split, second bar only", T::Gao, 2, false, true, 0, 0, true,
         [](BattleRig& r) { EXPECT_TRUE(r.triggered(r.player, "AtkSplit_AD")); }},
        {"split, neither", T::Gao, 2, false, false, 0, 0, true,
         [](BattleRig& r) {
             // With neither bar hit the "Attack" trigger goes to the split animator, and the
             // player gets no split attack.
             EXPECT_TRUE(r.triggered(r.manager->spiltAnimator.get(), "Attack"));
             EXPECT_FALSE(r.triggered(r.player, "AtkSplit_AD"));
         }},
        {"ring, main hit, pointer on a player block", T::Father, 3, true, true, 2, 3, false,
         [](BattleRig& r) { EXPECT_EQ(r.bar->FatherThrow_QTESuccessTime, 1); }},
        {"ring, main miss, pointer on a player block", T::Father, 3, false, true, 2, 3, false,
         [](BattleRig& r) { EXPECT_EQ(r.bar->FatherThrow_QTESuccessTime, 1); }},
        {"ring, main hit, pointer off", T::Father, 3, true, false, 2, 3, false,
         [](BattleRig& r) { EXPECT_EQ(r.bar->FatherThrow_QTESuccessTime, 0); }},
        {"final struggle, hit", T::FatherFinal, 4, true, false, 3, 4, true,
         [](BattleRig& r) { EXPECT_FLOAT_EQ(r.bar->fatherManager->CurrentPoint, 50 - 14); }},
        {"final struggle, miss", T::FatherFinal, 4, false, false, 0, 4, true,
         [](BattleRig& r) { EXPECT_FLOAT_EQ(r.bar->fatherManager->CurrentPoint, 50 + 10); }},
    };
    (void)trig;
    // A fresh rig for each case, since a press leaves triggers, combo and mode behind that would
    // leak into the next one.
    for (const Judging& c : cases) {
        SCOPED_TRACE(c.what);
        BattleRig rig;
        if (c.opponent == T::Rabbit) {
            // Controller and charging flag are both in place before show, so the rabbit is already
            // charging when the press comes.
            rig.enemy->setController("Battle/Rabbit/Dark Rabbit");
            rig.bar->rabbit_preparingUltimate = true;
        }
        rig.show(c.opponent);
        NewMovebar& bar = *rig.bar;
        bar.type = c.mode;
        // Starting from 2 keeps the three outcomes apart: 3 is a hit that counts, 0 a combo lost,
        // and 2 a press that leaves the combo alone, as in the ring.
        bar.comble = 2;
        bar.isInPlayerArea = c.hit;
        // Tied to mode 2, so that a ring case's pointer flag doesn't also mark the second bar as
        // hit.
        bar.bar2->isInPlayerArea = c.mode == 2 && c.secondOrRing;
        if (c.mode == 3) {
            // Only the ring's turning lets the press in.
            bar.canMove = false;
            bar.bar3->canMove = true;
            bar.bar3->Speed = 360;
            bar.bar3->isInPlayerArea = c.secondOrRing;
        } else {
            bar.canMove = true;
        }
        // For the ring only the pointer decides: a main miss with the pointer on a block still
        // scores 1, and a main hit with the pointer off scores 0.
        bar.Click();
        EXPECT_FALSE(bar.canMove);
        EXPECT_EQ(bar.comble, c.combo);
        EXPECT_EQ(bar.type, c.modeAfter);
        EXPECT_EQ(rig.barAnim->getBool("BarEnd"), c.barEnds);
        if (c.mode == 3) {
            EXPECT_FALSE(bar.bar3->canMove) << "the press stops the ring";
            EXPECT_EQ(bar.bar3->Speed, 0);
            EXPECT_EQ(bar.bar3->barAnim()->speed, 3) << "the ring's clip plays on at triple speed";
        }
        c.check(rig);
        // The first press cleared canMove, and in the ring's case bar3's canMove too, so nothing
        // is left to let this one in. An attack hit judged twice would show a combo of 4.
        bar.Click();
        EXPECT_EQ(bar.comble, c.combo) << "a second press before the next sweep is ignored";
    }
}

// The final struggle's points reveal how often the frame was judged: a miss adds 10 and a hit
// takes 14. A forced miss followed by a judged press would leave about 46 instead of about 60.
TEST(NewMovebar, APressInTheFrameOfTheForcedMissIsJudgedOnce) {
    BattleRig rig;
    rig.show(CH3_EmenyType::FatherFinal);  // each judging moves the struggle by a whole press
    NewMovebar& bar = *rig.bar;
    // At 1 unit a step, -19.5 is less than one step from the left end, so the coming physics step
    // is sure to reach it.
    bar.tran().setLocalPosition({-19.5f, 0, 0});
    // Direction and target are set as a pair to put the hand on its way back; the left end forces
    // a miss only on the return.
    bar.isToturn = false;
    bar.targetCache = bar.left;
    bar.canMove = true;
    // Makes the press a hit if it were judged, so that a wrongly accepted press can't pass for the
    // miss.
    bar.isInPlayerArea = true;
    engine::InputInjector::tapKey(engine::KeyCode::Z);
    rig.h.frame();  // the hand reaches the left end in the physics step, the press comes in the frame step
    // 4 * 0.02 is the struggle's own drift of 4 points a second over this one frame, so 60.08 is
    // expected in all.
    EXPECT_NEAR(bar.fatherManager->CurrentPoint, 50 + 10 + 4 * 0.02f, 1e-4) << "one miss, no hit";
}

// The offset is (100 - health) / 10, to the left for the player and to the right for the enemy: 35
// points left means 65 lost, so -6.5 and 6.5.
TEST(NewMovebar, HealthBarsSitOneUnitAwayPerTenPointsLost) {
    struct Case {
        float playerHP, enemyHP, playerX, enemyX;
    };
    // The last pair shows that neither end is clamped: -20 gives 12 units, and 120 moves the
    // enemy's bar 2 units the other way.
    const Case cases[] = {{100, 100, 0, 0}, {35, 35, -6.5f, 6.5f}, {0, 50, -10, 5}, {-20, 120, -12, -2}};
    BattleRig rig;
    rig.show(CH3_EmenyType::Punk);
    // One rig serves all the cases, which also shows that the place follows from the present
    // health and not from the change since the last frame.
    for (const Case& c : cases) {
        rig.bar->playerHP = c.playerHP;
        rig.bar->enemyHP = c.enemyHP;
        rig.h.frame();
        EXPECT_FLOAT_EQ(rig.bar->PlayerHpObject->transform().localPosition().x, c.playerX) << c.playerHP;
        EXPECT_FLOAT_EQ(rig.bar->EnemyHpObject->transform().localPosition().x, c.enemyX) << c.enemyHP;
    }
}

TEST(NewMovebar, TutorialArrowsMarkTheClosedRunsFadeOnAMissAndGoWithTheFirstHit) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Punk);
    NewMovebar& bar = *rig.bar;
    bar.tutorial = true;
    // Three runs, 3 to 5, 10 to 11 and 17 to 19, but a run counts only once a block that isn't the
    // player's follows it; hence two arrows.
    rig.layout({3, 4, 5, 10, 11, 17, 18, 19});  // the run to block 19 is not closed
    bar.SetTutorialObjects();
    ASSERT_EQ(bar.tutorialObjs.size(), 2u);
    // The animator sits on the arrow's first child, not on the object that is placed over the run.
    auto arrowAnim = [&](int i) {
        return bar.tutorialObjs[i]->transform().child(0)->gameObject().getComponent<engine::Animator>();
    };
    // The mean world x of the tiles from and to included: the middle tile for 3 to 5, and the
    // border between the two for 10 to 11.
    auto meanX = [&](int from, int to) {
        float sum = 0;
        for (int k = from; k <= to; ++k) sum += bar.tile(k)->transform().position().x;
        return sum / static_cast<float>(to - from + 1);
    };
    EXPECT_NEAR(bar.tutorialObjs[0]->transform().position().x, meanX(3, 5), 1e-4);
    EXPECT_NEAR(bar.tutorialObjs[1]->transform().position().x, meanX(10, 11), 1e-4);
    EXPECT_FLOAT_EQ(bar.tutorialObjs[0]->transform().position().y, -6);
    EXPECT_TRUE(arrowAnim(0)->currentStateInfo(1).isName("Tip Arrow_Fade In"));

    // No miss at the left end in the tutorial: the hand sweeps on.
    bar.ResetHand();
    bar.canMove = true;
    // 160 steps are the punk's full sweep there and back, 80 each way, so the hand stands at the
    // left end just where a miss would otherwise be forced.
    rig.h.frames(160);
    EXPECT_TRUE(bar.canMove);
    EXPECT_TRUE(bar.isToturn);
    EXPECT_FALSE(rig.barAnim->getBool("BarEnd"));

    // The hand's real place doesn't matter here: the flag is set and the press made with no frame
    // between them.
    bar.isInPlayerArea = false;
    bar.Click();
    EXPECT_TRUE(bar.tutorial) << "a miss keeps the tutorial";
    EXPECT_TRUE(arrowAnim(0)->currentStateInfo(1).isName("Tip Arrow_Fade Out"));

    // Opens the bar for another press without waiting for a new sweep.
    bar.canMove = true;
    bar.isInPlayerArea = true;
    bar.Click();
    EXPECT_FALSE(bar.tutorial);
    // The arrows are checked after a frame has passed; the vector keeps its two entries, and the
    // handles in them then test false.
    rig.h.frame();
    EXPECT_FALSE(bar.tutorialObjs[0]) << "the first hit removes the arrows for good";
    EXPECT_FALSE(bar.tutorialObjs[1]);
}

// isInPlayerArea has to follow the tile's present kind, not the kind it had when the hand entered.
// Both later layouts are checked with no frame in between, so the change of layout itself must
// update the flag.
TEST(NewMovebar, ANewLayoutUnderTheHandChangesWhatThePressMeets) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Punk);
    NewMovebar& bar = *rig.bar;
    rig.layout({});
    bar.tran().setLocalPosition({BattleRig::middleOf(6), 0, 0});
    rig.h.frame();  // the hand enters block 6's tile
    EXPECT_FALSE(bar.isInPlayerArea);
    rig.layout({5, 6, 7});
    EXPECT_TRUE(bar.isInPlayerArea) << "the tile it stands on became a player block";
    rig.layout({1});
    EXPECT_FALSE(bar.isInPlayerArea);
}

// The shake goes through shakeStage 0, 1 (tiles in the air) and 2 (new layout, bar restarting),
// and isShaking drops a little after stage 2 begins. The bar's animator and the hand are off until
// stage 2 switches them back on.
TEST(NewMovebar, TheShakeThrowsTheBlocksThenSettlesIntoANewLayout) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Gao);
    NewMovebar& bar = *rig.bar;
    rig.barAnim->speed = 1;
    // Set by hand so that the last check can see the end of the shake clear it.
    rig.barAnim->setBool("BarEnd", true);
    bar.ShakeBar();
    EXPECT_FALSE(rig.barAnim->enabled());
    EXPECT_FALSE(bar.getComponent<engine::SpriteRenderer>()->enabled()) << "the hand hides";
    rig.h.runUntil([&] { return bar.shakeStage == 1; }, 1);
    EXPECT_GT(rig.h.time().time, 0.19);
    rig.h.frames(10);
    // The throw moves the tile itself, while the settling check further down looks at its parent.
    EXPECT_GT(bar.tile(0)->transform().localPosition().y, 1) << "the tiles fly";
    ASSERT_TRUE(rig.h.runUntil([&] { return bar.shakeStage == 2; }, 1.2));
    EXPECT_TRUE(rig.barAnim->enabled());
    EXPECT_TRUE(rig.barAnim->currentStateInfo(0).isName("BarReStart"));
    EXPECT_TRUE(bar.getComponent<engine::SpriteRenderer>()->enabled());
    for (int i = 0; i < kBarBlocks; ++i)
        EXPECT_EQ(bar.tile(i)->transform().parent()->localPosition().y, 0) << i;
    EXPECT_TRUE(bar.isShaking);
    // Stage 2 is not yet the end: BarEnd is cleared only once isShaking has dropped.
    ASSERT_TRUE(rig.h.runUntil([&] { return !bar.isShaking; }, 0.3));
    EXPECT_FALSE(rig.barAnim->getBool("BarEnd")) << "the next cycle may start";
}

// Normally the redrawing stops when the first tile is down. Here it never comes down, so only the
// time limit can bring stage 2 and keep the fight from hanging.
TEST(NewMovebar, AShakeWhoseTileNeverSettlesEndsAfterASecondOfRedrawing) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Gao);
    NewMovebar& bar = *rig.bar;
    bar.ShakeBar();
    rig.h.runUntil([&] { return bar.shakeStage == 1; }, 1);
    // Block 0's clip stops with its tile in the air, just before the bar is redrawn.
    rig.h.runFor(0.9);
    // The animator on the tile's parent moves the tile, so it has to be off or it would overwrite
    // the height set next.
    bar.tile(0)->transform().parent()->gameObject().getComponent<engine::Animator>()->setEnabled(false);
    bar.tile(0)->transform().setLocalPosition({0, 4, 0});
    rig.h.runFor(0.15);
    // Each redraw takes numbers from the bag, so a changed count shows that the layout is being
    // drawn anew.
    const int bagBefore = bar.bag.randomCount;
    rig.h.frames(3);
    EXPECT_EQ(bar.shakeStage, 1) << "redrawn every frame while the first tile is up";
    EXPECT_NE(bar.bag.randomCount, bagBefore);
    EXPECT_TRUE(rig.h.runUntil([&] { return bar.shakeStage == 2; }, 1.1));
}

// Pausing ends the shake as far as isShaking tells, yet every block's clip runs on at a fifth of
// its speed instead of stopping.
TEST(NewMovebar, PauseShakingLetsTheBlocksDriftSlowly) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Gao);
    rig.bar->ShakeBar();
    rig.h.frames(5);
    rig.bar->PauseShaking();
    EXPECT_FALSE(rig.bar->isShaking);
    for (int i = 0; i < kBarBlocks; ++i)
        EXPECT_FLOAT_EQ(
            rig.bar->tile(i)->transform().parent()->gameObject().getComponent<engine::Animator>()->speed,
            0.2f);
}
