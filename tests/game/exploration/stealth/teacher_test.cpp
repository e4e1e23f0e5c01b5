// The patrolling teachers: the loop and its pauses, a walk to the teacher's own cell, what blocks their
// sight, the hidden player, the single notice per scene and its counter, the tutorial teacher's report, and
// the catch that always comes to its end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/runtime/engine.h"
#include "game/exploration/path/node_manager.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/stealth/passerby.h"
#include "game/exploration/stealth_world.h"

namespace {

using engine::Vec3;
using stealth_world::cell;

const std::vector<std::string> kOpenRoom(8, std::string(8, '.'));

// The grid stays null until a test builds its room, so each test has to do that before it makes a
// teacher or reads a cell.
struct TeacherTest : ::testing::Test {
    engine::test::Harness h;
    stealth_world::FreshRecords records;
    NodeManager* grid = nullptr;

    double now() { return h.time().time; }
};

// A teacher's stops: where it stood each time a pause began, and how long each pause held it.
struct Stop {
    Vec3 at;
    // Stays 0 while the pause is still running; it is filled in when the teacher moves again.
    double held;
};

// Runs until one stop more than asked for has begun, because only then have the first `count`
// pauses surely ended. After 30 seconds it gives up and returns what it has, so the caller must
// check the size before indexing.
std::vector<Stop> stops(engine::test::Harness& h, enemyAI& t, size_t count) {
    std::vector<Stop> out;
    double began = -1;
    h.runUntil(
        [&] {
            // A negative `began` means that no pause is open. Game time does not go below 0, so -1
            // cannot be mistaken for a real start.
            if (t.MoveSpeed == 0 && began < 0) {
                began = h.time().time;
                out.push_back({t.transform().position(), 0});
            } else if (t.MoveSpeed > 0 && began >= 0) {
                out.back().held = h.time().time - began;
                began = -1;
            }
            return out.size() > count;
        },
        30);
    return out;
}

}  // namespace

TEST_F(TeacherTest, PatrolsWaypointsAndHomeInTurnPausingAtEachOnTheGameClock) {
    grid = grid_world::build(h, kOpenRoom);
    enemyAI* t = stealth_world::teacher(h, cell(1, 1));
    t->patrolCheck = stealth_world::waypoints(h, {cell(5, 1), cell(5, 4)});
    t->MoveSpeed = 5;
    t->delayTime = 0.5f;
    h.frame();
    // The permission comes before the start: a leg is refused while movable is false.
    t->movable = true;
    t->StartMoving();
    EXPECT_EQ(t->state, 2);
    h.frame();
    EXPECT_GT(t->transform().position().x, cell(1, 1).x);  // no pause before the first leg
    const std::vector<Stop> seen = stops(h, *t, 4);
    ASSERT_GE(seen.size(), 4u);
    // Home follows the last waypoint and then the loop begins again, so the fourth stop equals the
    // first.
    const Vec3 order[] = {cell(5, 1), cell(5, 4), cell(1, 1), cell(5, 1)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(engine::nearlyEqual(seen[i].at, order[i]))
            << "stop " << i << " at " << seen[i].at.x << ", " << seen[i].at.y;
        // Only four stops are guaranteed above, so the fourth pause may still be open with a held
        // time of 0. The first three have each been followed by another stop. Both ends of a pause
        // are seen only when a check runs, hence the tolerance of one and a half physics steps.
        if (i < 3) {
            EXPECT_NEAR(seen[i].held, 0.5, 1.5 * engine::Time::kPhysicsStep) << "stop " << i;
        }
    }
}

TEST_F(TeacherTest, AScriptedWalkToItsOwnCellFacesDownAndEndsAtOnce) {
    grid = grid_world::build(h, kOpenRoom);
    enemyAI* t = stealth_world::teacher(h, cell(3, 3));
    t->direction = 1;
    h.frame();
    ASSERT_EQ(t->anim->getInt("Direction"), 1);
    t->movable = true;
    // The target is off the centre but still inside cell (3, 3), so it is the cell that decides
    // and not the exact point. No frame runs before the checks: the routine has to finish within
    // startRoutine itself.
    t->startRoutine(t->Move(cell(3, 3) + Vec3{0.2f, -0.3f, 0}));
    EXPECT_FALSE(t->Moving);
    EXPECT_EQ(t->anim->getInt("Direction"), 0);
    EXPECT_EQ(t->seeArea->transform().localRotation(), 0);
    EXPECT_EQ(t->direction, 1);  // a walk does not change the stored facing
}

TEST_F(TeacherTest, DirectionSetKeepsTheFacingOnAnExactDiagonalAndTurnsTheVision) {
    grid = grid_world::build(h, kOpenRoom);
    enemyAI* t = stealth_world::teacher(h, cell(3, 3));
    h.frame();
    // Facings go 0 down, 1 right, 2 up, 3 left, and the vision turns by 90 degrees for each:
    // facing 1 gives 90 and facing 2 gives 180.
    t->DirectionSet(cell(6, 3));
    EXPECT_EQ(t->direction, 1);
    EXPECT_EQ(t->seeArea->transform().localRotation(), 90);
    // From (3, 3) this is 2 across and 2 up. Neither axis is the longer one, so the facing stays 1
    // from the call before.
    t->DirectionSet(cell(5, 5));  // up and right by the same amount
    EXPECT_EQ(t->direction, 1);
    t->DirectionSet(cell(3, 7));
    EXPECT_EQ(t->direction, 2);
    EXPECT_EQ(t->anim->getInt("Direction"), 2);
    EXPECT_EQ(t->seeArea->transform().localRotation(), 180);
}

TEST_F(TeacherTest, ATurningTeacherFlipsEveryTurnTimeUntilThePlayerIsFound) {
    grid = grid_world::build(h, kOpenRoom);
    enemyAI* t = stealth_world::teacher(h, cell(3, 3));
    t->patrolTwoDirection = true;
    t->turnTime = 0.5f;
    t->direction = 3;
    h.frame();
    // The two checks, at about 0.45 and 0.55 seconds, lie on either side of the first turn at 0.5.
    // The next half second brings the turn back to 3.
    h.runFor(0.45);
    EXPECT_EQ(t->direction, 3);
    h.runFor(0.1);
    EXPECT_EQ(t->direction, 1);
    h.runFor(0.5);
    EXPECT_EQ(t->direction, 3);
    // The flag is static and shared by all teachers, so setting it by hand stands for a catch made
    // by any of them.
    enemyAI::foundPlayer = true;
    h.runFor(1);
    EXPECT_EQ(t->direction, 3);
    EXPECT_EQ(t->anim->speed, 0);  // a teacher without waypoints holds its pose
}

// What stands between a guard and the player, and whether each kind of guard sees through it.
struct Between {
    const char* what;
    const char* tag;
    bool trigger;
    bool teacherSees, monsterSees;
};

// Each kind of guard sees through its own kind and is blocked by the other: a teacher in between
// stops the monster's sight only, a monster the teacher's only. VisionIgnore blocks teachers but
// not monsters. Triggers and the player's own collider block neither.
const Between kBetween[] = {
    {"nothing", nullptr, false, true, true},
    {"a wall", "Untagged", false, false, false},
    {"a trigger", "Untagged", true, true, true},
    {"another teacher", "Teacher", false, true, false},
    {"another monster", "Monster", false, false, true},
    {"the player's own collider", "Player", false, true, true},
    {"a collider tagged VisionIgnore", "VisionIgnore", false, false, true},
};

TEST(StealthSight, WhatBlocksTheSightOfTeachersAndOfMonsters) {
    for (const Between& b : kBetween) {
        // The box stands at (3, 4), between the player at (3, 3) and the guard at (3, 6). Every
        // combination gets its own harness, so no earlier notice carries over in the scene.
        SCOPED_TRACE(b.what);
        for (bool chapterOne : {true, false}) {
            engine::test::Harness h;
            stealth_world::FreshRecords records;
            grid_world::build(h, kOpenRoom);
            if (b.tag) grid_world::box(h, "Between", b.tag, cell(3, 4), b.trigger);
            bool seen = false;
            if (chapterOne) {
                Player_n* player = player_world::chapterOne(h, cell(3, 3), 3);
                enemyAI* t = stealth_world::teacher(h, cell(3, 6));
                h.runFor(0.2);
                // Being seen takes both halves: the guard has changed to its notice state and the
                // player has been frozen.
                seen = t->state == 1 && player->AnimPlaying;
                EXPECT_EQ(seen, b.teacherSees) << "teacher";
            } else {
                Player_Second* player = player_world::laterChapter(h, cell(3, 3), 3);
                enemyAI_Monster* m = stealth_world::crowMan(h, cell(3, 6), player);
                h.runFor(0.2);
                seen = m->state2 == 1 && player->AnimPlaying;
                EXPECT_EQ(seen, b.monsterSees) << "monster";
            }
        }
    }
}

TEST(StealthSight, APlayerRestingInADollCellIsHiddenAndSeenAsSoonAsItLeavesTheCentre) {
    // The first string is the top row. The D is in the seventh string, which is row 1, at column
    // 3: the player's cell (3, 1).
    const std::vector<std::string> room = {"........", "........", "........", "........",
                                           "........", "........", "...D....", "........"};
    for (bool chapterOne : {true, false}) {
        SCOPED_TRACE(chapterOne ? "teacher" : "monster");
        engine::test::Harness h;
        stealth_world::FreshRecords records;
        grid_world::build(h, room);
        engine::Transform* playerTransform = nullptr;
        // The two chapters have different player classes, so the check is wrapped in a function
        // that both branches can fill.
        std::function<bool()> found;
        if (chapterOne) {
            Player_n* p = player_world::chapterOne(h, cell(3, 1), 3);
            p->IsInDolls = true;
            playerTransform = &p->transform();
            found = [p] { return p->AnimPlaying; };
            stealth_world::teacher(h, cell(3, 5));
        } else {
            Player_Second* p = player_world::laterChapter(h, cell(3, 1), 3);
            p->inDolls = true;
            playerTransform = &p->transform();
            found = [p] { return p->AnimPlaying; };
            stealth_world::crowMan(h, cell(3, 5), p);
        }
        h.runFor(1);
        EXPECT_FALSE(found());
        // The player stays inside the doll cell and the test leaves its doll flag alone; a shift
        // of 0.1 off the centre is enough to end the hiding.
        playerTransform->setPosition(cell(3, 1) + Vec3{0, 0.1f, 0});  // one step out of the centre
        h.runFor(0.1);
        EXPECT_TRUE(found());
    }
}

TEST_F(TeacherTest, OnlyTheFirstNoticeOfTheSceneCountsAndIsSaved) {
    grid = grid_world::build(h, kOpenRoom);
    Player_n* player = player_world::chapterOne(h, cell(1, 1), 3);
    enemyAI* first = stealth_world::teacher(h, cell(5, 5), nullptr, "First");
    enemyAI* second = stealth_world::teacher(h, cell(6, 5), nullptr, "Second");
    h.frame();
    stealth_world::Events notices("guard-notice");
    // Starting from 4 tells the outcomes apart: 5 means one notice was counted, 6 would mean that
    // the second teacher's was too.
    DataManager::achievementData.teacher_foundPlayerNum = 4;
    first->FoundPlayer({});
    second->FoundPlayer({});
    EXPECT_EQ(first->state, 1);
    EXPECT_EQ(second->state, 0);
    EXPECT_TRUE(player->AnimPlaying);
    EXPECT_EQ(notices.seen, std::vector<std::string>{"First"});
    // The record in memory is wiped before loading, so the 5 can only come from what the notice
    // saved.
    DataManager::achievementData = AchievementData{};
    DataManager::LoadData();
    EXPECT_EQ(DataManager::achievementData.teacher_foundPlayerNum, 5);
    enemyAI::ResetFoundPlayerNum();
    // A false value in memory: reading 0 after the load shows that the reset was saved and not
    // just made in memory.
    DataManager::achievementData.teacher_foundPlayerNum = 9;
    DataManager::LoadData();
    EXPECT_EQ(DataManager::achievementData.teacher_foundPlayerNum, 0);
}

TEST(StealthCatch, OnlyTheTutorialTeacherReportsItsAchievement) {
    // "Teacher" is part of the tutorial teacher's name, so a comparison that accepted a partial
    // match would fail here.
    for (const char* special : {"Tutorial Teacher", "", "Teacher"}) {
        engine::test::Harness h;
        stealth_world::FreshRecords records;
        grid_world::build(h, kOpenRoom);
        player_world::chapterOne(h, cell(1, 1), 3);
        enemyAI* t = stealth_world::teacher(h, cell(5, 5));
        t->specialEvent = special;
        h.frame();
        stealth_world::Events reports("achievement");
        t->FoundPlayer({});
        const bool tutorial = std::string(special) == "Tutorial Teacher";
        EXPECT_EQ(reports.seen, tutorial ? std::vector<std::string>{"Tessaloom.TalkToTeacher_AfterTutorial"}
                                         : std::vector<std::string>{})
            << special;
    }
}

TEST_F(TeacherTest, TheFlagOfTheSceneIsClearedByASceneLoadAndNotByATeacherStarting) {
    grid = grid_world::build(h, kOpenRoom);
    player_world::chapterOne(h, cell(1, 1), 3);
    enemyAI* first = stealth_world::teacher(h, cell(5, 5));
    h.frame();
    first->FoundPlayer({});
    ASSERT_TRUE(enemyAI::foundPlayer);
    enemyAI* late = stealth_world::teacher(h, cell(6, 6), nullptr, "Late");
    h.frame();  // the late teacher starts during the catch
    EXPECT_TRUE(enemyAI::foundPlayer);
    // The flag is still set, so this notice is ignored and the state stays 0.
    late->FoundPlayer({});
    EXPECT_EQ(late->state, 0);
    // The load may destroy the scene's teachers, so after it only the static flag is read and
    // neither pointer is used.
    ASSERT_TRUE(h.loadScene("Walk Demo"));
    EXPECT_FALSE(enemyAI::foundPlayer);
}

TEST_F(TeacherTest, TheCatchFreezesTheOtherTeachersAndLeavesTheirOtherSiblingsAlone) {
    grid = grid_world::build(h, kOpenRoom);
    player_world::chapterOne(h, cell(7, 7), 3);  // out of every teacher's sight
    // A common parent makes the two teachers and the toy soldier siblings. The soldier carries a
    // Passerby_A instead of an enemyAI, so it shows whether the catch picks out teachers or stops
    // everything beside it.
    engine::GameObject* guards = h.engine().createObject("Teachers");
    enemyAI* catcher = stealth_world::teacher(h, cell(6, 6), &guards->transform(), "Catcher");
    enemyAI* other = stealth_world::teacher(h, cell(1, 6), &guards->transform(), "Other");
    other->patrolCheck = stealth_world::waypoints(h, {cell(6, 1)});
    engine::GameObject* soldierObject =
        h.engine().instantiate("Toy Soldier", cell(7, 1), 0, &guards->transform());
    auto* soldier = soldierObject->getComponent<Passerby_A>();
    soldier->patrolCheck = stealth_world::waypoints(h, {cell(7, 6)});
    h.frame();
    other->movable = true;
    other->StartMoving();
    h.runFor(0.3);
    // Both must be under way before the catch, or standing still afterwards would say nothing
    // about it.
    ASSERT_TRUE(other->Moving && soldier->Moving);
    catcher->FoundPlayer({});  // it cannot walk: it speaks from where it stands
    // Both places are read right after the notice with no frame between, so any later step of the
    // other teacher counts as a failure.
    const Vec3 otherAt = other->transform().position(), soldierAt = soldier->transform().localPosition();
    h.runFor(0.2);
    EXPECT_EQ(other->MoveSpeed, 0);
    EXPECT_EQ(other->anim->speed, 0);
    EXPECT_TRUE(engine::nearlyEqual(other->transform().position(), otherAt));
    EXPECT_FALSE(engine::nearlyEqual(soldier->transform().localPosition(), soldierAt));
}

TEST(StealthCatch, ACatchThatCannotWalkUpStillComesToItsEnd) {
    // The player walled in: no path leads to it.
    const std::vector<std::string> walled = {"........", "........", "........", "........",
                                             "........", "###.....", "#.#.....", "###....."};
    struct Case {
        const char* what;
        // A reference, so both rooms must outlive the table; `walled` is declared before it for
        // that reason.
        const std::vector<std::string>& room;
        bool movable, patrolling;
    };
    const Case cases[] = {{"walks not allowed", kOpenRoom, false, false},
                          {"no path to the player", walled, true, false},
                          {"a patrol stopped by its zone", kOpenRoom, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::test::Harness h;
        stealth_world::FreshRecords records;
        grid_world::build(h, c.room);
        Player_n* player = player_world::chapterOne(h, cell(1, 1), 3);
        enemyAI* t = stealth_world::teacher(h, cell(5, 5));
        if (c.patrolling) t->patrolCheck = stealth_world::waypoints(h, {cell(6, 5)});
        h.frame();
        if (c.patrolling) {
            // StartMoving needs the permission, so it is granted for the first leg and withdrawn
            // at once. The notice then arrives while that leg is still known to the teacher.
            t->movable = true;
            t->StartMoving();
            t->movable = false;  // the leg finishes; the next after the pause is refused
            h.runFor(0.2);
        }
        t->movable = c.movable;
        stealth_world::Events caught("caught");
        t->FoundPlayer({});
        // A catch that waited for the teacher to arrive would run into the 5 second limit in all
        // three cases.
        ASSERT_TRUE(h.runUntil([&] { return !caught.seen.empty(); }, 5));
        EXPECT_EQ(caught.seen, std::vector<std::string>{"Teacher"});
        EXPECT_TRUE(player->AnimPlaying);
    }
}

TEST_F(TeacherTest, AGuardLeavesNoCellMarkedBehindItNotEvenOneItSkipped) {
    grid = grid_world::build(h, kOpenRoom);
    enemyAI* t = stealth_world::teacher(h, cell(1, 2));
    t->MoveSpeed = 5;
    h.frame();
    t->movable = true;
    t->startRoutine(t->Move(cell(6, 2)));
    // At speed 5 the teacher covers at most 1.5 units from column 1, so the piles at columns 4 and
    // 5 land ahead of it on a route already chosen.
    h.runFor(0.3);
    grid->GetNode(cell(4, 2))->isDolls = true;  // a pile lands on the way
    grid->GetNode(cell(5, 2))->isDolls = true;
    ASSERT_TRUE(h.runUntil([&] { return !t->Moving; }, 5));
    int marked = 0;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) marked += grid->nodes(c, r)->isEnemy;
    // The one mark left has to be the cell the teacher stands on, which the next check confirms. A
    // mark forgotten on a skipped pile would make the count 2.
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(grid->GetNode(t->transform().position())->isEnemy);
    EXPECT_FALSE(grid->GetNode(cell(4, 2))->isEnemy);
}
