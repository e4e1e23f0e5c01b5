// The chase runner: the hop's target lane, held keys and the repeat counter, hits during and after the hurt
// effect, and death.
#include <gtest/gtest.h>

#include "chase_rig.h"

using engine::KeyCode;
using Dir = ParkourPlayer::ControlMoveDirection;

TEST(ChaseRunner, AHopRoundsToTheNearestLaneHalvesToEvenAndStaysOnTheTrack) {
    ChaseRig rig;
    struct Case {
        float x;
        Dir direction;
        int lane;
    };
    // The position is rounded first, the step added and the result held within -3 to 3. So 0.5 to
    // the right is 0 + 1 = 1, and 1.5 is 2 + 1 = 3; stepping first and rounding 2.5 would give 2.
    // From 2.6 the sum 3 + 1 = 4 is held at 3.
    const Case cases[] = {
        {0, Dir::Right, 1},     {0.5f, Dir::Right, 1},   {0.5f, Dir::Left, -1}, {1.5f, Dir::Right, 3},
        {-2.5f, Dir::Left, -3}, {-2.5f, Dir::Right, -1}, {2.5f, Dir::Left, 1},  {0.49f, Dir::Left, -1},
        {3, Dir::Right, 3},     {-3, Dir::Left, -3},     {2.6f, Dir::Right, 3}, {-0.51f, Dir::Right, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rig.runner->HopTarget(c.x, c.direction), c.lane)
            << "from " << c.x << (c.direction == Dir::Right ? " right" : " left");

    // A longer step is held at the edge as well: 2 + 2 = 4 becomes 3, while 0.5 rounds to 0 and
    // gives -2.
    rig.runner->gridPerMove = 2;
    EXPECT_EQ(rig.runner->HopTarget(2, Dir::Right), 3);
    EXPECT_EQ(rig.runner->HopTarget(0.5f, Dir::Left), -2);
}

TEST(ChaseRunner, AHeldKeyHopsEveryQuarterSecondToTheEdge) {
    ChaseRig rig;
    // A hop needs the repeat counter to have passed its limit, so a key pressed sooner would wait
    // and the times below would shift.
    rig.run(0.3);  // longer than the repeat time since control began
    rig.press(KeyCode::RightArrow);
    rig.h.frame();
    EXPECT_TRUE(rig.runner->IsMoving()) << "the first hop starts at once";
    rig.run(0.2);
    EXPECT_EQ(rig.laneX(), 1) << "a lane takes 0.2 s at speed 5";
    EXPECT_FALSE(rig.runner->IsMoving());
    // 0.28 s after the press the second hop is under way. It ends at about 0.46 s, the third runs
    // from 0.52 to 0.72 s, and the edge is reached within the next 0.6 s.
    rig.run(0.06);
    EXPECT_TRUE(rig.runner->IsMoving()) << "the next hop 0.26 s after the first";
    rig.run(0.6);
    EXPECT_EQ(rig.laneX(), 3);
    // At the edge the held key still hops: each hop ends at once and starts the repeat count again.
    rig.run(0.2);
    EXPECT_EQ(rig.laneX(), 3);
    // A counter that had run on since the third hop would be well above this, so a value below
    // 0.26 shows that hops at the edge still reset it.
    EXPECT_LT(rig.runner->moveRepeatCounter, 0.26f);
    rig.release(KeyCode::RightArrow);
    rig.run(0.5);
    EXPECT_FALSE(rig.runner->isInputting);
    // With no key held nothing resets the counter, so it has grown by the whole 0.5 s.
    EXPECT_GT(rig.runner->moveRepeatCounter, 0.45f);
}

TEST(ChaseRunner, TheLaterOfTwoHeldKeysWinsAndReleasingTheOtherDoesNotStopIt) {
    ChaseRig rig;
    rig.run(0.3);
    rig.press(KeyCode::A);
    rig.run(0.1);
    EXPECT_EQ(rig.runner->currentControlMovingDir, Dir::Left);
    rig.press(KeyCode::D);  // while A is still held
    // The first hop, to lane -1, is finished before the right hop begins; the later key only
    // changes the direction of the next hop. Two hops to the right then lead from -1 over 0 to 1.
    rig.run(0.3);
    EXPECT_EQ(rig.runner->currentControlMovingDir, Dir::Right);
    rig.release(KeyCode::A);
    rig.run(0.2);
    EXPECT_TRUE(rig.runner->isInputting) << "releasing the earlier key leaves the later one repeating";
    rig.release(KeyCode::D);
    rig.run(0.5);
    EXPECT_FALSE(rig.runner->isInputting);
    EXPECT_EQ(rig.laneX(), 1) << "left once, then right twice";
}

TEST(ChaseRunner, WhileNotControllableInputIsIgnoredAndTheRepeatCountStands) {
    ChaseRig rig;
    // Shorter than the repeat time, so the left key is registered as held but no hop starts before
    // control is taken away. That is why the lane is still 0 further down.
    rig.run(0.1);
    rig.press(KeyCode::LeftArrow);
    rig.h.frame();
    EXPECT_TRUE(rig.runner->isInputting);
    rig.runner->Controllable(false);
    const float counter = rig.runner->moveRepeatCounter;
    rig.press(KeyCode::RightArrow);
    rig.run(1);
    // Exact equality is meant: the counter is not advanced at all during the 50 frames without
    // control.
    EXPECT_EQ(rig.runner->moveRepeatCounter, counter);
    EXPECT_EQ(rig.runner->currentControlMovingDir, Dir::Left) << "a press is ignored";
    EXPECT_EQ(rig.laneX(), 0);
    rig.runner->InputDown("Right");  // an on-screen button is ignored too
    EXPECT_EQ(rig.runner->currentControlMovingDir, Dir::Left);
    rig.release(KeyCode::LeftArrow);
    rig.h.frame();
    EXPECT_FALSE(rig.runner->isInputting) << "a release still clears the held direction";
}

TEST(ChaseRunner, ButtonNamesOtherThanRightMeanLeft) {
    ChaseRig rig;
    struct Case {
        const char* down;
        Dir direction;
    };
    // The comparison is exact and respects case, so "right" and an empty name both count as left.
    for (Case c : {Case{"Right", Dir::Right}, Case{"Left", Dir::Left}, Case{"right", Dir::Left},
                   Case{"", Dir::Left}}) {
        rig.runner->InputDown(c.down);
        EXPECT_EQ(rig.runner->currentControlMovingDir, c.direction) << '"' << c.down << '"';
    }
    // Only the release of the direction now held clears the input. The last press was the empty
    // name, meaning left, so "Right" does nothing and "Up", which also means left, ends it.
    rig.runner->InputUp("Right");
    EXPECT_TRUE(rig.runner->isInputting) << "the held direction is left";
    rig.runner->InputUp("Up");
    EXPECT_FALSE(rig.runner->isInputting);
}

TEST(ChaseRunner, AHitHurtsOnceAndHealthFallsWhenTheHurtEffectEnds) {
    ChaseRig rig;
    int hurts = 0;
    rig.runner->PlayerHurt.add(*rig.runner, [&](engine::Component&) { ++hurts; });
    rig.obstacle({0, 0});
    rig.h.frame();
    EXPECT_EQ(hurts, 1);
    EXPECT_TRUE(rig.runner->IsHurting());
    EXPECT_EQ(rig.runner->HP, 3);
    rig.obstacle({0, 0.2f});  // a second obstacle touched during the effect
    rig.run(0.6);
    // Only 0.62 s have passed, so the second obstacle is met entirely inside the effect of the
    // first.
    EXPECT_EQ(hurts, 1) << "no hit is taken while the hurt effect runs";
    EXPECT_EQ(rig.runner->HP, 3) << "health falls only when the effect ends";
    // Six waits of 0.14 s, seven frames each, make the 0.84 s; the run now stands at 0.92 s,
    // safely past the end.
    rig.run(0.3);  // each of the six waits ends on a frame: 0.84 s at 50 frames a second
    EXPECT_FALSE(rig.runner->IsHurting());
    EXPECT_EQ(rig.runner->HP, 2);
    EXPECT_TRUE(rig.body->enabled()) << "six toggles: the sprite ends as it began";
}

TEST(ChaseRunner, TriggersAndUntaggedBoxesAreNoHit) {
    ChaseRig rig;
    // One box has the right tag but is a trigger, the other is solid but untagged. A hit needs
    // both a solid box and the tag.
    rig.obstacle({0, 0}, {1, 1}, true);
    rig.obstacle({0, 0}, {1, 1}, false, "Untagged");
    rig.run(0.2);
    EXPECT_FALSE(rig.runner->IsHurting());
    EXPECT_EQ(rig.runner->HP, 3);
}

TEST(ChaseRunner, TheLastHitKillsOnceOnTheFrameAfterHealthReachesZero) {
    ChaseRig rig;
    rig.runner->HP = 1;
    int deaths = 0;
    rig.runner->PlayerDead.add(*rig.runner, [&](engine::Component&) { ++deaths; });
    engine::GameObject* first = rig.obstacle({0, 0});
    rig.h.frame();
    // Stops on the very frame in which the health becomes 0, which is what lets the next check see
    // a runner with no health that is not yet dead.
    rig.h.runUntil([&] { return rig.runner->HP == 0; }, 1);
    EXPECT_FALSE(rig.runner->IsDead()) << "the death check runs in the next frame step";
    rig.h.frame();
    EXPECT_TRUE(rig.runner->IsDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(rig.runner->deaths, 1);
    // The old obstacle is removed and a new one made so that a fresh contact begins; an overlap
    // that merely went on would prove nothing about a dead runner.
    rig.h.engine().destroyImmediate(first);
    rig.obstacle({0, 0});
    rig.press(KeyCode::RightArrow);
    rig.run(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(rig.runner->deaths, 1);
    EXPECT_FALSE(rig.runner->IsHurting()) << "a dead runner takes no hits";
    EXPECT_EQ(rig.laneX(), 0) << "and no hops";
}
