// The drag hint: a child pushed onto the marker switches it off for good, also once pulled away again; the
// arrow on the side the player pulls from while it grips the hint's child, cleared when it lets go; the tip
// while nothing is gripped; a child leaving the marker before any stayed on it, and the exit zone, which
// hides the hint without counting as done.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/chapter1/story_room.h"
#include "game/chapter1/tree/tutorial.h"
#include "game/exploration/grip_world.h"
#include "game/exploration/player/player_n.h"

using engine::InputInjector;
using engine::KeyCode;
using engine::Vec3;
using grid_world::cell;

namespace {

const std::vector<std::string> kNapRoom(7, "........");

engine::Animator* animated(engine::GameObject& o, const char* controller) {
    auto* a = o.addComponent<engine::Animator>();
    a->setController(controller);
    return a;
}

// A child across row 3 on (2, 3) and (3, 3), gripped from its left end; the marker on (5, 3).
struct NapRoom : ::testing::Test, story_room::Room {
    SleepChild* bag = nullptr;
    Tutorial* hint = nullptr;
    engine::Animator* tip = nullptr;

    NapRoom() {
        DataManager::playData.IsPc = true;
        open(kNapRoom, cell(0, 2), {4, 3.5f, -10}, 5, [&] {
            bag = grip_world::child(h, "Sleeping Child", {3, 3.5f, 0}, 90);
            for (const char* side : {"Hint Left", "Hint Right"})
                player_world::sprite(*h.engine().createObject(side, &bag->transform()));
            animated(bag->gameObject(), "Chapter1/Tree/Bag Hint");
        });
        engine::GameObject* t = h.engine().createObject("Tip");
        player_world::sprite(*h.engine().createObject("Arrow", &t->transform()));
        tip = animated(*t, "Chapter1/Tree/Tutorial Tip");
        engine::GameObject* m = player_world::asleep(h, "Marker", cell(5, 3));
        player_world::sprite(*m)->setEnabled(false);
        m->addComponent<engine::BoxCollider2D>()->isTrigger = true;
        m->addComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
        hint = m->addComponent<Tutorial>();
        hint->Bag = &bag->gameObject();
        hint->Tip = t;
        hint->PN = player;
        m->setActive(true);
        h.frame();
    }
    ~NapRoom() { InputInjector::releaseAll(); }

    bool shown() { return hint->TutorialSprite()->enabled(); }
    bool arrow(const char* side) { return hint->BagAnim()->getBool(side); }
    bool tipUp() { return tip->getBool("tutorial"); }
    bool grip() {
        player_world::pointAt(bag->transform().position());
        InputInjector::mouseDown(0);
        h.frame();
        InputInjector::mouseUp(0);
        return h.runUntil([&] { return !player->Moving; }, 5) && player->P_IsDragging();
    }
    void press(KeyCode key) {
        InputInjector::keyDown(key);
        h.frame();
        InputInjector::keyUp(key);
        h.runUntil([&] { return !player->Moving; }, 5);
        h.frames(3);
    }
};

engine::Collider2D& lying(engine::test::Harness& h) {
    engine::GameObject* o = h.engine().createObject("Another Child");
    o->tag = "PushObj";
    return *o->addComponent<engine::BoxCollider2D>();
}

}  // namespace

TEST_F(NapRoom, AChildPushedOntoTheMarkerEndsTheHintForGoodAndTheArrowShowsThePullingSide) {
    hint->TutorialOn();
    h.frame();
    EXPECT_TRUE(shown());
    EXPECT_TRUE(tipUp()) << "nothing is gripped";
    ASSERT_TRUE(grip());
    h.frame();
    EXPECT_TRUE(arrow("ArrowOnL")) << "the player is on the child's left";
    EXPECT_FALSE(arrow("ArrowOnR"));
    EXPECT_FALSE(tipUp());
    press(KeyCode::RightArrow);
    EXPECT_TRUE(shown()) << "not on the marker yet";
    EXPECT_FALSE(hint->success);
    press(KeyCode::RightArrow);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(hint->success);
    press(KeyCode::LeftArrow);  // off the marker again
    EXPECT_FALSE(shown()) << "for good";
    press(KeyCode::UpArrow);  // across the child's axis: let go
    ASSERT_FALSE(player->P_IsDragging());
    EXPECT_FALSE(arrow("ArrowOnL")) << "cleared as soon as the player lets go";
    EXPECT_FALSE(tipUp());
}

TEST_F(NapRoom, AChildLeavingBeforeAnyStayedBringsTheHintBackAndTheExitZoneHidesItWithoutEndingIt) {
    engine::Collider2D& other = lying(h);
    hint->TutorialOff();
    hint->onTriggerExit2D(other);
    EXPECT_TRUE(shown()) << "a child left before any stayed";
    EXPECT_TRUE(tipUp());

    auto* zone = h.engine().createObject("Exit Zone")->addComponent<TutorialExitZone>();
    zone->tutorial = hint;
    engine::GameObject* walker = h.engine().createObject("Feet");
    walker->tag = "Player";
    zone->onTriggerEnter2D(*walker->addComponent<engine::BoxCollider2D>());
    EXPECT_FALSE(shown());
    EXPECT_FALSE(tipUp());
    EXPECT_FALSE(hint->success);
    zone->onTriggerEnter2D(other);  // not the player: nothing
    hint->onTriggerExit2D(other);
    EXPECT_TRUE(shown()) << "a child leaving afterwards shows it again";

    engine::GameObject* stranger = h.engine().createObject("Ball");
    hint->onTriggerStay2D(*stranger->addComponent<engine::BoxCollider2D>());
    EXPECT_FALSE(hint->success) << "only children count";
    hint->onTriggerStay2D(other);
    EXPECT_TRUE(hint->success);
    hint->onTriggerExit2D(other);
    EXPECT_FALSE(shown());
}
