// The woodpecker class in a story room: a tap on the keyhole before the mechanism works, the walk to the
// keyhole and its question answered no (free again, asked again) and yes (the clocks peck, the blackboard
// opens, away to the next scene, the player kept); taps on the stone button that walk the player onto it one
// walk at a time; and the fat boy's zone, which leaves no stop behind for a player who stood still.
#include <gtest/gtest.h>

#include <cmath>

#include "game/chapter1/story_room.h"
#include "game/chapter1/woodpecker/clock_mechanism.h"
#include "game/chapter1/woodpecker/woodpecker_opening.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/path/node_manager.h"
#include "game/foundation/boot/fade.h"

using engine::Vec3;
using grid_world::cell;

namespace {

// Twelve by twenty cells of floor, the keyhole in the middle column pair at (6, 17.3) and the stone button
// below it at (6, 16.7), as in the class.
const std::vector<std::string> kClass(20, std::string(12, '.'));

struct Woodpecker : story_room::Room {
    KeyHole* keyhole = nullptr;
    StoneButton* button = nullptr;
    engine::Animator* blackboard = nullptr;
    std::vector<engine::Animator*> woods;

    void build(Vec3 start) {
        open(kClass, start, {6, 14, -10}, 8);
        engine::GameObject* board = player_world::asleep(h, "Blackboard", {5, 19, 0});
        player_world::sprite(*h.engine().createObject("Sprite", &board->transform()));
        blackboard = board->addComponent<engine::Animator>();
        blackboard->setController("Chapter1/Woodpecker/Blackboard");
        board->setActive(true);
        engine::GameObject* all = h.engine().createObject("Woodpeckers");
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* wood = h.engine().createObject("Woodpecker Clock", &all->transform());
            player_world::sprite(*h.engine().createObject("Sprite", &wood->transform()));
            woods.push_back(wood->addComponent<engine::Animator>());
            woods.back()->setController("Chapter1/Woodpecker/Woodpecker Clock");
        }
        engine::GameObject* k = player_world::asleep(h, "Keyhole", {6, 17.3f, 0});
        player_world::sprite(*k);
        k->addComponent<engine::AudioSource>()->playOnAwake = false;
        k->addComponent<engine::BoxCollider2D>()->isTrigger = true;
        keyhole = k->addComponent<KeyHole>();
        keyhole->player = player;
        keyhole->AllWoods = all;
        keyhole->BlackBoard = blackboard;
        k->setActive(true);
        engine::GameObject* b = player_world::asleep(h, "Stone Button", {6, 16.7f, 0});
        b->addComponent<engine::BoxCollider2D>()->isTrigger = true;
        button = b->addComponent<StoneButton>();
        button->KeyHole = keyhole;
        button->player = &player->gameObject();
        b->setActive(true);
        h.frame();
    }
    bool walks() const { return player->P_Moving(); }
};

class KeyholeAndButton : public ::testing::Test, protected Woodpecker {};

TEST_F(KeyholeAndButton, ATapBeforeTheMechanismWorksDoesNothing) {
    build(cell(3, 3));
    for (Status s : {Status::Start, Status::HalfUp, Status::HalfDown, Status::Down}) {
        keyhole->status = s;
        keyhole->onMouseDown();
        h.runFor(0.5);
        EXPECT_FALSE(keyhole->trigger) << static_cast<int>(s);
        EXPECT_FALSE(player->AnimPlaying) << static_cast<int>(s);
        EXPECT_FALSE(walks()) << static_cast<int>(s);
    }
    EXPECT_TRUE(said.keys.empty());
}

TEST_F(KeyholeAndButton, NoGivesThePlayerBackAndTheKeyholeAsksAgain) {
    build(cell(2, 12));
    keyhole->status = Status::Up;
    keyhole->onMouseDown();
    EXPECT_TRUE(player->AnimPlaying);
    EXPECT_TRUE(keyhole->trigger);
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 10));
    EXPECT_EQ(at(), KeyHole::kStandPoint) << "a precise walk ends on the point itself";
    EXPECT_EQ(facing(), 1) << "up, to the keyhole";
    ASSERT_TRUE(advance());
    ASSERT_TRUE(answer(false));
    ASSERT_TRUE(h.runUntil([&] { return said.keys.back() == "啄木鳥娃娃N"; }, 3));
    EXPECT_TRUE(player->AnimPlaying) << "until the line after the answer has been read";
    ASSERT_TRUE(advance());
    ASSERT_TRUE(released(1));
    EXPECT_FALSE(keyhole->trigger);

    // Standing there already, the second time starts no walk.
    keyhole->onMouseDown();
    h.frame();
    EXPECT_FALSE(walks());
    ASSERT_TRUE(advance());
    EXPECT_EQ(at(), KeyHole::kStandPoint);
    EXPECT_EQ(said.keys, (std::vector<std::string>{"啄木鳥娃娃", "question:啄木鳥班結尾 - 呼叫神奇的啄木鳥",
                                                   "啄木鳥娃娃N", "啄木鳥娃娃",
                                                   "question:啄木鳥班結尾 - 呼叫神奇的啄木鳥"}));
}

TEST_F(KeyholeAndButton, AWalkToTheKeyholeThatEndsElsewhereIsLoggedAndTheQuestionComesAllTheSame) {
    build(cell(2, 2));
    keyhole->status = Status::Up;
    // Without its grid the scene refuses every walk.
    h.engine().destroy(&NodeManager::instance()->gameObject());
    h.frame();
    keyhole->onMouseDown();
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 3));
    EXPECT_EQ(at(), cell(2, 2));
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Warning, "ended at (2.5, 2.5)"));
    ASSERT_TRUE(advance());
    ASSERT_TRUE(answer(false));
    ASSERT_TRUE(advance());
    EXPECT_TRUE(released(1));
}

TEST_F(KeyholeAndButton, YesSetsTheClocksPeckingOpensTheBlackboardAndLeavesWithThePlayerKept) {
    build(KeyHole::kStandPoint + Vec3{0.15f, 0, 0});
    keyhole->status = Status::Up;
    keyhole->onMouseDown();
    h.frame();
    EXPECT_FALSE(walks()) << "within 0.2 of the point counts as there";
    ASSERT_TRUE(advance());
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(advance());
    for (engine::Animator* wood : woods) EXPECT_TRUE(wood->getBool("Trigger"));
    h.frame();
    EXPECT_TRUE(blackboard->currentStateInfo(0).isName("Open"));
    h.runFor(4.2);
    EXPECT_FALSE(Fade::instance()->fadingToNextLevel()) << "4.3 s after the line";
    ASSERT_TRUE(h.runUntil([&] { return Fade::instance()->fadingToNextLevel(); }, 0.2));
    EXPECT_TRUE(player->AnimPlaying);
    EXPECT_TRUE(keyhole->trigger);
    keyhole->onMouseDown();
    h.runFor(0.5);
    EXPECT_EQ(said.keys.back(), "啄木鳥娃娃Y") << "no second question on the way out";
}

TEST_F(KeyholeAndButton, ATapOnTheButtonWalksThePlayerOntoItOneWalkAtATime) {
    build(cell(1, 10));
    player->Move(cell(1, 2));
    h.runFor(0.3);
    ASSERT_TRUE(walks());
    // Three taps in a row while the walk runs: the walk stops at its next cell and one walk goes on.
    button->onMouseDown();
    button->onMouseDown();
    h.frame();
    button->onMouseDown();
    const float step = player->MoveSpeed * engine::Engine::current().time().fixedDeltaTime();
    Vec3 last = at();
    float longest = 0;
    ASSERT_TRUE(h.runUntil(
        [&] {
            longest = std::max(longest, Vec3::distance(at(), last));
            last = at();
            return !walks() && engine::nearlyEqual(at(), button->transform().position());
        },
        10));
    EXPECT_LE(longest, step * 1.01f) << "two walks at once would move it twice as far in a step";
    EXPECT_EQ(at(), button->transform().position());
    // On the button already, a tap starts nothing; locked, neither.
    button->onMouseDown();
    h.frame();
    EXPECT_FALSE(walks());
    player->transform().setPosition(cell(1, 1));
    player->AnimPlaying = true;
    button->onMouseDown();
    h.frame();
    EXPECT_FALSE(walks());
}

TEST_F(KeyholeAndButton, TheFatBoysZoneLeavesNoStopForAPlayerWhoStoodStill) {
    build(cell(3, 9));
    engine::GameObject* camera = h.find("Main Camera");
    ASSERT_NE(camera, nullptr);
    auto* pc = camera->addComponent<PlayerCamera>();
    pc->Player = &player->gameObject();
    engine::GameObject* z = player_world::asleep(h, "Forcus Fatboy", cell(3, 9));
    z->addComponent<engine::BoxCollider2D>()->isTrigger = true;
    auto* zone = z->addComponent<ForcusFatboy>();
    zone->PC = pc;
    zone->player = player;
    z->setActive(true);
    h.frame();
    zone->onTriggerEnter2D(*player->getComponent<engine::BoxCollider2D>());
    zone->onTriggerEnter2D(*player->getComponent<engine::BoxCollider2D>());  // the feet come in too
    EXPECT_TRUE(player->AnimPlaying);
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 6));
    EXPECT_FALSE(pc->enabled()) << "the camera is held at the fat boy";
    ASSERT_TRUE(advance());
    ASSERT_TRUE(released(3));
    EXPECT_TRUE(pc->enabled());
    EXPECT_EQ(said.keys, (std::vector<std::string>{"初見胖同學"}));
    h.frame();
    EXPECT_EQ(h.find("Forcus Fatboy"), nullptr);
    player->Move(cell(3, 6));
    ASSERT_TRUE(h.runUntil([&] { return !walks(); }, 3));
    EXPECT_EQ(at(), cell(3, 6)) << "the whole walk, not cut short after its first cell";
}

}  // namespace
