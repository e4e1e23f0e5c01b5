// The build list played row by row: every index loads under its name, a story scene records itself as the
// current level, and each scene that leaves by itself goes where its row says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "game/foundation/save/data_manager.h"

namespace {

struct Row {
    int index;
    const char* name;
    std::vector<std::string> leavesTo;  // in the order of the row's exits; empty: the next build index
    bool slot = true;                   // still a slot; a built scene is played by its own tests
};

// The story rows with where they leave to; the slots among them leave by themselves (after a pause, or the
// first exit on Space).
const Row kRows[] = {
    {3, "1-1(Tree)", {}, false},
    {4, "1-1Real", {"1-Corridor"}, false},
    {5, "1-Corridor", {}, false},
    {6, "1-2(Rainbow)", {}, false},
    {7, "1-2Real", {}, false},
    {8, "1-Transition", {"1-3(Woodpecker)"}},
    {9, "1-3(Woodpecker)", {}, false},
    {10, "1-4(Teacher)", {}, false},
    {11, "1-4Corridor", {}, false},
    {12, "1-5(SpiderRoom)", {}, false},
    {13, "1-5(Spider)", {"1-End", "SpiderDie"}, false},
    {14, "SpiderDie", {"1-5(Spider)", "1-4Corridor"}, false},
    {15, "1-End", {}, false},
    {16, "2-1(Toilet)", {}},
    {17, "2-2(Corridor)", {}},
    {18, "2-3(Polling)", {}},
    {19, "2-4(Square)", {}},
    {20, "2-4Corridor", {}},
    {21, "2-5(Corridor)", {}},
    {22, "2-5(Classroom)", {"2-6(Hall)"}},
    {23, "2-6(Hall)", {}},
    {24, "2-End", {}},
    {25, "3-1(BedRoom)", {}},
    {26, "3-2(RealSquare)", {}},
    {27, "3-3(Kindergarten)", {}},
    {28, "3-3(UnSpider)", {"3-3(Teacher)"}, false},
    {29, "3-3(Teacher)", {}},
    {30, "3-4(Tree)", {}},
    {31, "3-4(Cutscene)", {}},
    {32, "3-5(LivingRoom)", {}},
    {33, "3-5(Street)", {}},
    {34, "3-6(RealStreet)", {}},
    {35, "3-6(HalfAwake)", {}},
    {36, "3-6(Trial)", {}},
    {37, "3-7(Ending)", {}},
};

// Frames of five physics steps keep the walk through all rows quick.
constexpr double kStep = 0.1;

std::string activeName(engine::test::Harness& h) {
    return h.activeScene() ? h.activeScene()->name() : "";
}

class BuildList : public ::testing::Test {
  protected:
    void SetUp() override {
        DataManager::ClearData_PlayData();
        h.engine().system<engine::RenderSystem>()->setDrawOnDemand(true);  // no pictures are looked at
    }
    void TearDown() override { DataManager::ClearData_PlayData(); }

    // Loads the row's index and runs until the scene changes: by itself, or once faded in on the exit's digit
    // key.
    std::string leave(const Row& row, int exit, bool byKey) {
        h.engine().scenes().loadScene(row.index);
        h.frame();
        EXPECT_EQ(activeName(h), row.name) << "build index " << row.index;
        EXPECT_EQ(DataManager::playData.CurrentLevel, row.index) << row.name;
        if (byKey) {
            h.runFor(2.1, kStep);  // the fade-in
            engine::InputInjector::tapKey(
                static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + exit));
        }
        EXPECT_TRUE(h.runUntil([&] { return activeName(h) != row.name; }, 8, kStep))
            << row.name << " never left";
        return activeName(h);
    }

    engine::test::Harness h;
};

}  // namespace

TEST_F(BuildList, HoldsTheScenesOfTheGameInOrder) {
    auto& scenes = h.engine().scenes();
    ASSERT_EQ(scenes.sceneCount(), 39);
    EXPECT_EQ(scenes.nameOf(0), "Logo");
    EXPECT_EQ(scenes.nameOf(1), "Disclaimer");
    EXPECT_EQ(scenes.nameOf(2), "Menu");
    for (const Row& row : kRows) EXPECT_EQ(scenes.nameOf(row.index), row.name);
    EXPECT_EQ(scenes.nameOf(38), "Credits(Menu Theme)");
}

TEST_F(BuildList, ASlotLeavesByItselfAfterItsPause) {
    const Row* slot = nullptr;
    for (const Row& row : kRows)
        if (row.slot && row.leavesTo.empty() && !slot) slot = &row;
    ASSERT_NE(slot, nullptr) << "no slot left that leaves to the next build index";
    h.engine().scenes().loadScene(slot->index);
    h.frame();
    const double start = h.time().time;
    ASSERT_TRUE(h.runUntil([&] { return activeName(h) != slot->name; }, 8, kStep));
    EXPECT_NEAR(h.time().time - start, 2 + 3 + 0.25, 0.25) << "fade-in, pause, fade-out";
    EXPECT_EQ(activeName(h), h.engine().scenes().nameOf(slot->index + 1));
    h.frame();
    EXPECT_EQ(DataManager::playData.CurrentLevel, slot->index + 1);
    EXPECT_EQ(DataManager::playData.HighestLevel, slot->index + 1);
}

TEST_F(BuildList, EveryStorySceneLoadsRecordsItselfAndLeavesWhereItsRowSays) {
    for (const Row& row : kRows) {
        if (!row.slot) continue;
        std::string first =
            row.leavesTo.empty() ? h.engine().scenes().nameOf(row.index + 1) : row.leavesTo[0];
        EXPECT_EQ(leave(row, 0, true), first) << "from " << row.name;
        for (size_t exit = 1; exit < row.leavesTo.size(); ++exit)
            EXPECT_EQ(leave(row, static_cast<int>(exit), true), row.leavesTo[exit]) << "from " << row.name;
    }
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}
