// The fighters' animation events: the damage they deal, health bars moved in the same call, and the final
// hit that ends the battle.
#include <gtest/gtest.h>

#include "battle_rig.h"

// Calls the events directly, as a clip would, and checks without running a frame, so that anything
// left for the bar's next update would fail.
TEST(FighterEvents, DamageLandsAndMovesOnlyTheHealthBars) {
    struct Case {
        const char* what;
        CH3_EmenyType opponent;
        bool charging;
        bool attack;  // the player's attack, else the opponent's
        float damage, playerHP, enemyHP;
    };
    // Gao takes 15 * 2 / 3 = 10, which leaves 90. The charging rabbit's blow empties the player's
    // health whatever its damage says: 5 takes all 100 here.
    const Case cases[] = {
        {"attack on Gao: two thirds", CH3_EmenyType::Gao, false, true, 15, 100, 90},
        {"attack on the punk", CH3_EmenyType::Punk, false, true, 15, 100, 85},
        {"hurt by the punk", CH3_EmenyType::Punk, false, false, 20, 80, 100},
        {"hurt by the rabbit", CH3_EmenyType::Rabbit, false, false, 5, 95, 100},
        {"hurt by the charging rabbit: fatal", CH3_EmenyType::Rabbit, true, false, 5, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleRig rig;
        rig.show(c.opponent);
        NewMovebar& bar = *rig.bar;
        bar.rabbit_preparingUltimate = c.charging;
        // A throw waiting to start: a second frame step of the bar would move it on.
        bar.isThrowing = true;
        if (c.attack)
            rig.playerEvents->AttackDamage(c.damage);
        else
            rig.playerEvents->HurtDamage(c.damage);
        EXPECT_FLOAT_EQ(bar.playerHP, c.playerHP);
        EXPECT_FLOAT_EQ(bar.enemyHP, c.enemyHP);
        // The health objects slide apart by a tenth of the lost health: 20 lost by the player
        // gives x = -2, and 10 lost by the opponent gives x = 1.
        EXPECT_FLOAT_EQ(bar.PlayerHpObject->transform().localPosition().x, -(100 - c.playerHP) / 10);
        EXPECT_FLOAT_EQ(bar.EnemyHpObject->transform().localPosition().x, (100 - c.enemyHP) / 10);
        EXPECT_EQ(bar.fatherThrow_Stage, -2) << "the bar's frame step did not run again";
    }
}

// Damage equal to the full health leaves exactly 0, which must already count as beaten.
TEST(FighterEvents, HealthExactlyGoneWinsAndTheManagerEndsTheBattle) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Punk);
    std::optional<bool> won;
    rig.manager->ExitBattleEvent.add([&](engine::Object*, const ExitBattleArgs& e) { won = e.playerWin; });
    rig.playerEvents->AttackDamage(100);
    EXPECT_EQ(rig.bar->enemyHP, 0);
    EXPECT_EQ(rig.player->speed, 0) << "the winner freezes";
    EXPECT_FLOAT_EQ(rig.enemy->speed, 0.03f);
    EXPECT_TRUE(rig.enemy->currentStateInfo(0).isName("FinalHurt"));
    EXPECT_FALSE(rig.barAnim->gameObject().activeSelf()) << "the bar goes";
    // Brackets the delay: nothing may come by 1.4 s, and the event must follow by about 1.7 s.
    rig.h.runFor(1.4);
    EXPECT_FALSE(won) << "the final hit plays for 1.5 s first";
    ASSERT_TRUE(rig.h.runUntil([&] { return won.has_value(); }, 0.3));
    EXPECT_TRUE(*won);
    EXPECT_FALSE(rig.manager->battleGameobject->activeSelf());
}

// With the double active, both opponents must fall, each in its own state and the double at the
// same slow speed as a beaten fighter. Gao's two-thirds rule turns the 15 into 10, still more than
// the 5 health left.
TEST(FighterEvents, BeatingGaoWithHisDoubleOutFellsThemBoth) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Gao);
    engine::Animator* twin = rig.manager->spiltAnimator.get();
    // Switched on after show(), once the rig that holds the fighters is active and its parts have
    // started.
    twin->gameObject().setActive(true);
    rig.bar->enemyHP = 5;
    rig.playerEvents->AttackDamage(15);
    EXPECT_TRUE(rig.enemy->currentStateInfo(0).isName("FinalHurt Spilt"));
    EXPECT_TRUE(twin->currentStateInfo(0).isName("FinalHurt"));
    EXPECT_FLOAT_EQ(twin->speed, 0.03f);
}

// Unlike an ordinary ending, which hides the bar, a loss during the shake leaves it active and
// slows the flying blocks to 0.2. The shake therefore has to be started before the fatal blow.
TEST(FighterEvents, LosingWhileTheBlocksFlyKeepsTheBarInViewDrifting) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Gao);
    rig.bar->ShakeBar();
    rig.player->play("Hurt_C");
    // More than the full 100 health, so the blow is fatal without any charge.
    rig.playerEvents->HurtDamage(150);
    EXPECT_FALSE(rig.bar->isShaking);
    EXPECT_TRUE(rig.barAnim->gameObject().activeSelf());
    // The animator that moves a block sits on the tile's parent, not on the tile itself.
    EXPECT_FLOAT_EQ(
        rig.bar->tile(3)->transform().parent()->gameObject().getComponent<engine::Animator>()->speed, 0.2f);
    EXPECT_FLOAT_EQ(rig.player->speed, 0.03f);
    EXPECT_EQ(rig.enemy->speed, 0);
}

TEST(FighterEvents, TheChargingRabbitsFatalBlowEndsInSilenceAfterLonger) {
    BattleRig rig;
    // Changed before show(), so that the rig's parts start with the rabbit's controller already in
    // place.
    rig.enemy->setController("Battle/Rabbit/Dark Rabbit");
    rig.show(CH3_EmenyType::Rabbit);
    rig.bar->rabbit_preparingUltimate = true;
    std::optional<bool> won;
    rig.manager->ExitBattleEvent.add([&](engine::Object*, const ExitBattleArgs& e) { won = e.playerWin; });
    auto* finalSound = rig.player->transform()
                           .find("Final Hit Effect Sound")
                           ->gameObject()
                           .getComponent<engine::AudioSource>();
    // One point of damage is enough, since the charge alone makes the blow fatal.
    rig.playerEvents->HurtDamage(1);
    rig.h.frame();
    EXPECT_FALSE(finalSound->isPlaying());
    // The event must fall between about 4.3 and 4.7 s, some three seconds later than after an
    // ordinary final hit.
    rig.h.runFor(4.3);
    EXPECT_FALSE(won);
    ASSERT_TRUE(rig.h.runUntil([&] { return won.has_value(); }, 0.4));
    EXPECT_FALSE(*won);
}
