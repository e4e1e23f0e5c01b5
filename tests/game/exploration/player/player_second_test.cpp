// The later-chapter player: its float facing, keys refused with "Idle" reset, taps while walking, skipped
// leading cells, running, the student and two-point walks, the doll-pile jump, sounds, the jump sprite's
// draw order and a walk started anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/player_world.h"
#include "game/foundation/audio/audio_player.h"

using engine::InputInjector;
using engine::KeyCode;
using engine::Vec3;
using grid_world::cell;

namespace {

// Move is a routine in this class, so walk() has to hand it to startRoutine; its first part runs
// at once, and Moving can be read straight afterwards. The animator holds Direction and Idle as
// floats.
struct PlayerSecondTest : player_world::RoomTest<Player_Second> {
    // The tests see 0 when the player stands, 1 on a walk, and 2 when it runs or jumps into a doll
    // pile.
    float idle() { return player->anim()->getFloat("Idle"); }
    float direction() { return player->anim()->getFloat("Direction"); }
    void walk(Vec3 target, int skip = 0) { player->startRoutine(player->Move(target, skip)); }
};

// Seven columns by three rows, all free; the long bottom row gives the skip tests paths of five
// cells and more.
const std::vector<std::string> kRoom = {
    ".......",
    ".......",
    ".......",
};

}  // namespace

TEST_F(PlayerSecondTest, FacesByTheLargerDifferenceUnlessItsAnimatorIsInactive) {
    room(kRoom, cell(2, 1));
    struct Case {
        Vec3 goal;
        float before, after;
    };
    // The last goal, (3, 2), lies one unit off in both directions, so the facing 1 set before it
    // is kept. That value is also what the check on the inactive player starts from.
    for (const Case c : {Case{cell(3, 1), 3, 0}, Case{cell(1, 1), 0, 2}, Case{cell(2, 2), 0, 1},
                         Case{cell(2, 0), 0, 3}, Case{cell(3, 2), 1, 1}}) {
        player->anim()->setFloat("Direction", c.before);
        EXPECT_EQ(player->CheckDirection(c.goal), c.before == c.after);
        player->DirectionSet(c.goal);
        EXPECT_EQ(direction(), c.after) << c.goal.x << "," << c.goal.y;
    }
    // The goal (1, 1) lies to the left and would give 2. With its object inactive the player must
    // not write to the animator, so the 1 is still there once it is active again.
    player->gameObject().setActive(false);
    player->DirectionSet(cell(1, 1));
    player->gameObject().setActive(true);
    EXPECT_EQ(direction(), 1) << "unchanged while inactive";
}

TEST_F(PlayerSecondTest, KeysWalkOneCellTurnWhenRefusedAndARefusalPutsTheWalkLookBack) {
    player_world::Scheme keys(true);
    room({"..#", "..."}, cell(1, 1));
    struct Case {
        const char* what;
        KeyCode key;
        Vec3 to;
        float facing;
    };
    // The position is not reset between the cases: the first two are refused and leave the player
    // on (1, 1), from where the third walks down. The room has two rows, so up from there leaves
    // the grid.
    const Case cases[] = {
        {"against a wall", KeyCode::RightArrow, cell(1, 1), 0},
        {"past the top", KeyCode::UpArrow, cell(1, 1), 1},
        {"down", KeyCode::DownArrow, cell(1, 0), 3},
    };
    for (const Case& c : cases) {
        // Stands for the look left over from a walk. A refused key has to set it back to 0, or the
        // player would go on walking on the spot.
        player->anim()->setFloat("Idle", 1);
        InputInjector::keyDown(c.key);
        h.frame();
        InputInjector::keyUp(c.key);
        ASSERT_TRUE(player_world::walkEnds(h, *player)) << c.what;
        EXPECT_EQ(at(), c.to) << c.what;
        EXPECT_EQ(direction(), c.facing) << c.what;
        EXPECT_EQ(idle(), 0) << c.what;
    }
}

TEST_F(PlayerSecondTest, AWalkIsRefusedWhileOneRunsAndRunsWithTheRunningLook) {
    room(kRoom, cell(0, 1), 5);
    // Run changes the look, not the length of a step: the first one is still 5 * 0.02 = 0.1, from
    // 0.5 to 0.6.
    player->Run = true;
    walk(cell(3, 1));
    ASSERT_TRUE(player->Moving);
    h.frame();
    EXPECT_EQ(idle(), 2);
    EXPECT_NEAR(at().x, 0.6f, 1e-5f);
    // Moving is still set, so this call must return without touching the path, the facing or the
    // first walk's end.
    walk(cell(0, 0));
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(at(), cell(3, 1)) << "the second walk was refused";
    EXPECT_EQ(idle(), 0);
    EXPECT_EQ(player->PositionCache, cell(3, 1));
}

TEST_F(PlayerSecondTest, SkippedLeadingCellsAreDroppedAndKeepNoMarkOfThePlayer) {
    room(kRoom, cell(0, 0), 5);
    struct Case {
        int skip;
        Vec3 target;
        Vec3 firstGoal;  // of the five cells (0,0) ... (4,0), the first one walked to
    };
    // The path to (4, 0) has five cells with the start counted, so a skip of 2 drops (0, 0) and
    // (1, 0) and the walk heads for (2, 0). A skip of 4 would leave just the target, and 9 is more
    // than the path has; then nothing is dropped.
    for (const Case c : {Case{2, cell(4, 0), cell(2, 0)}, Case{3, cell(4, 0), cell(3, 0)},
                         Case{4, cell(4, 0), cell(0, 0)}, Case{9, cell(1, 0), cell(0, 0)}}) {
        player->transform().setPosition(cell(0, 0));
        // The marks of the case before are wiped by hand, since the player was moved back without
        // walking. The frame then lets the controller take note of its new place before the walk
        // starts.
        for (int col = 0; col < 7; ++col) grid->nodes(col, 0)->isPlayer = false;
        h.frame();
        walk(c.target, c.skip);
        h.frame();
        // A first goal of (0, 0) stands for a path left whole. Its first node is the player's own
        // cell, so after one frame the walk already heads for (1, 0).
        if (c.firstGoal != cell(0, 0)) {
            EXPECT_EQ(player->PositionCache, c.firstGoal) << "skip " << c.skip;
            // The mark runs ahead of the player: it lies on the goal of the current step while the
            // player is still on its way. Marks left on dropped cells would count as a second
            // player.
            for (int col = 0; col < 7; ++col)
                EXPECT_EQ(grid->nodes(col, 0)->isPlayer, cell(col, 0) == c.firstGoal)
                    << "skip " << c.skip << " cell " << col;
        } else {
            EXPECT_EQ(player->PositionCache, cell(1, 0)) << "skip " << c.skip << ": nothing dropped";
        }
        ASSERT_TRUE(player_world::walkEnds(h, *player));
        EXPECT_EQ(at(), c.target) << "skip " << c.skip;
        for (int col = 0; col < 7; ++col)
            EXPECT_EQ(grid->nodes(col, 0)->isPlayer, cell(col, 0) == c.target)
                << "skip " << c.skip << " cell " << col;
    }
}

TEST_F(PlayerSecondTest, TheStudentWalkStopsSkipCellsShortAndTheKeyboardSchemeMakesNone) {
    room({".......", ".#....."}, cell(0, 0), 10);
    grid->nodes(1, 0)->isStudent = true;  // the student search walks through the student's cell
    struct Case {
        int skip;
        Vec3 end;
    };
    // The bottom row has a wall at (1, 0), which the student mark opens for this search. The path
    // is (0, 0) to (3, 0), and the skip is taken off its end: 1 stops at (2, 0), and 3 leaves the
    // start alone, so the player stays.
    for (const Case c : {Case{0, cell(3, 0)}, Case{1, cell(2, 0)}, Case{3, cell(0, 0)}}) {
        player->transform().setPosition(cell(0, 0));
        h.frame();
        player->startRoutine(player->SquareMove(cell(3, 0), c.skip));
        ASSERT_TRUE(player_world::walkEnds(h, *player));
        EXPECT_EQ(at(), c.end) << "skip " << c.skip;
        EXPECT_EQ(idle(), 0);
    }
    // Both routines give up at once under the keyboard scheme, so Moving is false with no frame
    // run. The scheme object has to live to the end of the test, because its destructor resets the
    // progress record.
    player_world::Scheme keys(true);
    player->startRoutine(player->SquareMove(cell(3, 0), 0));
    EXPECT_FALSE(player->Moving);
    player->startRoutine(player->TwoPointMove(cell(3, 0), {4, 1, 0}, 0));
    EXPECT_FALSE(player->Moving);
}

TEST_F(PlayerSecondTest, TheTwoPointWalkLeavesTheGridEarlyAndGoesStraightToItsSecondPoint) {
    room(kRoom, cell(0, 0), 10);
    // The skip counts from the end of the path here, while Move drops from its start. The five
    // cells to (4, 0) lose two, and the walk leaves the grid at (2, 0). The second point is taken
    // as given and not moved to a cell centre.
    player->startRoutine(player->TwoPointMove(cell(4, 0), {5.2f, 2.1f, 0}, 2));
    EXPECT_EQ(idle(), 1);
    // Along the grid to (2, 0): the path's last two cells are dropped. Then straight on.
    bool straightOnlyAfterTheGrid = true, passed = false;
    ASSERT_TRUE(h.runUntil(
        [&] {
            // Set before the row check, so the bottom row is demanded only up to the node at (2,
            // 0). After that the way is a straight slope and both coordinates may change.
            passed |= at() == cell(2, 0);
            if (!passed) straightOnlyAfterTheGrid &= at().y == 0.5f;
            return !player->Moving;
        },
        10));
    EXPECT_TRUE(passed);
    EXPECT_TRUE(straightOnlyAfterTheGrid);
    EXPECT_EQ(at(), (Vec3{5.2f, 2.1f, 0}));
    EXPECT_EQ(idle(), 0);
}

TEST_F(PlayerSecondTest, ADollPileSlowsTheWalkAndHidesThePlayerUntilItsJumpEnds) {
    room({".D..."}, cell(0, 0), 1);
    auto shown = [&] { return player->SelfSpriteRender()->enabled() && player->Shadow()->enabled(); };
    walk(cell(1, 0));
    // The flags and the jump look are set inside the walk's first part, before a frame has run.
    // The step is 1 * 0.02 * 0.7 = 0.014, and the sprites go on the thirteenth frame, at 0.26 s.
    EXPECT_TRUE(player->inDolls);
    EXPECT_TRUE(player->Jumping);
    EXPECT_EQ(idle(), 2);
    h.frame();
    EXPECT_NEAR(at().x, 0.5f + 0.014f, 1e-5f);
    h.frames(11);
    EXPECT_TRUE(shown());
    h.frame();
    EXPECT_FALSE(shown()) << "hidden once 0.25 s of steps have gathered";
    // Called by hand in the middle of the step: thirteen steps have covered 0.182 of the cell. The
    // end of the jump, not the arrival, brings both sprites back and resets the look.
    player->JumpAnimEnd();
    EXPECT_FALSE(player->Jumping);
    EXPECT_TRUE(shown());
    EXPECT_EQ(idle(), 0);
}

TEST_F(PlayerSecondTest, SoundsFollowTheirNamesAndFootstepsAreSilentInADollPile) {
    room({".D."}, cell(0, 0));
    engine::GameObject* sounds = h.engine().createObject("Audio Player");
    // There is no source called plainly "Gear Running Sound", just its three numbered ones. All
    // five share one clip and don't play on waking, so a playing source can only have been started
    // by PlayAudio under its name.
    for (const char* name :
         {"Walking Sound", "Gear Running Sound 1", "Gear Running Sound 2", "Gear Running Sound 3", "Door"}) {
        auto* source =
            h.engine().createObject(name, &sounds->transform())->addComponent<engine::AudioSource>();
        source->clip = h.engine().resources().load<engine::AudioClip>("Sound/Walking Sound");
        source->playOnAwake = false;
    }
    player->audioPlayer = sounds->addComponent<AudioPlayer>();
    auto playing = [&](const char* name) {
        return h.find(std::string("Audio Player/") + name)->getComponent<engine::AudioSource>()->isPlaying();
    };
    auto stopAll = [&] {
        for (engine::Transform* t : sounds->transform().children())
            t->gameObject().getComponent<engine::AudioSource>()->stop();
    };
    player->PlayAudio("Walking Sound");
    EXPECT_TRUE(playing("Walking Sound"));
    player->PlayAudio("Door");
    EXPECT_TRUE(playing("Door"));
    stopAll();
    player->PlayAudio("Gear Running Sound");
    // Which of the three plays is left open, so one of them is enough.
    EXPECT_TRUE(playing("Gear Running Sound 1") || playing("Gear Running Sound 2") ||
                playing("Gear Running Sound 3"));
    stopAll();
    // The flag is set without a walk, and all sources have been stopped before; a sound still
    // running from above would hide the silence this checks.
    player->inDolls = true;
    player->PlayAudio("Walking Sound");
    EXPECT_FALSE(playing("Walking Sound"));
}

TEST_F(PlayerSecondTest, TapsWalkAndAMarkerShowsUnlessTheNextWalkIsToShowNone) {
    player_world::Scheme taps(false);
    room(kRoom, cell(0, 0), 20);
    player->ClickTip = player_world::marker(h);
    engine::GameObject* jump = h.engine().createObject("Jump", &player->transform());
    h.engine().createObject("Spare", &player->transform());
    player_world::sprite(*h.engine().createObject("Jump Sprite", &player->transform()));
    (void)jump;
    // Placed over the middle of the seven by three room, since taps are turned into screen points
    // through this camera.
    player_world::camera(h, {3.5f, 1.5f, -10});
    // A controller that starts afresh finds its third child's sprite.
    player->gameObject().setActive(false);
    player->gameObject().setActive(true);
    h.frame();
    player_world::tap(h, {2.2f, 2.6f, 0});
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(at(), cell(2, 2));
    EXPECT_EQ(player->ClickTip->transform().position(), (Vec3{2.5f, 2.5f, 10}));
    // The flag is used up by the tap itself. The marker was last put on (2, 2), so finding it
    // there after the walk to (4, 0) shows that no new one was placed.
    player->NoClickTip = true;
    player_world::tap(h, {4.5f, 0.5f, 0});
    EXPECT_FALSE(player->NoClickTip) << "one walk only";
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(player->ClickTip->transform().position(), (Vec3{2.5f, 2.5f, 10})) << "no marker that time";
}

TEST_F(PlayerSecondTest, StartingAWalkAnewStopsTheControllersRoutinesFirst) {
    room(kRoom, cell(0, 1), 2);
    walk(cell(6, 1));
    // Two seconds are a hundred steps, so after ten frames the fade is far from its end and would
    // go on changing the alpha if it still ran.
    player->CrossFadeAlpha(0, 2);
    h.frames(10);
    const float alpha = player->SelfSpriteRender()->color.a;
    // Stops all routines of the controller and not just the walk, then starts towards (1, 2). A
    // caller loses a running fade with it, which stays at the alpha it had reached.
    player->ChangeTargerPosition2(cell(1, 2));
    h.frames(3);
    EXPECT_EQ(player->SelfSpriteRender()->color.a, alpha) << "the fade was stopped too";
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(at(), cell(1, 2));
    // A fade of no time sets its target at the first step.
    player->CrossFadeAlpha(0.5f, 0);
    // The target is set by the first step and not by the call, so the frame is needed. In Player_n
    // a fade of no time leaves the alpha alone.
    h.frame();
    EXPECT_EQ(player->Shadow()->color.a, 0.5f);
}

TEST(PlayerSecondScene, APlayerWithoutAnimatorOrShadowIsReportedAndStillWalks) {
    engine::test::Harness h;
    grid_world::build(h, kRoom);
    // Built by hand, because laterChapter would add the animator, sprite and shadow this test does
    // without. The speed is set while the object is still inactive, so it is in place when the
    // player wakes; the frame then lets it start and report.
    engine::GameObject* root = player_world::asleep(h, "Player", cell(0, 0));
    auto* player = root->addComponent<Player_Second>();
    player->MoveSpeed = 5;
    root->setActive(true);
    h.frame();
    EXPECT_TRUE(h.log().contains(
        engine::LogLevel::Error,
        "Player_Second on \"Player\" in scene \"DontDestroyOnLoad\": the player has no animator"));
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "no shadow"));
    player->startRoutine(player->Move(cell(2, 1), 0));
    ASSERT_TRUE(player_world::walkEnds(h, *player));
    EXPECT_EQ(player->transform().position(), cell(2, 1));
}
