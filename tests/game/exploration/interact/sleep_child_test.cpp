// Sleeping children: the grab point a press chooses, the walk there and the grip, letting go, the arrows and
// their blocked ends, the finger lifted before the grip, the fat boy's pull, and children without arrows.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/grip_world.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/story/game_main.h"

using engine::InputInjector;
using engine::Vec2;
using engine::Vec3;
using grid_world::cell;

namespace {

// Seven by seven cells. The first string is the top row, so row 0 is the last string.
const std::vector<std::string> kOpenRoom = {
    ".......", ".......", ".......", ".......", ".......", ".......", ".......",
};

// A room with one object in it, the player and a camera that sees every cell.
struct GripTest : ::testing::Test {
    // Declared before the harness, so it is constructed first and outlives the engine.
    FreshRecords records;
    engine::test::Harness h;
    Player_n* player = nullptr;
    SleepChild* object = nullptr;

    // Sets the input scheme before anything is created. With `keyboard` false a test holds the
    // button down itself, since lifting the finger means letting go.
    void room(const std::vector<std::string>& picture, const std::string& name, Vec3 centre, float rotation,
              Vec2 cells, Vec3 start, bool keyboard = true) {
        DataManager::playData.IsPc = keyboard;
        object = grip_world::child(h, name, centre, rotation, cells);
        player = grip_world::lay(h, picture, start);
    }
    // The injected input is static, so a button still held would carry over into the next test.
    ~GripTest() override { InputInjector::releaseAll(); }

    Vec3 at() const { return player->transform().position(); }
    Vec3 objectAt() const { return object->transform().position(); }
    // A click on the object in the keyboard scheme, then the walk and the grip.
    bool clickAndGrip() {
        // True only says that the player stopped within 10 seconds, not that the grip succeeded;
        // callers check P_IsDragging() themselves.
        player_world::tap(h, objectAt());
        return h.runUntil([&] { return !player->Moving; }, 10);
    }
};

}  // namespace

TEST(GrabPoints, TheShortestPathChoosesTheGrabPointTheEarlierOneOnATieLeaningTowardsTheObject) {
    struct Case {
        const char* what;
        const char* name;
        Vec3 centre;
        float rotation;
        Vec2 cells;
        Vec3 player;
        int chosen;
        Vec3 point;
    };
    // Points 0 and 1 belong to the down end, one for each column, and 2 is the first of the up
    // end. A point is the centre of the cell beyond the end, moved 0.335 towards the object:
    // upright, 1.5 + 0.335 = 1.835 below and 4.5 - 0.335 = 4.165 above. At 90 degrees the up end
    // points left, at 270 right. In the last row both (2, 1) and (2, 5) are four steps from (0,
    // 3), and the lower index wins.
    const Case cases[] = {
        {"upright, from below", "Sleeping Child", {3.5f, 3, 0}, 0, {1, 2}, cell(3, 0), 0, {3.5f, 1.835f, 0}},
        {"upright, from above", "Sleeping Child", {3.5f, 3, 0}, 0, {1, 2}, cell(3, 6), 2, {3.5f, 4.165f, 0}},
        {"lying across (90), from the left: its up end",
         "Sleeping Child",
         {3, 3.5f, 0},
         90,
         {1, 2},
         cell(0, 3),
         2,
         {1.835f, 3.5f, 0}},
        {"lying across (270), from the right: its up end",
         "Sleeping Child",
         {3, 3.5f, 0},
         270,
         {1, 2},
         cell(6, 3),
         2,
         {4.165f, 3.5f, 0}},
        {"lying across (90), from the right: its down end",
         "Sleeping Child",
         {3, 3.5f, 0},
         90,
         {1, 2},
         cell(6, 3),
         0,
         {4.165f, 3.5f, 0}},
        {"three long, from below its right column",
         "2x3Boy",
         {3, 3.5f, 0},
         0,
         {2, 3},
         cell(3, 0),
         1,
         {3.5f, 1.835f, 0}},
        {"three long, from its side: a tie goes to the down end",
         "2x3Boy",
         {3, 3.5f, 0},
         0,
         {2, 3},
         cell(0, 3),
         0,
         {2.5f, 1.835f, 0}},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so no earlier child or grid takes part in the path search.
        engine::test::Harness fresh;
        SleepChild* o = grip_world::child(fresh, c.name, c.centre, c.rotation, c.cells);
        grid_world::build(fresh, kOpenRoom);
        fresh.frame();
        // Cleared by hand, because the test calls the choice directly instead of going through a
        // press.
        o->lastnumCatch = 0;
        o->ChooseGrabPoint(c.player);
        EXPECT_EQ(o->num2, c.chosen) << c.what;
        EXPECT_EQ(o->CatchPoistion[c.chosen], c.point) << c.what;
        // The length of the winning path is kept as well, counted to the leaning point rather than
        // to the cell's centre.
        EXPECT_EQ(o->lastnumCatch, AStar::PathCount(c.player, c.point)) << c.what;
    }
}

TEST_F(GripTest, APressWalksToTheGrabPointAndGripsAndASecondOneLetsGo) {
    room(kOpenRoom, "Sleeping Child", {3.5f, 3, 0}, 0, {1, 2}, cell(3, 6));
    // Off the object's column, so the walk has to turn on its way to the up end instead of going
    // straight down.
    player->transform().setPosition(cell(1, 6));
    h.frame();
    ASSERT_TRUE(clickAndGrip());
    EXPECT_EQ(at(), (Vec3{3.5f, 4.165f, 0})) << "the up end's cell, 0.335 towards the object";
    EXPECT_TRUE(player->P_IsDragging());
    EXPECT_EQ(player->P_DraggedChild(), &object->gameObject());
    EXPECT_EQ(object->gameObject().tag, "PlayerObj");
    EXPECT_EQ(object->transform().parent(), &player->transform());
    EXPECT_TRUE(player->Anim()->getBool("Drag"));
    EXPECT_EQ(player->Anim()->speed, 0);
    EXPECT_EQ(player->SelfSpriteRender()->sortingLayerName, "Fix") << "gripped from the up end";
    // Arrow 0 belongs to the up end and arrow 1 to the down end. In an open room both directions
    // are possible, so both show.
    EXPECT_TRUE(grip_world::arrowShown(*object, 0));
    EXPECT_TRUE(grip_world::arrowShown(*object, 1));
    // The player now stands in cell (3, 4). At 1.25 above the object's centre, y = 4.25, the arrow
    // would lie in that same cell; at 2.25 it is at 5.25, in the next one. The arrow at the free
    // end stays where it was.
    EXPECT_EQ(object->Arrows[0]->transform().localPosition(), (Vec3{0, 2.25f, 0})) << "one cell further out";
    EXPECT_EQ(object->Arrows[1]->transform().localPosition(), (Vec3{0, -1.25f, 0}));
    // The object moves with the player.
    player->transform().translate({0, 0.5f, 0});
    // Being a child of the player, the object takes the same 0.5 upwards, from y = 3 to 3.5. The
    // move is undone afterwards so that letting go starts from the real grip.
    EXPECT_EQ(objectAt(), (Vec3{3.5f, 3.5f, 0}));
    player->transform().translate({0, -0.5f, 0});

    // The release itself is complete within the tap: flag, tag, parent, sorting layer and arrows.
    // Only the player's return from y = 4.165 to 4.5 takes longer, and AnimPlaying locks the
    // player until then.
    player_world::tap(h, objectAt());
    EXPECT_FALSE(player->P_IsDragging());
    EXPECT_EQ(player->P_DraggedChild(), nullptr);
    EXPECT_EQ(object->gameObject().tag, "PushObj");
    EXPECT_EQ(object->transform().parent(), nullptr);
    EXPECT_EQ(player->SelfSpriteRender()->sortingLayerName, "Default");
    EXPECT_FALSE(grip_world::arrowShown(*object, 0));
    EXPECT_EQ(object->Arrows[0]->transform().localPosition(), (Vec3{0, 1.25f, 0}));
    ASSERT_TRUE(h.runUntil([&] { return !player->AnimPlaying; }, 2));
    EXPECT_EQ(at(), cell(3, 4)) << "back on its cell's centre";
    EXPECT_EQ(objectAt(), (Vec3{3.5f, 3, 0}));
}

TEST(GripArrows, AnArrowIsHiddenRightAfterTheGripWhenTheCellBeyondItsEndIsBlocked) {
    struct Shape {
        const char* name;
        Vec3 centre;
        Vec2 cells;
        Vec3 start;
    };
    // Upright on cells (3, 2) and (3, 3), gripped from (3, 1); three long on columns 2 and 3, rows 2 to 4,
    // gripped from (2, 1); the fat boy on columns 2 and 3, rows 2 and 3, gripped from (2, 1).
    const Shape upright{"Sleeping Child", {3.5f, 3, 0}, {1, 2}, cell(2, 0)};
    // Two columns wide, so the cells beside the player count too: pulling needs (3, 1) free, and
    // pushing needs both (2, 5) and (3, 5).
    const Shape wide{"2x3Boy", {3, 3.5f, 0}, {2, 3}, cell(2, 0)};
    // Starts at (1, 0), since the walls of his case close (2, 0) and (3, 0).
    const Shape fat{"FatBoy", {3, 3, 0}, {2, 2}, cell(1, 0)};
    struct Case {
        const char* what;
        Shape shape;
        std::vector<std::pair<int, int>> walls;  // cells of the open room
        bool up, down;                           // arrows 0 (+up end) and 1 (-up end) shown
    };
    // The player is below, so arrow 0 means a push and arrow 1 a pull. For the upright child the
    // push needs (3, 4) and the pull needs (3, 0), the cell behind the player. The fat boy's
    // arrows stay although cells on both sides are blocked.
    const Case cases[] = {
        {"open", upright, {}, true, true},
        {"beyond the far end", upright, {{3, 4}}, false, true},
        {"behind the player", upright, {{3, 0}}, true, false},
        {"both", upright, {{3, 4}, {3, 0}}, false, false},
        {"three long: beside the player in the other column", wide, {{3, 1}}, true, false},
        {"three long: beyond the far end in the player's column", wide, {{2, 5}}, false, true},
        {"three long: beyond the far end in the other column", wide, {{3, 5}}, false, true},
        {"the fat boy keeps both", fat, {{2, 0}, {3, 0}, {2, 4}}, true, true},
    };
    FreshRecords records;
    for (const Case& c : cases) {
        engine::test::Harness fresh;
        DataManager::playData.IsPc = true;
        std::vector<std::string> picture = kOpenRoom;
        // Turns a row counted from the bottom into an index from the top: row 4 of the seven is
        // picture[2].
        for (const auto& [column, row] : c.walls) picture[picture.size() - 1 - row][column] = '#';
        SleepChild* o = grip_world::child(fresh, c.shape.name, c.shape.centre, 0, c.shape.cells);
        Player_n* p = grip_world::lay(fresh, picture, c.shape.start);
        player_world::tap(fresh, o->transform().position());
        ASSERT_TRUE(fresh.runUntil([&] { return !p->Moving; }, 10)) << c.what;
        // Checked first, because arrows are also hidden without a grip, and the rows that expect
        // none would then pass for the wrong reason.
        ASSERT_TRUE(p->P_IsDragging()) << c.what;
        EXPECT_EQ(grip_world::arrowShown(*o, 0), c.up) << c.what;
        EXPECT_EQ(grip_world::arrowShown(*o, 1), c.down) << c.what;
    }
}

TEST(GripByTouch, TheFingerLiftedBeforeTheGripLeavesTheObjectFreeAndThePlayerOnACellCentre) {
    struct Case {
        const char* what;
        int heldSteps;  // physics steps the finger stays down after the press
        Vec3 end;
    };
    // From (3, 6) the walk to the up end's cell (3, 4) takes 2 cells (20 steps at 5 cells a second, with a
    // step's pause at each node), and the last 0.335 about 4 steps more.
    const Case cases[] = {
        {"during the node walk", 5, cell(3, 4)},
        {"during the last bit", 27, cell(3, 4)},
    };
    FreshRecords records;
    for (const Case& c : cases) {
        engine::test::Harness fresh;
        DataManager::playData.IsPc = false;
        SleepChild* o = grip_world::child(fresh, "Sleeping Child", {3.5f, 3, 0}, 0, {1, 2});
        Player_n* p = grip_world::lay(fresh, kOpenRoom, cell(3, 6));
        player_world::pointAt(o->transform().position());
        InputInjector::mouseDown(0);
        fresh.frames(c.heldSteps);
        // Guards the timing above: if the speed or the pauses change so that the grip comes
        // earlier, this fails rather than the test silently checking an ordinary release.
        ASSERT_TRUE(p->P_ToDraging()) << c.what;
        InputInjector::mouseUp(0);
        // Both flags are needed: Moving covers the walk, AnimPlaying the return to the cell's
        // centre.
        ASSERT_TRUE(fresh.runUntil([&] { return !p->Moving && !p->AnimPlaying; }, 10)) << c.what;
        EXPECT_FALSE(p->P_IsDragging()) << c.what;
        EXPECT_FALSE(p->P_ToDraging()) << c.what;
        EXPECT_EQ(o->gameObject().tag, "PushObj") << c.what;
        EXPECT_EQ(p->transform().position(), c.end) << c.what;
        EXPECT_TRUE(p->Anim()->getBool("Idle")) << c.what;
        EXPECT_EQ(o->Arrows[0]->transform().localPosition(), (Vec3{0, 1.25f, 0})) << c.what;
        // There is no fixture here to release the input, and the next case must begin with nothing
        // held.
        InputInjector::releaseAll();
    }
}

TEST_F(GripTest, AGrabWalkStoppedWhileTheFingerIsDownEndsIdleAndStillAndGripsNothing) {
    room(kOpenRoom, "Sleeping Child", {3.5f, 3, 0}, 0, {1, 2}, cell(3, 6), false);
    player_world::pointAt(objectAt());
    // The button stays down for the whole test, so the end of the walk can only come from
    // StopAction().
    InputInjector::mouseDown(0);
    h.frames(3);
    ASSERT_TRUE(player->P_ToDraging());
    // After three steps the player is about 0.3 of a cell below (3, 6). The stop does not freeze
    // it there: it finishes the way to the next node, (3, 5).
    player->StopAction();
    ASSERT_TRUE(h.runUntil([&] { return !player->Moving; }, 5));
    EXPECT_FALSE(player->P_IsDragging());
    EXPECT_TRUE(player->Anim()->getBool("Idle"));
    EXPECT_FALSE(player->Anim()->getBool("Move"));
    EXPECT_EQ(at(), cell(3, 5)) << "on the node it was heading for";
    EXPECT_EQ(object->Arrows[0]->transform().localPosition(), (Vec3{0, 1.25f, 0}));
}

TEST_F(GripTest, AnUnreachableObjectSendsThePlayerBackToItsCellCentre) {
    // The cell at the up end, (3, 5), is free but closed in by (2, 5), (4, 5) and (3, 6), and the
    // one at the down end, (3, 2), is a wall. The player starts at x = 0.7, off its centre, so
    // that the return to 0.5 can be seen.
    room({"...#...", "..#.#..", "..#.#..", "..#.#..", "...#...", ".......", "......."}, "Sleeping Child",
         {3.5f, 4, 0}, 0, {1, 2}, {0.7f, 0.5f, 0});
    player_world::tap(h, objectAt());
    EXPECT_FALSE(player->P_ToDraging());
    // No grab walk starts, yet the player is locked for the short way back to the centre.
    ASSERT_TRUE(h.runUntil([&] { return !player->AnimPlaying; }, 2));
    EXPECT_EQ(at(), cell(0, 0));
    EXPECT_FALSE(player->P_IsDragging());
}

TEST_F(GripTest, ThePressIsIgnoredWhileThePlayerIsLockedOrWalking) {
    room(kOpenRoom, "Sleeping Child", {3.5f, 3, 0}, 0, {1, 2}, cell(3, 6));
    // One reason at a time: the first pass locks a standing player, the second has it walking
    // without the lock.
    for (const bool walking : {false, true}) {
        player->AnimPlaying = !walking;
        if (walking) player->Move(cell(0, 6));
        // A marker that is no grab point's index: if Select() went on to choose a point, it would
        // be overwritten.
        object->num2 = 7;
        object->Select();
        EXPECT_EQ(object->num2, 7) << (walking ? "walking" : "locked");
        EXPECT_FALSE(player->P_ToDraging());
        ASSERT_TRUE(h.runUntil([&] { return !player->Moving; }, 5));
    }
}

namespace {
// A room of 9 by 10 cells with the dialogue hub, in English, the keyboard scheme.
void storyRoom(engine::test::Harness& h) {
    // English has to be saved before the scene loads, because the test compares the text of a
    // line. The grid and the player are left to the caller.
    DataManager::settingData.language = static_cast<int>(Language::English);
    DataManager::SaveData();  // the scene's fade overlay reloads the files
    ASSERT_TRUE(h.loadScene("Placeholder"));
    h.engine().instantiate("Dialogue Hub");
    DataManager::playData.IsPc = true;
}
// Nine cells wide and ten high, leaving free cells above and below the fat boy on rows 6 and 7.
const std::vector<std::string> kHall(10, ".........");
}  // namespace

TEST(FatBoy, APressAtHisUpperEndStartsHisPullWithItsLineAndHisLowerEndGripsHim) {
    FreshRecords records;
    engine::test::Harness h;
    storyRoom(h);
    // He stands on the columns 5.5 and 6.5, rows 6 and 7.
    SleepChild* fat = grip_world::child(h, "FatBoy", {6, 7, 0}, 0, {2, 2});
    // From (8, 8) the nearest grab point is at his upper end, in the right column, so the press
    // starts the pull and not a grip.
    Player_n* p = grip_world::lay(h, kHall, cell(8, 8), {4.5f, 5, -10}, 6);
    GameMain* hub = GameMain::instance();
    player_world::tap(h, fat->transform().position());
    EXPECT_TRUE(fat->Putting);
    EXPECT_TRUE(p->AnimPlaying);
    // Stops at the moment the line opens, so the checks below see the pose held during the
    // dialogue.
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 10));
    ASSERT_FALSE(hub->FlowchartText.empty());
    EXPECT_EQ(hub->FlowchartText.front(), "Come on, wake up! We have to go!");
    // The usual 0.335 plus another 0.25 towards him: y = 7.915, where a grip would be at 8.165.
    EXPECT_EQ(p->transform().position(), (Vec3{6.5f, 8.5f - 0.335f - 0.25f, 0})) << "leaning on him";
    EXPECT_EQ(fat->transform().position(), (Vec3{6, 7, 0})) << "he does not budge";
    EXPECT_EQ(p->Anim()->getInt("Direction"), 3);
    EXPECT_EQ(p->Anim()->speed, 0);
    ASSERT_TRUE(h.runUntil(
        [&] {
            if (hub->charting) h.click();
            return !hub->charting;
        },
        30));
    // The end of the dialogue is not the end of the sequence: the player still has to be unlocked
    // and Putting cleared.
    ASSERT_TRUE(h.runUntil([&] { return !p->AnimPlaying && !fat->Putting; }, 5));
    EXPECT_FALSE(p->P_IsDragging());
    EXPECT_EQ(fat->gameObject().tag, "PushObj");
    EXPECT_EQ(p->transform().position(), cell(6, 8));

    // From below he is gripped like any other.
    p->transform().setPosition(cell(6, 4));
    // From (6, 4) the lower end is nearest, at cell (6, 5), so the same press now leads to a grip
    // at 5.5 + 0.335 = 5.835.
    h.frame();
    player_world::tap(h, fat->transform().position());
    EXPECT_FALSE(fat->Putting);
    ASSERT_TRUE(h.runUntil([&] { return !p->Moving; }, 10));
    EXPECT_TRUE(p->P_IsDragging());
    EXPECT_EQ(p->transform().position(), (Vec3{6.5f, 5.835f, 0}));
}

TEST(FatBoy, APressOnHimWhileHoldingAnotherLetsItGoAndStartsOneSequenceOnly) {
    FreshRecords records;
    engine::test::Harness h;
    storyRoom(h);
    SleepChild* fat = grip_world::child(h, "FatBoy", {6, 7, 0}, 0, {2, 2});
    // On cells (2, 7) and (2, 8), so the player coming from (2, 5) grips it from below and ends up
    // to the left of the fat boy.
    SleepChild* other = grip_world::child(h, "Sleeping Child", {2.5f, 8, 0}, 0, {1, 2});
    Player_n* p = grip_world::lay(h, kHall, cell(2, 5), {4.5f, 5, -10}, 6);
    player_world::tap(h, other->transform().position());
    ASSERT_TRUE(h.runUntil([&] { return !p->Moving; }, 10));
    ASSERT_TRUE(p->P_IsDragging());
    // Pressed above his middle: his sequence from the clicked side, and no grab walk besides.
    player_world::tap(h, {6.2f, 7.8f, 0});
    // The other child is released within the same tap that starts the sequence, so the player
    // never handles two at once.
    EXPECT_EQ(other->gameObject().tag, "PushObj");
    EXPECT_TRUE(fat->Putting);
    GameMain* hub = GameMain::instance();
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 10));
    // The click at x = 6.2 was in his right column, but the column comes from the player's
    // position: from the left that is 5.5.
    EXPECT_EQ(p->transform().position(), (Vec3{5.5f, 8.5f - 0.335f - 0.25f, 0})) << "his column on her side";
    // Counts the polls in which a grab walk is under way, up to the end of the sequence; checking
    // only at the end would miss one that had come and gone.
    int grips = 0;
    ASSERT_TRUE(h.runUntil(
        [&] {
            grips += p->P_ToDraging() ? 1 : 0;
            if (hub->charting) h.click();
            return !fat->Putting;
        },
        30));
    EXPECT_EQ(grips, 0) << "no second walk started while he was being pulled";
}

TEST(SleepChildParts, AChildWithoutArrowsOrAPlayerIsReportedAndStillGripped) {
    FreshRecords records;
    engine::test::Harness h;
    DataManager::playData.IsPc = true;
    // Made without arrows and while there is no player. The frame after it lets it start in that
    // state, which is when both errors are logged.
    SleepChild* lonely = grip_world::child(h, "Lonely Child", {5.5f, 1, 0}, 0, {1, 2}, false);
    h.frame();
    EXPECT_TRUE(h.log().contains(
        engine::LogLevel::Error,
        "SleepChild on \"Lonely Child\" in scene \"DontDestroyOnLoad\": there is no chapter-1 "
        "player"));
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "child 2 should carry the arrow of its +up end"));
    lonely->Select();  // nothing to walk
    // Has to cope with the missing arrows, like the release of the second child further down.
    lonely->CloseArrow();

    // The same missing arrows, but with a player this time: they are only a display, so gripping
    // and putting down must work without them.
    SleepChild* o = grip_world::child(h, "Bare Child", {3.5f, 3, 0}, 0, {1, 2}, false);
    Player_n* p = grip_world::lay(h, kOpenRoom, cell(3, 6));
    player_world::tap(h, o->transform().position());
    ASSERT_TRUE(h.runUntil([&] { return !p->Moving; }, 10));
    EXPECT_TRUE(p->P_IsDragging());
    // Called directly instead of by a second press, to check that the release resets the tag with
    // no arrows to hide.
    p->PutDownChild();
    EXPECT_EQ(o->gameObject().tag, "PushObj");
}
