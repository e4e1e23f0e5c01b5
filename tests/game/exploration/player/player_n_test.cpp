// The chapter-1 player: facing, keys and taps with their bounds and filters, step lengths, the doll-pile
// jump, stopping and redirecting a walk, the walk back to the cell centre, fades, locks, and what a scene
// without a hub, a journal or the player's children still gets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/exploration/path/astar.h"
#include "game/exploration/player_world.h"

using engine::InputInjector;
using engine::KeyCode;
using engine::Vec3;
using grid_world::cell;

namespace {
// RoomTest brings the harness, the grid and room(), which builds the player and runs one frame so
// that it has started. The facing is an integer in the animator, and the cases below read it as 0
// right, 1 up, 2 left and 3 down.
struct PlayerNTest : player_world::RoomTest<Player_n> {
    int direction() { return player->Anim()->getInt("Direction"); }
    // The key is down for exactly one frame, so a press asks for one cell and no more. No frame
    // runs after the release: a test that wants to see where the walk ends has to run on by
    // itself, usually with walkEnds.
    void press(KeyCode key) {
        InputInjector::keyDown(key);
        h.frame();
        InputInjector::keyUp(key);
    }
};

// Six columns by four rows without a wall, so points inside have x between 0 and 6 and y between 0
// and 4. In these pictures the first string is the top row, which matters once a room has walls.
const std::vector<std::string> kOpenRoom = {
    "......",
    "......",
    "......",
    "......",
};

}  // namespace

// The centre is the whole part of a coordinate plus 0.5, cut towards zero and not rounded down.
// Both controllers must agree on it, since either may be handed the same point.
TEST(PlayerCells, CorrectionCutsTowardsZeroAndDropsDepth) {
    struct Case {
        Vec3 point, centre;
    };
    // For -0.3 the whole part is 0, so the centre is 0.5, where rounding down would give -0.5;
    // -1.2 gives -1 + 0.5 = -0.5. A point just left of the grid therefore lands in column 0, which
    // is why bounds have to be tested on the raw point. 3.997 stays in column 3.
    const Case cases[] = {
        {{2.2f, 3.9f, 0}, {2.5f, 3.5f, 0}},    {{-0.3f, 2.7f, 0}, {0.5f, 2.5f, 0}},
        {{-1.2f, -0.4f, 0}, {-0.5f, 0.5f, 0}}, {{4, 5, -10}, {4.5f, 5.5f, 0}},
        {{3.997f, 1, 0}, {3.5f, 1.5f, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Player_n::Correction(c.point), c.centre) << c.point.x << "," << c.point.y;
        EXPECT_EQ(Player_Second::Correction(c.point), c.centre) << c.point.x << "," << c.point.y;
    }
}

// DirectionSet compares the sizes of the x and y differences and takes the axis of the larger one.
// CheckDirection tells whether the player already has the facing that DirectionSet would give it.
TEST_F(PlayerNTest, FacesByTheLargerDifferenceAndKeepsItsFacingOnATie) {
    room(kOpenRoom, cell(2, 2));
    struct Case {
        Vec3 goal;
        int before, after;
    };
    // The player stands at (2.5, 2.5). The goal (2.6, 2.55) is 0.1 away in x and 0.05 in y, so it
    // is faced to the right; (2.45, 2.4) is 0.05 and 0.1, so it is faced downwards. Equal
    // differences, and the player's own place, leave the facing alone.
    const Case cases[] = {
        {{3.5f, 2.5f, 0}, 3, 0}, {{1.5f, 2.5f, 0}, 0, 2},  {{2.5f, 3.5f, 0}, 0, 1},
        {{2.5f, 1.5f, 0}, 0, 3}, {{2.6f, 2.55f, 0}, 3, 0}, {{2.45f, 2.4f, 0}, 0, 3},
        {{3.5f, 3.5f, 0}, 2, 2}, {{1.5f, 1.5f, 0}, 1, 1},  {{2.5f, 2.5f, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        player->Anim()->setInt("Direction", c.before);
        // The question has to come before DirectionSet, which would make the answer true for all
        // goals. On a tie it is true as well, because nothing would change.
        EXPECT_EQ(player->CheckDirection(c.goal), c.before == c.after) << c.goal.x << "," << c.goal.y;
        player->DirectionSet(c.goal);
        EXPECT_EQ(direction(), c.after) << c.goal.x << "," << c.goal.y;
    }
}

TEST_F(PlayerNTest, KeysWalkOneCellAndTurnTheSameWhenTheWalkIsRefused) {
    player_world::Scheme keys(true);
    // The wall at (2, 1) stands directly right of the start; the one at (3, 2) belongs to the top
    // row. The bottom row is free, so the edge cases run there.
    room({"...#", "..#.", "...."}, cell(1, 1));
    struct Case {
        const char* what;
        Vec3 from;
        KeyCode key;
        Vec3 to;
        int facing;
    };
    const Case cases[] = {
        {"right against a wall", cell(1, 1), KeyCode::RightArrow, cell(1, 1), 0},
        {"left", cell(1, 1), KeyCode::LeftArrow, cell(0, 1), 2},
        {"left off the grid", cell(0, 1), KeyCode::LeftArrow, cell(0, 1), 2},
        {"up", cell(1, 1), KeyCode::UpArrow, cell(1, 2), 1},
        {"down off the grid", cell(1, 0), KeyCode::DownArrow, cell(1, 0), 3},
        {"right to the edge", cell(2, 0), KeyCode::RightArrow, cell(3, 0), 0},
        {"right past the edge", cell(3, 0), KeyCode::RightArrow, cell(3, 0), 0},
    };
    for (const Case& c : cases) {
        player->transform().setPosition(c.from);
        // The facing before the press differs from the expected one: 3 where 1 is expected,
        // otherwise 1. A refused key that forgot to turn the player would otherwise pass
        // unnoticed.
        player->Anim()->setInt("Direction", c.facing == 1 ? 3 : 1);
        press(c.key);
        ASSERT_TRUE(player_world::walkEnds(h, *player)) << c.what;
        EXPECT_EQ(at(), c.to) << c.what;
        EXPECT_EQ(direction(), c.facing) << c.what;
        EXPECT_FALSE(player->Anim()->getBool("Move")) << c.what;
        EXPECT_TRUE(player->Anim()->getBool("Idle")) << c.what;
    }
    // Both keys held walk sideways; a key held walks on cell by cell.
    player->transform().setPosition(cell(0, 0));
    // Half a second is 25 steps of 0.1, up to 2.5 units along the free bottom row. One press would
    // end at x 1.5, so reaching 2.5 shows that a held key starts the next cell by itself. A y of
    // exactly 0.5 shows that the up key was passed over, not mixed in.
    InputInjector::keyDown(KeyCode::RightArrow);
    InputInjector::keyDown(KeyCode::UpArrow);
    h.runFor(0.5);
    InputInjector::releaseAll();
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(at().y, 0.5f);
    EXPECT_GE(at().x, 2.5f) << "on past the first cell";
}

// A physics step is 0.02 s, so speed 5 gives 5 * 0.02 = 0.1 a step, and 0.07 into the pile at (2,
// 0). The target cell decides: walking out of the pile to (3, 0) is at full speed again.
TEST_F(PlayerNTest, AStepIsSpeedTimesThePhysicsStepAndSevenTenthsOfItIntoADollPile) {
    room({"..D.."}, cell(0, 0), 5);
    struct Case {
        Vec3 from, to;
        float step;
    };
    for (const Case c : {Case{cell(0, 0), cell(1, 0), 0.1f}, Case{cell(1, 0), cell(2, 0), 0.07f},
                         Case{cell(2, 0), cell(3, 0), 0.1f}}) {
        player->transform().setPosition(c.from);
        player->Move(c.to);
        // Taken after Move and before the frame, so the difference below is exactly one physics
        // step.
        const Vec3 start = at();
        h.frame();
        EXPECT_NEAR(at().x - start.x, c.step, 1e-5f) << c.from.x;
        EXPECT_EQ(player->FinalGridPosition, c.to) << "the cell it heads for";
        ASSERT_TRUE(player_world::walkEnds(h, *player));
        // The walk has to end on the centre although the steps don't divide the cell evenly: 14
        // steps of 0.07 make 0.98, and the last one may cover only the remaining 0.02.
        EXPECT_EQ(at(), c.to);
    }
}

TEST_F(PlayerNTest, IntoADollPileTheJumpPlaysAndTheSpriteHidesAfterAQuarterSecondAndShowsOnLeaving) {
    room({"D..D.."}, cell(2, 0), 1);  // one cell takes 50 steps
    // The sprite and its shadow must change together: if one of them lagged a step behind, either
    // the twelve checks before the hiding or the one after it would notice only half. The checks
    // of "not shown" pass as soon as one is off.
    auto shown = [&] { return player->SelfSpriteRender()->enabled() && player->Shadow()->enabled(); };
    player->Move(cell(3, 0));
    EXPECT_TRUE(player->P_IsInDolls());
    // Twelve steps of 0.02 s make 0.24 s, still short of 0.25, so the sprite must stay. The
    // thirteenth brings 0.26 and hides it. The pile flag, in contrast, is already set inside Move,
    // before a frame has run.
    for (int step = 1; step <= 12; ++step) {
        h.frame();
        EXPECT_TRUE(shown()) << "step " << step;
        if (step == 1) {
            EXPECT_EQ(player->Anim()->currentStateInfo(0).name, "Jump");
        }
    }
    h.frame();
    EXPECT_FALSE(shown()) << "hidden on the step at which 0.25 s have gathered";
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_FALSE(shown());
    // No frame lies between this call and the checks, so Move itself clears the pile flag and
    // shows both sprites. Until then the player standing in the pile stays hidden, even with its
    // walk over.
    player->Move(cell(4, 0));
    EXPECT_FALSE(player->P_IsInDolls());
    EXPECT_TRUE(shown()) << "shown at once on leaving";
    ASSERT_TRUE(player_world::walkEnds(h, *player));
}

TEST_F(PlayerNTest, TapsInsideTheGridWalkToTheTappedCellAndTheEdgesAndSolidCellsRefuseThem) {
    player_world::Scheme taps(false);
    // The scene is put together by hand instead of through room(), so that the boxes, the marker
    // and the camera stand before the first frame runs. The wall in the second string is cell (2,
    // 2), counted from the bottom.
    grid = grid_world::build(h, {"......", "..#...", "......", "......"});
    grid_world::box(h, "button", "Untagged", cell(4, 2), true);
    grid_world::box(h, "Sign", "CanNotUseMove", cell(5, 2), true);
    // The counterpart of the two boxes above: neither its name nor its tag bars a tap, so its cell
    // stays walkable.
    grid_world::box(h, "Rug", "Untagged", cell(3, 0), true);
    player = player_world::chapterOne(h, cell(0, 0), 20);
    player->ClickTip = player_world::marker(h);
    player_world::camera(h);
    h.frame();
    struct Case {
        const char* what;
        Vec3 tap;
        bool walks;
    };
    // With six columns and four rows a tap must satisfy 0 < x < 6 and 0 < y < 4, the borders
    // themselves excluded. The tap at x -0.4 shows that the raw point is tested: Correction would
    // turn it into 0.5, a valid cell, and the player would walk there.
    const Case cases[] = {
        {"inside", {2.3f, 3.7f, 0}, true},
        {"a trigger's cell", {3.4f, 0.6f, 0}, true},
        {"x = 0", {0, 1.5f, 0}, false},
        {"y = 0", {1.5f, 0, 0}, false},
        {"x = columns", {6, 1.5f, 0}, false},
        {"y = rows", {1.5f, 4, 0}, false},
        {"left of the grid", {-0.4f, 1.5f, 0}, false},
        {"a wall", {2.5f, 2.5f, 0}, false},
        {"a \"button\"", {4.5f, 2.5f, 0}, false},
        {"tagged \"CanNotUseMove\"", {5.5f, 2.5f, 0}, false},
    };
    for (const Case& c : cases) {
        player->transform().setPosition(cell(0, 0));
        player->ClickTip->play("Hidden");
        player_world::tap(h, c.tap);
        // Read straight after the tap. At speed 20 a step is 0.4, and the nearest walkable target
        // lies 3 units away, so an accepted walk is still under way here.
        EXPECT_EQ(player->Moving, c.walks) << c.what;
        ASSERT_TRUE(player_world::walkEnds(h, *player)) << c.what;
        EXPECT_EQ(at(), c.walks ? Player_n::Correction(c.tap) : cell(0, 0)) << c.what;
        if (c.walks) {
            // The marker goes to the centre of the cell and not to the tapped point, at z 10: a
            // tap on (2.3, 3.7) puts it at (2.5, 3.5, 10).
            EXPECT_EQ(player->ClickTip->transform().position(),
                      (Player_n::Correction(c.tap) + Vec3{0, 0, 10}))
                << c.what;
        }
    }
    // The marker plays where the tap sent the player.
    player_world::tap(h, {1.5f, 3.5f, 0});
    EXPECT_EQ(player->ClickTip->currentStateInfo(0).name, "Show");
}

TEST_F(PlayerNTest, ATapWhileWalkingEndsTheWalkAtItsNextNodeThenWalksToTheTappedCell) {
    player_world::Scheme taps(false);
    // The wall in column 4 runs through all rows and cuts column 5 off. Its cells lie inside the
    // bounds, so a tap there can be refused only because no path is found.
    grid = grid_world::build(h, {"....#.", "....#.", "....#.", "....#."});
    player = player_world::chapterOne(h, cell(0, 0), 2);
    player_world::camera(h);
    h.frame();
    player_world::tap(h, {3.5f, 0.5f, 0});
    // Ten steps at speed 2 are 10 * 0.04 = 0.4 units, so the player is between the centres 0.5 and
    // 1.5 when the next taps come.
    h.frames(10);  // a little into the first cell
    ASSERT_TRUE(player->Moving);
    const float x = at().x;
    ASSERT_GT(x, 0.5f);
    ASSERT_LT(x, 1.5f);
    // An unreachable cell changes nothing.
    player_world::tap(h, {5.5f, 2.5f, 0});
    EXPECT_FALSE(player->Stop);
    player_world::tap(h, {1.5f, 3.5f, 0});
    // The new walk doesn't start at once: Stop asks the running one to end at the node ahead, and
    // the tapped cell is taken up from there. Turning at once would leave the player off the cell
    // centres.
    EXPECT_TRUE(player->Stop);
    // The walk goes no further than its next node, (1, 0), and from there to the tapped cell.
    float furthest = 0;
    bool passed = false;
    // The condition doubles as a recorder, run again and again along the way. The end position
    // alone would not show an overshoot past x 1.5 or a shortcut that missed the node.
    ASSERT_TRUE(h.runUntil(
        [&] {
            furthest = std::max(furthest, at().x);
            passed |= at() == cell(1, 0);
            return !player->Moving;
        },
        10));
    EXPECT_TRUE(passed);
    EXPECT_EQ(furthest, 1.5f);
    EXPECT_EQ(at(), cell(1, 3));
}

TEST_F(PlayerNTest, AReplacedPathEndsOrTurnsAtTheNodeAheadAndNeverCutsAWallCorner) {
    room({"..#.", "....", "...."}, cell(0, 1), 1);
    struct Case {
        const char* what;
        int steps;  // into the walk from (0,1) to (3,1) before the path is replaced
        bool toCurrent;
        Vec3 target, end;
    };
    // At speed 1 a step is 0.02: ten steps lead to x 0.7, still in the first cell, and forty to x
    // 1.3, past the border but short of the centre at 1.5. In both cases the node ahead is (1, 1),
    // and the old walk is finished up to there before the new path counts.
    const Case cases[] = {
        {"own cell, still in the first cell", 10, true, {}, cell(1, 1)},
        {"own cell, past the border", 40, true, {}, cell(1, 1)},
        {"round the corner from the first cell", 10, false, cell(1, 2), cell(1, 2)},
        {"up beside the wall", 10, false, cell(0, 2), cell(0, 2)},
        {"back", 40, false, cell(0, 0), cell(0, 0)},
    };
    for (const Case& c : cases) {
        player->transform().setPosition(cell(0, 1));
        player->Move(cell(3, 1));
        h.frames(c.steps);
        if (c.toCurrent)
            player->ChangeToCurrentPos();
        else
            player->ChangeTargerPosition(c.target);
        Vec3 before = at();
        bool straight = true;
        ASSERT_TRUE(h.runUntil(
            [&] {
                const Vec3 now = at();
                // Exact comparison is meant. A step that changes x and y at once is a diagonal, as
                // a path replaced between two nodes would give, and could cut the corner of the
                // wall at (2, 2).
                straight &= now.x == before.x || now.y == before.y;
                before = now;
                return !player->Moving;
            },
            10))
            << c.what;
        EXPECT_EQ(at(), c.end) << c.what;
        EXPECT_TRUE(straight) << c.what << ": every step along one axis";
        EXPECT_TRUE(player->Anim()->getBool("Idle")) << c.what;
    }
}

TEST_F(PlayerNTest, RefusedWalksChangeNothingAndStopEndsAWalkAtItsNextNode) {
    room(kOpenRoom, cell(1, 1), 5);
    const Node* origin = grid->nodes(0, 0);
    struct Case {
        const char* what;
        Vec3 target;
        bool gripping;
    };
    // The first and third targets would both come out as cell (0, 0) once cut to whole numbers, so
    // they must be refused before that. The last target is a good one and is refused for the grip
    // alone.
    for (const Case& c :
         {Case{"the zero vector", {}, false}, Case{"off the grid", {7.5f, 1.5f, 0}, false},
          Case{"below the grid", {0.5f, -0.5f, 0}, false}, Case{"gripping", cell(3, 1), true}}) {
        player->IsDragging = c.gripping;
        // Moving is set by hand to both values: a refusal must neither start a walk nor end one
        // that is marked as running. The frame then shows that no step was taken either way.
        for (bool moving : {false, true}) {
            player->Moving = moving;
            player->Move(c.target);
            EXPECT_EQ(player->Moving, moving) << c.what;
            h.frame();
            EXPECT_EQ(at(), cell(1, 1)) << c.what;
        }
        // Both flags are put back before the next case; left on, they would also block or falsify
        // the walks after the loop.
        player->Moving = false;
        player->IsDragging = false;
        EXPECT_FALSE(origin->isPlayer) << c.what << ": cell [0, 0] is no stand-in for an off-grid point";
    }
    // A walk started with Stop still set ends on its first node and clears it.
    player->StopAction();
    // The walk is over inside the call, with no frame run, and it uses up the Stop. A Stop that
    // stayed set would end the walk after it as well.
    player->Move(cell(4, 1));
    EXPECT_FALSE(player->Moving);
    EXPECT_FALSE(player->Stop);
    // Stop during a walk: it ends at the next cell centre.
    player->Move(cell(4, 1));
    // Three steps of 0.1 bring the player to x 1.8, so the next centre is (2, 1) and not the
    // target (4, 1).
    h.frames(3);
    player->StopAction();
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(at(), cell(2, 1));
    EXPECT_FALSE(player->Stop);
    // The player's mark moves with it.
    EXPECT_TRUE(grid->nodes(2, 1)->isPlayer);
    EXPECT_FALSE(grid->nodes(1, 1)->isPlayer);
}

TEST_F(PlayerNTest, TheSpecialNudgeShiftsTheFirstSidewaysKey) {
    player_world::Scheme keys(true);
    room(kOpenRoom, {3.997f, 1.5f, 0}, 5);
    // Without the nudge 3.997 counts as column 3, and the key would lead to the cell centred at
    // 4.5, hardly half a unit on. The flag is good for one key and clears itself.
    player->special = true;
    press(KeyCode::RightArrow);
    EXPECT_FALSE(player->special);
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(at(), cell(5, 1)) << "nudged to 4.002, then into the cell centred at 5.5";
}

TEST_F(PlayerNTest, TheFinalGridPositionIsThePlayersCellWhenPlacedAndTheCellAheadWhileWalking) {
    room(kOpenRoom, {2.3f, 1.8f, 0}, 5);
    EXPECT_EQ(player->P_FinalGridPosition(), cell(2, 1)) << "placed by the scene";
    // Setting the position tells the controller nothing; the frame after it is what brings the
    // final grid position up to date.
    player->transform().setPosition(cell(4, 3));
    h.frame();
    EXPECT_EQ(player->P_FinalGridPosition(), cell(4, 3)) << "placed again";
    player->Move(cell(2, 3));
    h.frame();
    // One step into the walk from (4, 3) to (2, 3) the answer is the neighbouring cell, not the
    // target, which it becomes only with the last node.
    EXPECT_EQ(player->P_FinalGridPosition(), cell(3, 3));
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(player->P_FinalGridPosition(), cell(2, 3));
}

TEST_F(PlayerNTest, BackOriginLocksThePlayerWalksItToItsCellCentreAndReleasesIt) {
    room(kOpenRoom, {1.8f, 1.5f, 0}, 5);
    player->AnimPlaying = true;  // set by a script before: cleared all the same
    // The routine runs up to its first wait inside this call, so the lock and the walking look are
    // on before a frame has passed. From 1.8 to the centre at 1.5 it needs three steps of 0.1.
    player->startRoutine(player->BackOrigin());
    EXPECT_TRUE(player->AnimPlaying);
    EXPECT_TRUE(player->Anim()->getBool("Move"));
    h.frame();
    EXPECT_NEAR(at().x, 1.7f, 1e-5f);
    ASSERT_TRUE(h.runUntil([&] { return !player->AnimPlaying; }, 2));
    EXPECT_EQ(at(), cell(1, 1));
    EXPECT_TRUE(player->Anim()->getBool("Idle"));
}

TEST_F(PlayerNTest, AFadeEndsExactlyOnItsTargetAndAFadeOfNoTimeChangesNothing) {
    room(kOpenRoom, cell(1, 1));
    // A fade of no time to alpha 0 leaves the alpha at 1. Player_Second differs here: there such a
    // fade sets its target.
    player->CrossFadeAlpha(0, 0);
    h.frames(2);
    EXPECT_EQ(player->SelfSpriteRender()->color.a, 1);
    EXPECT_EQ(player->Shadow()->color.a, 1);
    // 0.1 s are five steps, each a fifth of the way from 1 to 0.3, so the first gives 1 - 0.14 =
    // 0.86. The end is compared exactly, so summed rounding errors must not remain in the last
    // value.
    player->CrossFadeAlpha(0.3f, 0.1f);
    h.frame();
    EXPECT_NEAR(player->SelfSpriteRender()->color.a, 1 - 0.7f * 0.2f, 1e-4f);
    h.frames(4);
    EXPECT_EQ(player->SelfSpriteRender()->color.a, 0.3f);
    EXPECT_EQ(player->Shadow()->color.a, 0.3f);
}

TEST_F(PlayerNTest, ALockedPlayerTakesNoKeysAndHidesThePromptButScriptWalksRun) {
    player_world::Scheme keys(true);
    room(kOpenRoom, cell(1, 1));
    engine::GameObject* prompt = h.engine().createObject("Z Tip");
    player->ZTip = prompt->addComponent<engine::Animator>();
    player->ZTip->setController("Click Tip/Click Tip");
    player->AnimPlaying = true;
    press(KeyCode::RightArrow);
    // Five frames would be half a cell at this speed, enough to show a walk that should not have
    // begun.
    h.frames(5);
    EXPECT_EQ(at(), cell(1, 1));
    // Move is called directly and so does not pass through the key handling that the lock closes.
    // The lock stays on during the whole walk.
    player->Move(cell(1, 3));
    EXPECT_TRUE(player->Moving) << "a script's walk";
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(at(), cell(1, 3));
}

TEST(PlayerNScene, APlayerWithoutItsChildrenIsReportedAndStillWalks) {
    engine::test::Harness h;
    grid_world::build(h, kOpenRoom);
    Player_n* player = player_world::chapterOne(h, cell(0, 0), 5, false);
    // The frame lets the player start, which is when the missing children are reported. Afterwards
    // the walk and a fade with nothing to fade must both run through without them.
    h.frame();
    EXPECT_TRUE(
        h.log().contains(engine::LogLevel::Error,
                         "Player_n on \"Player\" in scene \"DontDestroyOnLoad\": the player has no sprite"));
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "no shadow"));
    player->Move(cell(2, 0));
    player->CrossFadeAlpha(0, 0.1f);
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(player->transform().position(), cell(2, 0));
}
