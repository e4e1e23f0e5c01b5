// The final struggle: the lines of its win and its loss, the steady force and the pulls, and the hand-over to
// the battle manager with the right fade.
#include <gtest/gtest.h>

#include <optional>

#include "battle_rig.h"
#include "engine/render/camera.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/util/misc.h"

namespace {

// The rig in the final struggle with the fade-in over; the struggle as the case sets it.
struct Struggle {
    // Built before the constructor's body runs, which relies on the loaded scene and the manager.
    BattleRig rig{true};
    FatherBattle* father = nullptr;
    std::optional<bool> outcome;
    // Negative until the moment has been recorded; play() relies on this to note the end only
    // once.
    double endedAt = -1, raisedAt = -1;

    Struggle() {
        // Lets the 2 s fade-in finish before the struggle is shown. Otherwise the exit's fade
        // would have to wait for it, and the times measured from the end to the event would be too
        // long.
        rig.h.runFor(2.1);
        rig.show(CH3_EmenyType::FatherFinal);
        father = rig.bar->fatherManager.get();
        // The handler keeps a pointer to this object, so a Struggle must stay where it was built
        // and not be copied or moved.
        rig.manager->ExitBattleEvent.add([this](engine::Object*, const ExitBattleArgs& e) {
            outcome = e.playerWin;
            raisedAt = rig.h.time().time;
        });
    }
    // Runs until the exit event, noting when the struggle ended.
    bool play(double seconds) {
        // Polls the struggle while the engine runs, so endedAt is the time of the first poll that
        // finds it ended, even if that happened in an earlier frame. Returns false when no exit
        // event came in the given time.
        return rig.h.runUntil(
            [&] {
                if (endedAt < 0 && father->ended()) endedAt = rig.h.time().time;
                return outcome.has_value();
            },
            seconds);
    }
    float clip(const char* name) {
        return Orvanne::Miscellaneous::Misc::GetAnimationClipLength(*father->getComponent<engine::Animator>(),
                                                                    name);
    }
};

}  // namespace

TEST(FatherBattle, StartsTheFinalStruggleWithoutHealthBars) {
    Struggle s;
    EXPECT_TRUE(s.father->gameObject().activeSelf());
    EXPECT_EQ(s.rig.bar->type, BarMode::FinalStruggle);
    EXPECT_EQ(s.rig.bar->Speed, 1);
    EXPECT_FALSE(s.rig.bar->PlayerHpObject->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(s.rig.bar->EnemyHpObject->transform().parent()->gameObject().activeSelf());
}

// The two lines read different values on different scales: the win looks at the shown position (0
// to 1), the loss at the real one (0 to 100). Each case puts only one of them past its line, and
// the other in the middle.
TEST(FatherBattle, WinAndLossLines) {
    struct Case {
        const char* what;
        float point, shown;
        bool win;
        const char* ending;
        float endingWait, fade;
    };
    const Case cases[] = {
        {"the shown position near the player wins at the first step", 50, 0.05f, true, "Dad Kill", 1, 3},
        {"the real position at 99 loses while the shown one lags", 99, 0.5f, false, "Execute", 0.4f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Struggle s;
        s.father->CurrentPoint = c.point;
        s.father->CurrentPointCache = c.shown;
        s.rig.h.frame();
        EXPECT_TRUE(s.father->ended()) << "decided in the first physics step";
        EXPECT_FALSE(s.rig.barAnim->gameObject().activeSelf()) << "the bar goes";
        ASSERT_TRUE(s.play(12));
        EXPECT_EQ(*s.outcome, c.win);
        // The pause and the fade add 1 + 3 = 4 s to the clip after a win, and 0.4 + 2 = 2.4 s
        // after a loss.
        const double expected = s.clip(c.ending) + c.endingWait + c.fade;
        EXPECT_NEAR(s.raisedAt - s.endedAt, expected, 0.1)
            << "the ending clip, the pause, then the manager's fade";
    }
}

// Starting at 92, the miss and one frame have to make up the 7 that are left to the loss line.
// Click() itself only moves the point; the physics step that follows decides.
TEST(FatherBattle, AFailedPressLiftingThePointTo99LosesAtTheNextStep) {
    Struggle s;
    s.father->CurrentPoint = 92;
    s.rig.bar->canMove = true;
    s.rig.bar->isInPlayerArea = false;
    s.rig.bar->Click();
    s.rig.h.frame();
    EXPECT_TRUE(s.father->ended());
    ASSERT_TRUE(s.play(8));
    EXPECT_FALSE(*s.outcome);
}

// Takes two frames on purpose: the first brings the point back to 0, and the second finds it there
// and drops the steady force.
TEST(FatherBattle, ThePointStaysAtOrAbove0AndTheFathersForceStopsThere) {
    Struggle s;
    s.father->CurrentPoint = -12;  // after a hit
    s.rig.h.frame();
    EXPECT_EQ(s.father->CurrentPoint, 0);
    s.rig.h.frame();
    EXPECT_EQ(s.father->UsuallyForce, 0);
    s.rig.h.frames(10);
    EXPECT_EQ(s.father->CurrentPoint, 0);
}

TEST(FatherBattle, APullShiftsTheShownPositionTowardsThePlayer) {
    Struggle s;
    s.father->UsuallyForce = 0;
    // Equal bounds leave the random pull a single value, 10, and the steady force is already off,
    // so the target is exactly 0.4. The shown position starts 0.05 away, well within the travel
    // the frames allow.
    s.father->MinRange = s.father->Maxrange = 10;
    s.father->CurrentPointCache = 0.45f;
    s.rig.h.frames(100);  // 2 s: 0.3 of travel at most
    EXPECT_NEAR(s.father->CurrentPointCache, 0.4f, 1e-4) << "(50 - 10) / 100";
}
