// The rainbow door in the corridor: the walk to its step and the turn to it, no (free again, and a new press
// asks again), yes (away to the next scene), the door that talks at once, and the player's facing when the
// scene starts.
#include <gtest/gtest.h>

#include "game/chapter1/story_room.h"
#include "game/chapter1/tree/rainbow_door.h"
#include "game/foundation/boot/fade.h"

using engine::Vec3;
using grid_world::cell;

namespace {

const std::vector<std::string> kCorridor(10, "........");

struct Corridor : ::testing::Test, story_room::Room {
    NextLevel* door = nullptr;

    // The door on the left wall beside its step (4.5, 4.5).
    void build(Vec3 start, bool inputz = false) {
        // The player, its animator and inputz are all set while the door is still asleep, since
        // its start-up turns the player and needs the animator by then.
        open(kCorridor, start);
        engine::GameObject* o = player_world::asleep(h, "Rainbow Door", cell(3, 4));
        o->addComponent<engine::BoxCollider2D>();
        door = o->addComponent<NextLevel>();
        door->player = player;
        door->Player = player->Anim();
        door->inputz = inputz;
        // A direction other than up, so that facing 1 after the first frame can only be the door's
        // doing.
        player->Anim()->setInt("Direction", 3);
        o->setActive(true);
        h.frame();
    }
};

}  // namespace

TEST_F(Corridor, ThePlayerFacesUpWhenTheSceneStarts) {
    build(cell(5, 8));
    EXPECT_EQ(facing(), 1);
}

TEST_F(Corridor, NoGivesThePlayerBackAndYesLeavesForTheNextScene) {
    build(cell(5, 8));
    door->onMouseDown();
    EXPECT_TRUE(door->trigger);
    EXPECT_TRUE(player->AnimPlaying);
    // The line opens only once the walk is over, so when it has been advanced the player already
    // stands on the step and faces the door.
    ASSERT_TRUE(advance());
    EXPECT_TRUE(engine::nearlyEqual(at(), NextLevel::kDoorStep));
    EXPECT_EQ(facing(), 2) << "left, to the door";
    ASSERT_TRUE(answer(false));
    ASSERT_TRUE(advance());
    ASSERT_TRUE(released(0.5));
    // The door must drop its own busy flag along with the player's lock; a trigger left set would
    // make it refuse the second press below.
    EXPECT_FALSE(door->trigger);

    door->onMouseDown();
    ASSERT_TRUE(advance());
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(advance());
    EXPECT_FALSE(Fade::instance()->fadingToNextLevel()) << "0.25 s after the line";
    ASSERT_TRUE(h.runUntil([&] { return Fade::instance()->fadingToNextLevel(); }, 0.5));
    // After yes the player is not released: the lock holds into the fade, so nothing can be
    // started while the scene is leaving.
    EXPECT_TRUE(player->AnimPlaying);
    EXPECT_EQ(said.keys, (std::vector<std::string>{"彩虹門", "question:進入彩虹班", "彩虹門N", "彩虹門",
                                                   "question:進入彩虹班", "彩虹門Y"}));
}

TEST_F(Corridor, ADoorThatTalksAtOnceLeavesThePlayerWhereItStands) {
    build(cell(6, 7), true);
    door->onMouseDown();
    // The line must open within 0.1 s, which together with the unchanged position shows that no
    // walk comes first.
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 0.1));
    EXPECT_EQ(said.keys, (std::vector<std::string>{"彩虹門"}));
    EXPECT_EQ(at(), cell(6, 7));
    ASSERT_TRUE(advance());
    ASSERT_TRUE(answer(false));
    ASSERT_TRUE(advance());
    ASSERT_TRUE(released(0.5));
    EXPECT_EQ(at(), cell(6, 7));
}

TEST_F(Corridor, APressIsRefusedWhileThePlayerIsLockedTheDoorIsBusyOrALineRuns) {
    build(cell(5, 8));
    // Each round sets up one reason to refuse and clears the others: 0 locks the player, 1 marks
    // the door busy, 2 has another line running.
    for (int which = 0; which < 3; ++which) {
        player->AnimPlaying = which == 0;
        door->trigger = which == 1;
        if (which == 2) hub->ObjDialogSet("走廊_燈");
        door->onMouseDown();
        h.frames(3);
        EXPECT_FALSE(player->Moving) << which;
        // A refused press leaves trigger as it was, so it is true only in round 1, where the test
        // set it itself.
        EXPECT_EQ(door->trigger, which == 1) << which;
        if (which == 2) {
            ASSERT_TRUE(advance());
        }
    }
    // The only line heard is the one the test opened in round 2; the three presses added none.
    EXPECT_EQ(said.keys, (std::vector<std::string>{"走廊_燈"}));
}
