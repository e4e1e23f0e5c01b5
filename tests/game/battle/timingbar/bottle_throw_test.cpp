// The father's bottle throw: the ring events decide between a dodge and a hit, the flight does not depend on
// the frame rate, a bottle that misses ends its throw, and the shards of the last blow drift.
#include <gtest/gtest.h>

#include "battle_rig.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace {

// Runs a throw to its end, pressing once per ring event with the pointer on a player block or not as the
// plan says; the game seconds it took, or a negative number when it did not end in time.
double throwBottle(BattleRig& rig, std::vector<bool> plan, double dt = engine::Time::kPhysicsStep) {
    NewMovebar& bar = *rig.bar;
    bar.type = BarMode::FatherThrow;
    bar.isThrowing = true;
    size_t press = 0;
    const double start = rig.h.time().time;
    const bool ended = rig.h.runUntil(
        [&] {
            Bar3& ring = *bar.bar3;
            if (ring.canMove && ring.Speed >= 360 && press < plan.size()) {
                ring.isInPlayerArea = plan[press++];
                bar.Click();
            }
            return !bar.isThrowing;
        },
        30, dt);
    return ended ? rig.h.time().time - start : -1;
}

}  // namespace

TEST(BottleThrow, TwoRingSuccessesDodgeFewerAreAHit) {
    struct Case {
        std::vector<bool> plan;
        float playerHP;  // after the throw
    };
    for (const Case& c :
         {Case{{true, true, false}, 100}, Case{{true, false, false}, 80}, Case{{false, false, false}, 80}}) {
        BattleRig rig;
        rig.show(CH3_EmenyType::Father);
        NewMovebar& bar = *rig.bar;
        bar.comble = 4;
        rig.barAnim->setBool("BarEnd", true);
        ASSERT_GT(throwBottle(rig, c.plan), 0);
        rig.h.runFor(1);  // the hurt clip lands its damage
        EXPECT_EQ(bar.playerHP, c.playerHP);
        EXPECT_EQ(bar.comble, c.playerHP < 100 ? 0 : 4) << "a hit loses the combo";
        EXPECT_EQ(bar.type, BarMode::Attack);
        EXPECT_EQ(bar.fatherThrow_Stage, -2);
        EXPECT_EQ(bar.FatherThrow_QTECount, 0);
        EXPECT_FALSE(bar.bottle);
        EXPECT_FALSE(rig.barAnim->getBool("BarEnd")) << "the next cycle starts";
        EXPECT_TRUE(engine::nearlyEqual(bar.mainCamera->transform().position(), {-1.5f, -100, -10}));
        EXPECT_EQ(bar.mainCamera->orthographicSize, 10);
        EXPECT_TRUE(engine::nearlyEqual(rig.enemy->transform().position(), {0, -98.15f, 0}));
    }
}

TEST(BottleThrow, TheFlightTakesTheSameGameTimeAtAnyFrameRate) {
    auto timeAt = [](double dt) {
        BattleRig rig;
        rig.show(CH3_EmenyType::Father);
        return throwBottle(rig, {true, true, true}, dt);
    };
    const double t60 = timeAt(1.0 / 60);
    const double t30 = timeAt(1.0 / 30);
    ASSERT_GT(t60, 0);
    ASSERT_GT(t30, 0);
    EXPECT_NEAR(t30, t60, 0.4) << "each of its stages ends on a frame";
}

TEST(BottleThrow, ABottleThatNeverComesNearThePlayerEndsAtTheEndOfItsPath) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Father);
    rig.player->transform().setLocalPosition({-120, -2.36f, 0});
    ASSERT_GT(throwBottle(rig, {true, true, true}), 0);
    EXPECT_EQ(rig.bar->playerHP, 100);
}

TEST(BottleThrow, TheDodgedBottleIsPastThePlayerAtMinus30) {
    BattleRig rig;
    rig.show(CH3_EmenyType::Father);
    NewMovebar& bar = *rig.bar;
    bar.type = BarMode::FatherThrow;
    bar.isThrowing = true;
    bar.FatherThrow_QTESuccessTime = 2;
    bar.fatherThrow_Stage = 9;
    bar.bottle = rig.h.engine().instantiate("CH3 Bottle", {-30, -100, 0});
    rig.h.frame();
    EXPECT_EQ(bar.fatherThrow_Stage, 10);
    EXPECT_EQ(bar.bottle->transform().position().x, -30) << "already there: it does not move on";
}

TEST(BottleThrow, TheShardsOfTheLastBlowDriftAndTheOthersBurst) {
    struct Case {
        float playerHP, gravity;
    };
    for (Case c : {Case{20, 0.03f}, Case{20.5f, 1}}) {
        BattleRig rig;
        rig.show(CH3_EmenyType::Father);
        NewMovebar& bar = *rig.bar;
        bar.playerHP = c.playerHP;
        bar.type = BarMode::FatherThrow;
        bar.isThrowing = true;
        bar.fatherThrow_Stage = 9;
        rig.enemy->transform().setPosition(NewMovebar::FatherThrow_FatherPosition);  // he walks back after it
        engine::Handle<engine::GameObject> bottle = rig.h.engine().instantiate("CH3 Bottle", {-7, -98.5f, 0});
        bar.bottle = bottle;
        rig.h.frame();  // at the player: the impact
        EXPECT_FALSE(bottle->getComponent<engine::SpriteRenderer>()->enabled());
        for (engine::Transform* shard : bottle->transform().children())
            EXPECT_FLOAT_EQ(shard->gameObject().getComponent<engine::Rigidbody2D>()->gravityScale, c.gravity)
                << c.playerHP;
        rig.h.frame();  // the forces act in the next physics step
        ASSERT_TRUE(bottle);
        float fastest = 0;
        for (engine::Transform* shard : bottle->transform().children())
            fastest = std::max(
                fastest, shard->gameObject().getComponent<engine::Rigidbody2D>()->velocity().magnitude());
        EXPECT_GT(fastest, c.playerHP <= 20 ? 0.f : 1.f) << "the shards fly";
        EXPECT_LT(fastest, c.playerHP <= 20 ? 1.f : 1000.f) << "the last blow's shards drift slowly";
        EXPECT_TRUE(rig.player->currentStateInfo(0).isName("Hurt"));
    }
}
