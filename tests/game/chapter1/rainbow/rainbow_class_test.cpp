// The rainbow class's tunnel and its push fix. The tunnel takes no press until the statue stands above y 7,
// walks the player to the nearer cell in front of the alcove (the earlier on a tie), and asks: no gives the
// player back, yes leaves for the next scene. The fix zone above a mat pushes a child on onto it with the
// keyboard, does nothing without the keyboard's flag (touch controls), and leaves a child pulled in from the
// mat's side alone.
#include <gtest/gtest.h>

#include "game/chapter1/rainbow/rainbow_class.h"
#include "game/chapter1/story_room.h"
#include "game/exploration/grip_world.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/boot/fade.h"
#include "tests/game/chapter1/rainbow/alcove_room.h"

using engine::Vec3;
using grid_world::cell;

namespace {

struct TunnelRoom : alcove::Room {
    engine::GameObject* statue = nullptr;

    void build(float statueY, Vec3 start = cell(12, 1)) {
        openAlcove(start);
        statue = h.engine().createObject("Statue");
        statue->transform().setPosition({10, statueY, 0});
        tunnel->Statue = statue;
        h.frame();
    }
};

struct TunnelTest : ::testing::Test, TunnelRoom {};

// A vertical child at column 5, rows 4 and 5, its mat below at rows 1 and 2, the fix zone on row 3.
const std::vector<std::string> kMatRoom(9, "........");

struct FixRoom : story_room::Room {
    SleepChild* child = nullptr;
    RainbowPositionFix* fix = nullptr;

    void build(Vec3 start) {
        open(kMatRoom, start, {4, 4.5f, -10}, 5, [&] {
            child = grip_world::child(h, "SpaceMan", {5.5f, 5, 0}, 0);
        });
        // As in the scenes, the player's body carries the gripped child into the scenery's trigger areas
        // (its colliders join the body when the object wakes again).
        engine::GameObject& root = player->gameObject();
        root.setActive(false);
        root.addComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
        root.setActive(true);
        engine::GameObject* zone = player_world::asleep(h, "Fix", cell(5, 3));
        zone->addComponent<engine::BoxCollider2D>()->isTrigger = true;
        fix = zone->addComponent<RainbowPositionFix>();
        fix->player = player;
        fix->FixPosition = {5.5f, 1.5f, 0};
        zone->setActive(true);
        h.frame();
    }
    // Grips the child at the end nearer the player and makes one step towards `towards` (a push aims at the
    // cell where the far end will lie, as the keys do).
    void gripAndStep(float towards) {
        child->Select();
        ASSERT_TRUE(h.runUntil([&] { return player->IsDragging && !player->Moving; }, 3));
        player->startRoutine(player->DragMove(Player_n::Correction(at() + Vec3{0, towards, 0})));
    }
    float childY() const { return child->transform().position().y; }
};

struct FixTest : ::testing::Test, FixRoom {};

}  // namespace

TEST_F(TunnelTest, APressIsIgnoredUntilTheStatueStandsAboveSeven) {
    for (float y : {4.05f, 7.0f}) {
        TunnelRoom t;
        t.build(y);
        t.tunnel->onMouseDown();
        t.h.frames(5);
        EXPECT_FALSE(t.tunnel->Trigger) << y;
        EXPECT_FALSE(t.player->AnimPlaying) << y;
        EXPECT_FALSE(t.player->Moving) << y;
    }
}

TEST_F(TunnelTest, NoGivesThePlayerBackAndYesLeavesForTheNextScene) {
    build(7.05f);
    tunnel->onMouseDown();
    EXPECT_TRUE(tunnel->Trigger);
    EXPECT_TRUE(player->AnimPlaying);
    ASSERT_TRUE(advance());
    EXPECT_EQ(at(), (Vec3{10.5f, 3.5f, 0})) << "as near as (11.5, 4.5), and earlier in the list";
    EXPECT_EQ(facing(), 2) << "left, towards the tunnel";
    ASSERT_TRUE(answer(false));
    ASSERT_TRUE(advance());
    ASSERT_TRUE(released(0.5));
    EXPECT_FALSE(tunnel->Trigger);

    tunnel->onMouseDown();
    ASSERT_TRUE(advance());
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(advance());
    ASSERT_TRUE(h.runUntil([&] { return Fade::instance()->fadingToNextLevel(); }, 0.5));
    EXPECT_TRUE(player->AnimPlaying);
    EXPECT_EQ(said.keys,
              (std::vector<std::string>{"彩虹班結尾2", "question:彩虹班進入洞穴", "彩虹班結尾2N",
                                        "彩虹班結尾2", "question:彩虹班進入洞穴", "彩虹班結尾2Y"}));
}

TEST_F(FixTest, WithTheKeyboardAChildPushedIntoTheZoneIsPushedOnToItsMatAndLetGo) {
    build(cell(5, 7));
    DataManager::playData.IsPc = true;  // the keyboard's controls
    gripAndStep(-3);
    ASSERT_TRUE(h.runUntil([&] { return !player->IsDragging; }, 3));
    EXPECT_EQ(child->transform().position(), (Vec3{5.5f, 2, 0}));
    EXPECT_FALSE(player->Moving);
}

TEST_F(FixTest, WithoutTheKeyboardsFlagTheZoneDoesNothing) {
    // Touch controls never set the flag; the child's entry is sent with it cleared.
    build(cell(5, 7));
    child->Select();
    ASSERT_TRUE(h.runUntil([&] { return player->IsDragging && !player->Moving; }, 3));
    player->LockHorizontal_ForPC = false;
    fix->onTriggerEnter2D(*child->getComponent<engine::BoxCollider2D>());
    h.runFor(1);
    EXPECT_TRUE(player->IsDragging);
    EXPECT_EQ(childY(), 5) << "not pushed";
}

TEST_F(FixTest, AChildPulledInFromTheMatsSideIsLeftAlone) {
    build(cell(5, 2));
    gripAndStep(-1);  // a pull: the player steps back onto the mat
    h.runFor(1.5);
    EXPECT_TRUE(player->IsDragging);
    EXPECT_EQ(childY(), 4) << "not shoved back up";
}
