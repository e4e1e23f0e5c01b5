// The rainbow class's six children: what counts as in place; a child laid in place is rewarded once (its
// line, no more gripping, the gap hint gone) and a child brought in while gripped is let go; the statue
// sequence waits for the lines to end, then moves the statue (the glass following it), changes the
// painting, shows the eye, opens the small box and hands the player back, also when the eye's clip is
// missing; a scene that lists fewer than six children, clips or mats is told so and the puzzle stays still.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/testing/harness.h"
#include "game/chapter1/rainbow/child_check.h"
#include "game/chapter1/story_room.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/grip_world.h"
#include "game/exploration/interact/chat_item.h"
#include "game/exploration/player/player_n.h"
#include "support/folders.h"

using engine::Vec3;
using grid_world::cell;

namespace {

// Drives ChildCheck in two ways: in a small room wired up in code, and from scene files written on
// the spot. After Scene::build, a test moves or pushes a child, or starts with all six on their
// mats, then steps the harness and reads the check's flags, the spoken keys and the scenery.
// listsScene instead gives JSON with lists of a chosen length for the loading test. The place test
// needs no scene, as it calls inPlace on bare points.
const std::vector<std::string> kRoom(12, "................");

// The mats, a row each, from column 2.
Vec3 mat(int i) {
    // A horizontal child covers two cells, so its centre lies on the line between columns 2 and 3,
    // at x 3, while y is a row's centre: 1.5 for child 0, 11.5 for child 5 in the last of the
    // twelve rows.
    return {3, 1.5f + 2 * i, 0};
}

struct Scene : story_room::Room {
    ChildCheck* check = nullptr;
    std::vector<SleepChild*> children;
    engine::GameObject* statue = nullptr;
    engine::GameObject* glass = nullptr;
    engine::GameObject* eye = nullptr;
    engine::GameObject* box = nullptr;
    // Held as a handle, not a raw pointer, because a test asks whether the object still exists
    // after the check has removed it.
    engine::Handle<engine::GameObject> gap;
    engine::SpriteRenderer* painting = nullptr;
    ChatItem* paintingItem = nullptr;

    // Six horizontal children, child i `away[i]` cells right of its mat; the statue at (13, 4.05) with the
    // glass beside it; the small box, the eye and the gap zone; the player at `start`.
    void build(std::vector<int> away, Vec3 start = cell(12, 10), bool eyeClip = true) {
        open(kRoom, start, {8, 6, -10}, 7, [&] {
            // `away` is read at all six indexes, so it needs six entries; a 2 for child 0 puts its
            // centre at x 5.
            for (int i = 0; i < ChildCheck::kChildren; ++i)
                children.push_back(grip_world::child(h, "Child " + std::to_string(i),
                                                     mat(i) + Vec3{static_cast<float>(away[i]), 0, 0}, 90));
        });
        engine::GameObject* camera = h.find("Main Camera");
        camera->addComponent<PlayerCamera>()->Player = &player->gameObject();

        // Objects made asleep get their components and fields first and are switched on last, so
        // that a component waking up finds its setup complete.
        statue = player_world::asleep(h, "Statue", {13, 4.05f, 0});
        statue->addComponent<engine::Animator>()->setController("Chapter1/Rainbow/Statue");
        player_world::sprite(*statue);
        statue->setActive(true);
        glass = player_world::asleep(h, "Magnifier", {14, 5.05f, 0});
        glass->addComponent<ChatItem>()->player = player;
        glass->setActive(true);
        // The eye hangs below the glass and so travels with it. Its sprite sits one level further
        // down, as the eye's first child, where the statue test looks it up.
        eye = h.engine().createObject("Magnifier Eye", &glass->transform());
        eye->setActive(false);
        auto* eyeSprite = player_world::sprite(*h.engine().createObject("Eye", &eye->transform()));
        eyeSprite->color.a = 0;
        if (eyeClip) eye->addComponent<engine::Animator>()->setController("Chapter1/Rainbow/Magnifier Eye");
        box = player_world::asleep(h, "Small Box", {13, 1, 0});
        box->addComponent<engine::BoxCollider2D>()->setEnabled(false);
        player_world::sprite(*box)->setEnabled(false);
        box->setActive(true);
        gap = h.engine().createObject("Gap Zone");
        engine::GameObject* wall = h.engine().createObject("Painting");
        painting = player_world::sprite(*wall);
        paintingItem = wall->addComponent<ChatItem>();
        paintingItem->Say = "物件一-牆上畫";

        engine::GameObject* o = player_world::asleep(h, "Child Check", {});
        check = o->addComponent<ChildCheck>();
        // Both lists are written by index and not grown here, so the component must already hold
        // six entries in each.
        for (int i = 0; i < ChildCheck::kChildren; ++i) {
            check->Childs[i] = &children[i]->gameObject();
            check->FinallyPos[i] = mat(i);
        }
        check->PCamera = camera->getComponent<PlayerCamera>();
        check->player = &player->gameObject();
        check->Paint = painting;
        check->paint1 =
            engine::Engine::current().resources().load<engine::Sprite>("Art/Chapter1/Props/Painting#1");
        check->Statue = statue->getComponent<engine::Animator>();
        check->StatueTransform = statue;
        check->Magnifier = glass;
        check->smallBox = box;
        check->Magnifier_Eye = eye;
        check->closeGapChat = gap.get();
        check->chatItem_SpiderPainting = paintingItem;
        o->setActive(true);
        // This frame lets the check look at the children once before build returns: with every
        // `away` at 0, `drop` is already 6.
        h.frame();
    }
    int count(const std::string& key) const {
        return static_cast<int>(std::count(said.keys.begin(), said.keys.end(), key));
    }
};

struct Children : ::testing::Test, Scene {};

// A scene file of six children, each lying on its mat, and a ChildCheck whose lists of children, clips (all
// empty) and mats hold the given numbers of entries.
std::string listsScene(int childs, int clips, int mats) {
    std::string objects, childList, clipList, matList;
    auto add = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; };
    // All six children are written whatever the counts; a count shortens only its list, from the
    // end. With childs 2 the list holds c0 and c1, while the other four still lie in the scene.
    for (int i = 0; i < ChildCheck::kChildren; ++i) {
        const std::string at = "[" + std::to_string(2 * i) + ", 1, 0]";
        objects += R"({"name": "Child )" + std::to_string(i) + R"(", "id": "c)" + std::to_string(i) +
                   R"(", "position": )" + at + "},\n";
        if (i < childs) add(childList, R"({"$ref": "c)" + std::to_string(i) + R"("})");
        if (i < clips) add(clipList, "null");
        if (i < mats) add(matList, at);
    }
    return R"({"objects": [)" + objects +
           R"({"name": "Child Check", "components": [{"type": "ChildCheck", "fields": {"Childs": [)" +
           childList + R"(], "ChildAnim": [)" + clipList + R"(], "FinallyPos": [)" + matList + "]}}]}]}";
}

}  // namespace

TEST(ChildCheckPlace, AChildNearerThanTheToleranceInThePlaneLiesInPlace) {
    struct Case {
        Vec3 at;
        bool in;
    };
    // The diagonal cases show that the straight distance counts, not each axis alone: (0.1, 0.1)
    // is about 0.141 away and in, (0.11, 0.11) about 0.156 and out, although 0.11 is below 0.15 on
    // both axes.
    const Case cases[] = {
        {{0, 0, 0}, true},       {{0.149f, 0, 0}, true},  {{0.15f, 0, 0}, false},  // exactly 0.15 is out
        {{0, -0.15f, 0}, false}, {{0.1f, 0.1f, 0}, true}, {{0.11f, 0.11f, 0}, false},
        {{0.1f, 0, -4}, true},  // the depth does not count
    };
    for (const Case& c : cases) EXPECT_EQ(ChildCheck::inPlace(c.at, {}), c.in) << c.at.x << "," << c.at.y;
    EXPECT_TRUE(ChildCheck::inPlace({3.1f, 1.5f, 0}, {3, 1.5f, 0}));
}

TEST(ChildCheckLists, AListShortOfSixIsNamedAndThePuzzleStaysStill) {
    struct Case {
        const char* scene;
        int childs, clips, mats;
        const char* named;  // what the error says is short; null when every list is whole
    };
    const Case cases[] = {
        {"Whole", 6, 6, 6, nullptr},
        {"Few Children", 2, 6, 6, "Childs holds 2"},
        {"No Clips", 6, 0, 6, "ChildAnim holds 0"},
        {"Few Mats", 6, 6, 5, "FinallyPos holds 5"},
        {"All Short", 5, 4, 3,
         "short of the 6 children (Childs holds 5, ChildAnim holds 4, FinallyPos holds 3)"},
    };
    const std::filesystem::path scratch = support::scratchFolder();
    for (const Case& c : cases) {
        const std::filesystem::path file = scratch / (std::string(c.scene) + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the harness loads it.
        std::ofstream(file) << listsScene(c.childs, c.clips, c.mats);
        engine::test::Harness h;
        ASSERT_TRUE(h.loadSceneFile(file)) << c.scene;
        h.frames(3);
        const auto* check = h.engine().findObjectOfType<ChildCheck>();
        ASSERT_NE(check, nullptr) << c.scene;
        const std::string who = std::string("ChildCheck on \"Child Check\" in scene \"") + c.scene + "\"";
        // Counting the matches after three frames also catches an error that is logged again on
        // each frame.
        int named = 0;
        for (const engine::LogEntry& e : h.log().entries())
            if (e.level == engine::LogLevel::Error && e.text.find(who) != std::string::npos) ++named;
        EXPECT_EQ(named, c.named ? 1 : 0) << c.scene;
        // With 5 mats, even the five children that have one stay unrewarded: a short list stops
        // the whole puzzle, not just the missing entry.
        EXPECT_EQ(check->childIsPutIn, std::vector<bool>(ChildCheck::kChildren, !c.named))
            << c.scene << ": the children on their mats are rewarded only when every list is whole";
        if (c.named) {
            EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, c.named)) << c.scene;
            EXPECT_FALSE(check->Trigger) << c.scene;
        }
    }
}

TEST_F(Children, AChildLaidInPlaceIsRewardedOnceAndCanNoLongerBeGripped) {
    // Child 0 starts one cell from its mat and the others four, far outside the 0.15 tolerance, so
    // nothing is rewarded until the test moves a child.
    build({1, 4, 4, 4, 4, 4});
    EXPECT_TRUE(check->childIsPutIn == std::vector<bool>(6, false));
    children[0]->transform().setPosition(mat(0) + Vec3{0.1f, 0, 0});
    h.frame();
    EXPECT_TRUE(check->childIsPutIn[0]);
    EXPECT_EQ(check->drop, 1);
    ASSERT_TRUE(advance());
    EXPECT_EQ(said.keys, (std::vector<std::string>{"睡袋0"}));
    // Looked up through the GameObject, because children[0] points at the very component that has
    // been removed and must not be used from here on.
    EXPECT_EQ(check->Childs[0]->getComponent<SleepChild>(), nullptr) << "the child's draggable part is gone";
    EXPECT_NE(check->Childs[1]->getComponent<SleepChild>(), nullptr);
    EXPECT_FALSE(gap) << "the gap's hint is gone for good";
    ASSERT_TRUE(released(1));
    // The child still lies on its mat for this second, so a check that forgot its earlier reward
    // would speak the line again.
    h.runFor(1);
    EXPECT_EQ(count("睡袋0"), 1) << "rewarded once";
    EXPECT_FALSE(check->Trigger);
}

TEST_F(Children, AChildBroughtInWhileGrippedIsLetGoOnceThePushHasEnded) {
    // Child 0 starts at x 5, covering columns 4 and 5, with the player in column 6 at its right
    // end; two pushes of one cell bring it to its mat at x 3.
    build({2, 4, 4, 4, 4, 4}, cell(6, 1));
    children[0]->Select();
    ASSERT_TRUE(h.runUntil([&] { return player->IsDragging; }, 3));
    ASSERT_NEAR(at().x, 6.5f - 0.335f, 1e-4) << "gripped at the child's right end";
    // Each push waits for the move before it to end. The first aims from x 6.165 to 3.165, in
    // column 3, where the child's left end lies once its centre is at 4; the second aims from
    // 5.165 to 2.165, in column 2, for a centre at 3.
    for (int step = 0; step < 2; ++step) {
        h.runUntil([&] { return !player->Moving; }, 2);
        // A push aims at the cell where the child's far end will lie, as the keys do.
        player->startRoutine(player->DragMove(Player_n::Correction(at() + Vec3{-3, 0, 0})));
    }
    // The flag may be set while the push still runs, since anything less than 0.15 short of the
    // mat is near enough; the next wait lets the push finish before positions are compared.
    ASSERT_TRUE(h.runUntil([&] { return check->childIsPutIn[0]; }, 3));
    ASSERT_TRUE(h.runUntil([&] { return !player->IsDragging && !player->Moving; }, 2));
    EXPECT_EQ(check->Childs[0]->transform().position(), mat(0)) << "on its mat, not short of it";
    EXPECT_EQ(check->Childs[0]->transform().parent(), nullptr);
    ASSERT_TRUE(advance());
    ASSERT_TRUE(released(2));
    // The child now covers columns 2 and 3, so the player is left beside it at x 4.5, no longer at
    // the gripping offset of 4.165.
    EXPECT_EQ(at(), cell(4, 1)) << "back on its cell's centre";
}

TEST_F(Children, TheStatueWaitsForTheLinesThenMovesAndHandsThePlayerBack) {
    for (bool pc : {true, false}) {
        for (bool eyeClip : {true, false}) {
            if (pc && !eyeClip) continue;
            // A new Scene for each combination, since the flags, the spoken keys and the moved
            // scenery would otherwise carry over.
            Scene t;
            t.build({0, 0, 0, 0, 0, 0}, cell(12, 10), eyeClip);
            DataManager::playData.IsPc = pc;  // after the scene has read its records
            const std::string which = std::string(pc ? "keyboard" : "touch") + (eyeClip ? "" : ", no clip");
            EXPECT_EQ(t.check->drop, 6) << which;
            // One line per child comes first. The trigger must be off during the first five; the
            // sixth is left out because the sequence may start as soon as that line ends.
            for (int i = 0; i < 6; ++i) {
                ASSERT_TRUE(t.advance()) << which << " line " << i;
                if (i < 5) {
                    EXPECT_FALSE(t.check->Trigger) << which << " during line " << i;
                }
            }
            ASSERT_TRUE(t.advance()) << which;
            EXPECT_TRUE(t.check->Trigger) << which;
            EXPECT_EQ(t.said.keys, (std::vector<std::string>{"睡袋0", "睡袋1", "睡袋2", "睡袋3", "睡袋4",
                                                             "睡袋5", "彩虹班結尾"}))
                << which;
            EXPECT_EQ(t.painting->sprite, t.check->paint1) << which;
            EXPECT_EQ(t.paintingItem->Say, "物件一-牆上畫2") << which;
            EXPECT_EQ(t.glass->getComponent<ChatItem>()->currentChatPos, (Vec3{10.5f, 8.5f, 0})) << which;
            ASSERT_TRUE(t.released(6)) << which;
            // From 4.05 the statue has to pass 7, the height above which the tunnel in
            // rainbow_class_test.cpp takes a press.
            EXPECT_GT(t.statue->transform().position().y, 7) << which;
            // The glass starts at (14, 5.05) and the statue at (13, 4.05), so an unchanged offset
            // of (1, 1, 0) means both moved by the same amount.
            EXPECT_EQ(t.glass->transform().position() - t.statue->transform().position(), (Vec3{1, 1, 0}))
                << which << ": the glass moved with the statue";
            EXPECT_TRUE(t.box->getComponent<engine::BoxCollider2D>()->enabled()) << which;
            EXPECT_TRUE(t.box->getComponent<engine::SpriteRenderer>()->enabled()) << which;
            EXPECT_TRUE(t.eye->activeSelf()) << which;
            EXPECT_TRUE(
                t.eye->transform().child(0)->gameObject().getComponent<engine::SpriteRenderer>()->enabled())
                << which;
            EXPECT_FALSE(t.check->PCamera->stopTracking) << which;
        }
    }
}
