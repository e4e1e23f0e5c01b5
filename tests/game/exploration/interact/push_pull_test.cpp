// Pushing and pulling a gripped child: the steps the keys and the finger make (against a wall, into one free
// cell, pulling with the cell behind free or blocked, the fat boy up and not down), letting go by a key
// across the axis, by a lifted finger and by a target off the axis, the grid after a step, the lane scan's
// end for a script's oblique target, and steps that never overlap.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/grip_world.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/save/fresh_records.h"

using engine::InputInjector;
using engine::KeyCode;
using engine::Vec2;
using engine::Vec3;
using grid_world::cell;

namespace {

// A child lying across row 3 on cells (2, 3) and (3, 3), its up end at (1, 3) where the player grips it
// from (0, 2), leaning to (1.835, 3.5).
constexpr Vec3 kAcross{3, 3.5f, 0};
constexpr Vec3 kGripped{1.835f, 3.5f, 0};

struct Room {
    FreshRecords records;
    engine::test::Harness h;
    Player_n* player = nullptr;
    SleepChild* object = nullptr;
    PlayerCamera* camera = nullptr;

    Room(const std::vector<std::string>& picture, bool keyboard, const char* name = "Sleeping Child",
         Vec3 centre = kAcross, float rotation = 90, Vec2 cells = {1, 2}, Vec3 start = cell(0, 2)) {
        DataManager::playData.IsPc = keyboard;
        object = grip_world::child(h, name, centre, rotation, cells);
        player = grip_world::lay(h, picture, start, {4, 3.5f, -10});
        camera = engine::Camera::main()->gameObject().addComponent<PlayerCamera>();
        camera->Min = camera->Max = {4, 3.5f};  // it stays where the taps were aimed
        h.frame();
    }
    ~Room() { InputInjector::releaseAll(); }

    Vec3 at() const { return player->transform().position(); }
    Vec3 objectAt() const { return object->transform().position(); }
    bool still() {
        return h.runUntil([&] { return !player->Moving && !player->AnimPlaying; }, 10);
    }

    // The press and the walk to the grip; in the touch scheme the finger stays down on the object.
    bool grip() {
        player_world::pointAt(objectAt());
        InputInjector::mouseDown(0);
        h.frame();
        if (DataManager::playData.IsPc) InputInjector::mouseUp(0);
        return h.runUntil([&] { return !player->Moving; }, 10) && player->P_IsDragging();
    }
    void press(KeyCode key) {
        InputInjector::keyDown(key);
        h.frame();
        InputInjector::keyUp(key);
    }
};

// Positions a step ends on, to a float's rounding.
testing::AssertionResult near(Vec3 actual, Vec3 expected) {
    if ((actual - expected).magnitude() < 1e-4f) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

const std::vector<std::string> kOpen = {
    "........", "........", "........", "........", "........", "........", "........",
};

}  // namespace

TEST(PushPullKeys, TheKeysPushAndPullAlongTheAxisUpToTheFirstBlockedCell) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        std::vector<KeyCode> keys;
        Vec3 player, object;
    };
    const Case cases[] = {
        {"a push into free cells", kOpen, {KeyCode::RightArrow}, {2.835f, 3.5f, 0}, {4, 3.5f, 0}},
        {"two pushes", kOpen, {KeyCode::RightArrow, KeyCode::RightArrow}, {3.835f, 3.5f, 0}, {5, 3.5f, 0}},
        {"a push against a wall",
         {"........", "........", "........", "....#...", "........", "........", "........"},
         {KeyCode::RightArrow},
         kGripped,
         kAcross},
        {"one free cell, then a wall",
         {"........", "........", "........", ".....#..", "........", "........", "........"},
         {KeyCode::RightArrow, KeyCode::RightArrow},
         {2.835f, 3.5f, 0},
         {4, 3.5f, 0}},
        {"a pull with the cell behind free", kOpen, {KeyCode::LeftArrow}, {0.835f, 3.5f, 0}, {2, 3.5f, 0}},
        {"a pull with the cell behind blocked",
         {"........", "........", "........", "#.......", "........", "........", "........"},
         {KeyCode::LeftArrow},
         kGripped,
         kAcross},
        {"a push and a pull back",
         kOpen,
         {KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::LeftArrow},
         {2.835f, 3.5f, 0},
         {4, 3.5f, 0}},
    };
    for (const Case& c : cases) {
        Room r(c.picture, true);
        ASSERT_TRUE(r.grip()) << c.what;
        ASSERT_TRUE(near(r.at(), kGripped)) << c.what;
        for (KeyCode key : c.keys) {
            r.press(key);
            ASSERT_TRUE(r.still()) << c.what;
        }
        EXPECT_TRUE(near(r.at(), c.player)) << c.what;
        EXPECT_TRUE(near(r.objectAt(), c.object)) << c.what;
        EXPECT_TRUE(r.player->P_IsDragging()) << c.what;
        EXPECT_EQ(r.player->Anim()->speed, 0) << c.what << ": the drag pose holds still between steps";
        EXPECT_TRUE(r.player->P_LockVertical_ForPC()) << c.what;
        EXPECT_FALSE(r.player->P_LockHorizontal_ForPC()) << c.what;
        // The grid's obstacles follow the object.
        NodeManager* grid = NodeManager::instance();
        const float x = c.object.x;
        EXPECT_TRUE(grid->GetNode({x - 0.5f, 3.5f, 0})->isObstacle) << c.what;
        EXPECT_TRUE(grid->GetNode({x + 0.5f, 3.5f, 0})->isObstacle) << c.what;
        EXPECT_FALSE(grid->GetNode({x - 1.5f, 3.5f, 0})->isObstacle) << c.what;
    }
}

TEST(PushPullKeys, AKeyAcrossTheAxisLetsGoAndBothKeysStepFirst) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        std::vector<KeyCode> held;
        bool gripping;  // after the frame of the keys
        Vec3 end;       // once everything has stopped
    };
    const Case cases[] = {
        {"up, across the axis", kOpen, {KeyCode::UpArrow}, false, cell(1, 3)},
        {"right and up: the step runs, the let-go is ignored",
         kOpen,
         {KeyCode::RightArrow, KeyCode::UpArrow},
         true,
         {2.835f, 3.5f, 0}},
        {"right and up against a wall: the blocked step ends at once and lets go",
         {"........", "........", "........", "....#...", "........", "........", "........"},
         {KeyCode::RightArrow, KeyCode::UpArrow},
         false,
         cell(1, 3)},
    };
    for (const Case& c : cases) {
        Room r(c.picture, true);
        ASSERT_TRUE(r.grip()) << c.what;
        for (KeyCode key : c.held) InputInjector::keyDown(key);
        r.h.frame();
        for (KeyCode key : c.held) InputInjector::keyUp(key);
        EXPECT_EQ(r.player->P_IsDragging(), c.gripping) << c.what;
        ASSERT_TRUE(r.still()) << c.what;
        EXPECT_TRUE(near(r.at(), c.end)) << c.what;
        EXPECT_EQ(r.object->gameObject().tag, c.gripping ? "PlayerObj" : "PushObj") << c.what;
    }
}

TEST(PushPullKeys, TheFatBoyGoesUpFromBelowUnlessTheCellsAboveHimAreBlockedAndNeverDown) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        KeyCode key;
        Vec3 player, object;
    };
    // He stands on columns 1 and 2, rows 2 and 3, gripped from (1, 1).
    const Vec3 home{2, 3, 0}, below{1.5f, 1.835f, 0};
    const Case cases[] = {
        {"up", kOpen, KeyCode::UpArrow, {1.5f, 2.835f, 0}, {2, 4, 0}},
        {"up, the cell above his left column blocked",
         {"........", "........", ".#......", "........", "........", "........", "........"},
         KeyCode::UpArrow,
         below,
         home},
        {"up, the cell above his right column blocked",
         {"........", "........", "..#.....", "........", "........", "........", "........"},
         KeyCode::UpArrow,
         below,
         home},
        {"down", kOpen, KeyCode::DownArrow, below, home},
    };
    for (const Case& c : cases) {
        Room r(c.picture, true, "FatBoy", home, 0, {2, 2}, cell(1, 0));
        ASSERT_TRUE(r.grip()) << c.what;
        ASSERT_TRUE(near(r.at(), below)) << c.what;
        r.press(c.key);
        ASSERT_TRUE(r.still()) << c.what;
        EXPECT_TRUE(near(r.at(), c.player)) << c.what;
        EXPECT_TRUE(near(r.objectAt(), c.object)) << c.what;
        EXPECT_TRUE(r.player->P_IsDragging()) << c.what;
    }
}

TEST(PushPullTouch, TheFingerBeyondPushesOnItsSidePullsNearTheMiddleDoesNothingAndLiftedLetsGo) {
    struct Case {
        const char* what;
        Vec3 finger;
        int steps;  // physics steps the finger is held there
        Vec3 player, object;
    };
    // The reference cell of the grip is (2, 3); the child lies across, so the test is along x.
    const Case cases[] = {
        {"within 0.6 of the reference", {2.9f, 3.5f, 0}, 30, kGripped, kAcross},
        {"within 0.6 of the reference, above the object", {2.1f, 5.5f, 0}, 30, kGripped, kAcross},
        {"beyond the object", {6.5f, 3.5f, 0}, 8, {2.835f, 3.5f, 0}, {4, 3.5f, 0}},
        {"beyond, above the object's line", {6.5f, 5.5f, 0}, 8, {2.835f, 3.5f, 0}, {4, 3.5f, 0}},
        {"on the player's side", {0.5f, 3.5f, 0}, 8, {0.835f, 3.5f, 0}, {2, 3.5f, 0}},
    };
    for (const Case& c : cases) {
        Room r(kOpen, false);
        ASSERT_TRUE(r.grip()) << c.what;
        EXPECT_TRUE(r.camera->stopTracking) << c.what << ": the camera stops following while held";
        player_world::pointAt(c.finger);
        r.h.frames(c.steps);
        player_world::pointAt(c.object);  // where the finger does nothing once the step has ended
        ASSERT_TRUE(r.h.runUntil([&] { return !r.player->Moving; }, 5)) << c.what;
        EXPECT_TRUE(near(r.at(), c.player)) << c.what;
        EXPECT_TRUE(near(r.objectAt(), c.object)) << c.what;
        ASSERT_TRUE(r.player->P_IsDragging()) << c.what;

        // Lifted: let go, back to the cell's centre, the camera follows again.
        player_world::pointAt(r.objectAt());
        InputInjector::mouseUp(0);
        r.h.frame();
        ASSERT_TRUE(r.still()) << c.what;
        EXPECT_FALSE(r.player->P_IsDragging()) << c.what;
        EXPECT_EQ(r.object->gameObject().tag, "PushObj") << c.what;
        EXPECT_EQ(r.at(), Player_n::Correction(c.player)) << c.what;
        EXPECT_FALSE(r.camera->stopTracking) << c.what;
    }
}

TEST(PushPullScripts, AStepOffTheAxisLetsGoAndWalksToTheFingersCell) {
    Room r(kOpen, true);
    ASSERT_TRUE(r.grip());
    player_world::pointAt(cell(6, 6));
    r.h.frame();
    r.player->startRoutine(r.player->DragMove(cell(4, 5)));
    EXPECT_FALSE(r.player->P_IsDragging());
    EXPECT_EQ(r.object->gameObject().tag, "PushObj");
    ASSERT_TRUE(r.still());
    EXPECT_EQ(r.at(), cell(6, 6));
    EXPECT_EQ(r.objectAt(), kAcross);
}

TEST(PushPullScripts, ANearlyAlignedTargetStepsAlongTheAxisAndTheScanEnds) {
    // (12.5, 4.5) passes the tolerance of the axis test; the step goes along the object's line only, as far
    // as the wall at (5, 3) lets it.
    Room r({"..............", "..............", "..............", ".....#........", "..............",
            "..............", ".............."},
           true);
    ASSERT_TRUE(r.grip());
    r.player->startRoutine(r.player->DragMove({12.5f, 4.5f, 0}));
    ASSERT_TRUE(r.still());
    EXPECT_TRUE(near(r.at(), {2.835f, 3.5f, 0}));
    EXPECT_TRUE(near(r.objectAt(), {4, 3.5f, 0})) << "on its line, up to the wall";
    EXPECT_TRUE(r.player->P_IsDragging());
}

TEST(PushPullScripts, AStepIsRefusedWhileAnotherRunsAndPutChildWaitsForItsEnd) {
    Room r(kOpen, true);
    ASSERT_TRUE(r.grip());
    r.player->startRoutine(r.player->DragMove(cell(4, 3)));
    ASSERT_TRUE(r.player->P_Moving());
    r.player->startRoutine(r.player->DragMove(cell(5, 3)));
    r.player->startRoutine(r.player->PutChild_PC());
    EXPECT_TRUE(r.player->P_IsDragging()) << "let go only once the step has ended";
    ASSERT_TRUE(r.still());
    EXPECT_EQ(r.objectAt(), (Vec3{4, 3.5f, 0})) << "one step, not two";
    EXPECT_FALSE(r.player->P_IsDragging());
    EXPECT_EQ(r.at(), cell(2, 3));
    EXPECT_TRUE(r.player->Anim()->getBool("Idle"));
}

TEST(PushPullScripts, AGrippedObjectThatIsDestroyedIsLetGo) {
    Room r(kOpen, true);
    ASSERT_TRUE(r.grip());
    r.h.engine().destroy(&r.object->gameObject());
    r.h.frame();
    r.press(KeyCode::RightArrow);
    EXPECT_FALSE(r.player->P_IsDragging());
    r.player->Move(cell(5, 0));
    EXPECT_TRUE(r.player->P_Moving()) << "walks again";
}
