// The big-tree class's key and door: the presses they refuse, the pick-up in front of the key with its popup,
// sound and animation, a walk to the key that ends elsewhere, the door without the key (a line and the
// player free at once), and with it, answered no (the line after the answer in full, then free) and yes
// (open, and away to the next scene); a child the player grips is put down before either walk.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/chapter1/story_room.h"
#include "game/chapter1/tree/key_and_door.h"
#include "game/exploration/grip_world.h"
#include "game/exploration/path/astar.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/popup/obj_get_dia.h"

using engine::InputInjector;
using engine::Vec3;
using grid_world::cell;

namespace {

// Fourteen by sixteen cells; the door stands in the top wall over its step (11.5, 13.5).
const std::vector<std::string> kClass = {
    "##############", "##############", "..............", "..............",
    "..............", "..............", "..............", "..............",
    "..............", "..............", "..............", "..............",
    "..............", "..............", "..............", "..............",
};

// The key and the door wired to one room and one player. The single-run tests get a scene by
// inheritance, while the tests that loop over cases build a new one in each pass, so that a lock,
// a busy flag or a destroyed key can't leak into the next case.
struct Scene : story_room::Room {
    Key* key = nullptr;
    DoorDog* door = nullptr;
    engine::GameObject* sparkle = nullptr;

    // The key at (3.5, 5.5) (turned by `rotation`), the door at (11.5, 14.5), the player at `start`.
    void build(Vec3 start = cell(1, 1), float rotation = 0, const std::function<void()>& furnish = {}) {
        open(kClass, start, {7, 8, -10}, 9, furnish);
        // The key is set active only after its components and fields are in place, so its script
        // doesn't wake half wired; the door below is built in the same order.
        engine::GameObject* k = player_world::asleep(h, "Key", cell(3, 5));
        k->transform().setRotation(rotation);
        k->addComponent<engine::BoxCollider2D>()->isTrigger = true;
        // With this off, a source found playing in the pick-up test was started by the script and
        // not by the scene.
        k->addComponent<engine::AudioSource>()->playOnAwake = false;
        player_world::sprite(*h.engine().createObject("Sprite", &k->transform()));
        k->addComponent<engine::Animator>()->setController("Chapter1/Tree/Key");
        sparkle = h.engine().createObject("Sparkle", &k->transform());
        key = k->addComponent<Key>();
        key->player = player;
        key->Spakle = sparkle;
        key->Keyaudio = h.engine().resources().load<engine::AudioClip>("Sound/Wood Gate Open Sound");
        k->setActive(true);

        engine::GameObject* d = player_world::asleep(h, "Door", cell(11, 14));
        d->addComponent<engine::AudioSource>()->playOnAwake = false;
        auto* doorAnim = d->addComponent<engine::Animator>();
        doorAnim->setController("Chapter1/Tree/Class Door");
        player_world::sprite(*d);
        door = d->addComponent<DoorDog>();
        door->player = player;
        // The door tells whether the key was taken by whether this object still exists, so a test
        // can destroy it instead of playing the pick-up.
        door->Key = k;
        door->SelfAnim = doorAnim;
        // The journal's button exists by now because open() has instantiated the journal.
        door->firstSmallNote = NoteButton::current()->anim();
        d->setActive(true);
        h.frame();
    }
};

struct KeyAndDoor : ::testing::Test, Scene {};

}  // namespace

TEST_F(KeyAndDoor, APressIsRefusedWhileThePlayerIsLockedOrBusyOrTalkingOrWhenTheWayIsShut) {
    struct Case {
        const char* what;
        bool locked, busy, talking, walled;
    };
    const Case cases[] = {
        {"the player is locked", true, false, false, false},
        {"the script is busy", false, true, false, false},
        {"a line runs", false, false, true, false},
        {"the cell in front of the key is walled in", false, false, false, true},
    };
    for (const Case& c : cases) {
        Scene t;
        t.build();
        // The unturned key at cell (3, 5) is picked up from (3, 4). That cell is filled, and so
        // are its left and right neighbours and the three cells below it.
        if (c.walled)
            for (Vec3 at : {cell(3, 4), cell(2, 3), cell(3, 3), cell(4, 3), cell(2, 4), cell(4, 4)})
                grid_world::box(t.h, "Wall", "Untagged", at, false);
        // open() probed the grid before these walls stood, so it has to be probed again or the
        // path would still lead through them.
        if (c.walled) AStar::ReSetNode();
        t.player->AnimPlaying = c.locked;
        // Each flag is compared with its own starting value after the press: a refused press must
        // neither set a flag nor clear one that was already set.
        t.key->Triggered = c.busy;
        t.door->Trigger = c.busy;
        if (c.talking) t.hub->ObjDialogSet("大樹班_窗戶");
        t.key->onMouseDown();
        // The walls shut off the key alone. The door's step can still be reached, so its press
        // would rightly start a walk and spoil the check.
        if (!c.walled) t.door->onMouseDown();
        // A few frames give a walk that was wrongly started time to show.
        t.h.frames(3);
        EXPECT_FALSE(t.player->Moving) << c.what;
        EXPECT_EQ(t.player->AnimPlaying, c.locked) << c.what;
        EXPECT_EQ(t.key->Triggered, c.busy) << c.what;
        EXPECT_EQ(t.door->Trigger, c.busy) << c.what;
    }
}

TEST_F(KeyAndDoor, TheKeyIsPickedUpFromTheCellInFrontOfItWithItsPopupThenItIsGone) {
    struct Case {
        float rotation;
        Vec3 front;
    };
    // The front is the cell below the key, turned with it: from (3, 5), no turn gives (3, 4), 180
    // degrees gives (3, 6), and -90 swings down to the left, giving (2, 5).
    for (const Case& c : {Case{0, cell(3, 4)}, Case{180, cell(3, 6)}, Case{-90, cell(2, 5)}}) {
        Scene t;
        t.build(cell(1, 1), c.rotation);
        EXPECT_EQ(t.key->pickUpCell(), c.front) << c.rotation;
        engine::GameObject* k = &t.key->gameObject();
        // The handle turns false when the object is destroyed, whereas the plain pointer would
        // dangle.
        const engine::Handle<engine::GameObject> sparkle(t.sparkle);  // taken while it lives
        t.key->onMouseDown();
        EXPECT_TRUE(t.player->AnimPlaying);
        EXPECT_TRUE(t.key->Triggered);
        ASSERT_TRUE(t.h.runUntil([&] { return engine::nearlyEqual(t.at(), c.front); }, 5)) << c.rotation;
        t.h.frame();
        EXPECT_EQ(ObjGetDia::instance()->ObjDiaLV, "123");
        EXPECT_TRUE(k->getComponent<engine::AudioSource>()->isPlaying());
        EXPECT_TRUE(k->getComponent<engine::Animator>()->currentStateInfo(0).isName("Get"));
        t.h.frame();
        EXPECT_FALSE(sparkle) << "the sparkle goes at once";
        // The two waits bracket the delay: the lock must still hold a little after 0.2 s and be
        // gone a little after 0.3 s.
        t.h.runFor(0.2);
        EXPECT_TRUE(t.player->AnimPlaying) << "for 0.27 s";
        t.h.runFor(0.1);
        EXPECT_FALSE(t.player->AnimPlaying);
        EXPECT_FALSE(t.door->Key) << "the key's object is gone, which the door reads";
        // Such a warning would mean that the walk had ended short of the front cell.
        EXPECT_FALSE(t.h.log().contains(engine::LogLevel::Warning, "The key"));
    }
}

TEST_F(KeyAndDoor, AWalkToTheKeyThatEndsElsewhereIsLoggedAndThePickUpGoesOn) {
    build(cell(1, 1));
    key->onMouseDown();
    h.frames(5);
    player->ChangeToCurrentPos();  // the walk ends at its next cell
    // The key's object is destroyed as the last part of the pick-up, so this handle turning false
    // marks its end.
    const engine::Handle<Key> picked = key;
    ASSERT_TRUE(h.runUntil([&] { return !picked; }, 3)) << "the player is never kept locked";
    EXPECT_FALSE(player->AnimPlaying);
    EXPECT_FALSE(engine::nearlyEqual(at(), cell(3, 4)));
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Warning, "The key: the walk to (3.5, 4.5) ended at"));
    EXPECT_EQ(ObjGetDia::instance()->ObjDiaLV, "123");
}

TEST_F(KeyAndDoor, WithoutTheKeyTheDoorSaysSoAndThePlayerIsFreeAtOnce) {
    build(cell(6, 6));
    door->onMouseDown();
    EXPECT_TRUE(player->AnimPlaying);
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 8));
    EXPECT_TRUE(engine::nearlyEqual(at(), DoorDog::kDoorStep));
    EXPECT_EQ(facing(), 1) << "up, to the door";
    EXPECT_EQ(said.keys, (std::vector<std::string>{"大樹班沒鑰匙"}));
    EXPECT_FALSE(player->AnimPlaying) << "while the line still runs";
    EXPECT_FALSE(door->Trigger);
    // The lock and Trigger are both off by now, so it is the running line that refuses this press.
    door->onMouseDown();  // a press during the line starts nothing more
    EXPECT_FALSE(door->Trigger);
    ASSERT_TRUE(advance());
    EXPECT_EQ(said.keys.size(), 1u);
}

TEST_F(KeyAndDoor, WithTheKeyNoGivesThePlayerBackAfterTheWholeLineAndYesOpensTheDoorAndLeaves) {
    build(cell(10, 10));
    // This stands in for the pick-up.
    h.engine().destroy(&key->gameObject());
    h.frame();
    door->onMouseDown();
    ASSERT_TRUE(advance());
    ASSERT_TRUE(answer(false));
    // The line after the answer waits for the question's box to fade, then runs to its end.
    ASSERT_TRUE(h.runUntil([&] { return said.keys.back() == "大樹班有鑰匙N"; }, 3));
    // No click comes in this second. A script that didn't wait for the line would have passed its
    // 0.25 s delay and released the player by now.
    h.runFor(1);
    EXPECT_TRUE(player->AnimPlaying) << "the line has not been read yet";
    ASSERT_TRUE(advance());
    h.runFor(0.2);
    EXPECT_TRUE(player->AnimPlaying) << "0.25 s after the line";
    ASSERT_TRUE(released(0.2));
    EXPECT_FALSE(door->Trigger);

    door->onMouseDown();  // asks again
    ASSERT_TRUE(advance());
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(advance());
    engine::Animator* note = NoteButton::current()->anim();
    // Set by hand so that finding it false later proves the yes branch cleared it.
    note->setBool("firstTypeOver", true);
    ASSERT_TRUE(h.runUntil([&] { return door->SelfAnim->currentStateInfo(0).isName("OpenGate"); }, 1));
    // The test stops at the fade, while the room's objects are still there to check.
    ASSERT_TRUE(h.runUntil([&] { return Fade::instance()->fadingToNextLevel(); }, 1));
    EXPECT_FALSE(note->getBool("firstTypeOver"));
    EXPECT_TRUE(player->AnimPlaying) << "locked on the way out";
    EXPECT_EQ(said.keys,
              (std::vector<std::string>{"大樹班有鑰匙", "question:大樹班使用鑰匙", "大樹班有鑰匙N",
                                        "大樹班有鑰匙", "question:大樹班使用鑰匙", "大樹班有鑰匙Y"}));
}

TEST_F(KeyAndDoor, AChildThePlayerGripsIsPutDownBeforeTheWalkToTheKeyOrTheDoor) {
    for (bool toDoor : {false, true}) {
        Scene t;
        // Filled in by the furnish callback, because the child must stand in the room before the
        // grid is probed.
        SleepChild* child = nullptr;
        // A child across row 2 on (6, 2) and (7, 2); the player beside its left end.
        t.build(cell(5, 2), 0, [&] { child = grip_world::child(t.h, "Sleeping Child", {7, 2.5f, 0}, 90); });
        DataManager::playData.IsPc = true;
        player_world::pointAt(child->transform().position());
        InputInjector::mouseDown(0);
        t.h.frame();
        InputInjector::mouseUp(0);
        // The grip is complete once the player drags and has stopped moving; the next press starts
        // from that settled state.
        ASSERT_TRUE(t.h.runUntil([&] { return !t.player->Moving && t.player->P_IsDragging(); }, 3)) << toDoor;
        if (toDoor)
            t.door->onMouseDown();
        else
            t.key->onMouseDown();
        // No frame has run since the press, so the child is let go within onMouseDown itself,
        // before the first step.
        EXPECT_FALSE(t.player->P_IsDragging()) << toDoor;
        EXPECT_TRUE(t.player->AnimPlaying) << toDoor;
        // Read before the walk, since the key is destroyed soon after the player reaches it.
        const Vec3 goal = toDoor ? DoorDog::kDoorStep : t.key->pickUpCell();
        ASSERT_TRUE(t.h.runUntil([&] { return engine::nearlyEqual(t.at(), goal); }, 8)) << toDoor;
        // A child still gripped would have been pulled along and moved off this spot.
        EXPECT_EQ(child->transform().position(), (Vec3{7, 2.5f, 0})) << "the child stays where it was let go";
    }
}
