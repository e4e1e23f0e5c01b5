// The walk demo scene: its grid from the room's walls and doll pile (and from its map), the follow camera
// inside the room's edges while the player walks to every corner, and the Tab key that switches between keys
// and taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/path/node_manager.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/save/data_manager.h"

namespace {

struct WalkDemo : ::testing::Test {
    engine::test::Harness h;
    engine::Handle<Player_n> player;

    WalkDemo() {
        EXPECT_TRUE(h.loadScene("Walk Demo"));
        h.frame();
        player = h.engine().findObjectOfType<Player_n>();
    }
    ~WalkDemo() override {
        engine::InputInjector::releaseAll();
        DataManager::playData = PlayData{};
    }
};

}  // namespace

TEST_F(WalkDemo, TheGridHoldsTheWallsThePileAndThePlayer) {
    engine::Handle<NodeManager> grid = NodeManager::instance();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->cellCount(), 12 * 9);
    int walls = 0, piles = 0;
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 9; ++r) {
            walls += grid->nodes(c, r)->isObstacle;
            piles += grid->nodes(c, r)->isDolls;
        }
    EXPECT_EQ(walls, 10);
    EXPECT_EQ(piles, 4);
    EXPECT_TRUE(grid->nodes(6, 4)->isObstacle);
    EXPECT_TRUE(grid->nodes(8, 2)->isDolls && grid->nodes(9, 3)->isDolls);
    EXPECT_TRUE(grid->nodes(5, 4)->isPlayer);
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}

// The room is made from its map: every cell of the grid is what the map's character says, and the player
// starts on the map's start cell, exactly.
TEST_F(WalkDemo, TheGridIsTheRoomsMapCellForCell) {
    engine::Handle<NodeManager> grid = NodeManager::instance();
    ASSERT_TRUE(grid);
    std::ifstream in(std::string(TESSALOOM_DATA_DIR) + "/rooms/Walk Demo.room");
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
        if (line == "map")
            rows.clear();
        else
            rows.push_back(line);
    ASSERT_EQ(rows.size(), 9u);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 12; ++c) {
            const char cell = rows[8 - r][c];
            SCOPED_TRACE(std::string("cell ") + std::to_string(c) + " " + std::to_string(r) + ": " + cell);
            EXPECT_EQ(grid->nodes(c, r)->isObstacle, cell == '#');
            EXPECT_EQ(grid->nodes(c, r)->isDolls, cell == '*');
            if (cell == 'P') {
                EXPECT_TRUE(grid->nodes(c, r)->isPlayer);
            }
        }
    ASSERT_TRUE(player);
    engine::GameObject* start = h.engine().find("Player Start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->transform().position(), player->transform().position());
    EXPECT_EQ(start->transform().position(), grid->GetNodePosition(5, 4));
}

TEST_F(WalkDemo, TheCameraFollowsThePlayerToEveryCornerAndNeverLooksPastTheEdges) {
    ASSERT_TRUE(player);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* follow = camera->getComponent<PlayerCamera>();
    ASSERT_NE(follow, nullptr);
    player->MoveSpeed = 9;  // a quicker run of the same roads
    float lowestX = 99, highestX = -99, lowestY = 99, highestY = -99;
    for (engine::Vec3 corner : {engine::Vec3{0.5f, 0.5f, 0}, engine::Vec3{11.5f, 0.5f, 0},
                                engine::Vec3{11.5f, 8.5f, 0}, engine::Vec3{0.5f, 8.5f, 0}}) {
        player->Move(corner);
        ASSERT_TRUE(player->Moving);
        ASSERT_TRUE(h.runUntil(
            [&] {
                const engine::WorldRect view = camera->viewRect();
                EXPECT_GE(view.min.x, -0.5f - 1e-4f);
                EXPECT_LE(view.max.x, 12.5f + 1e-4f);
                EXPECT_GE(view.min.y, -0.5f - 1e-4f);
                EXPECT_LE(view.max.y, 9.5f + 1e-4f);
                return !player->Moving;
            },
            20));
        h.runFor(1.5);  // the camera settles
        const engine::Vec3 at = camera->transform().position();
        lowestX = std::min(lowestX, at.x);
        highestX = std::max(highestX, at.x);
        lowestY = std::min(lowestY, at.y);
        highestY = std::max(highestY, at.y);
        EXPECT_EQ(at.z, -10);
    }
    // It reached the box's every side: the room is larger than the view both ways.
    EXPECT_NEAR(lowestX, follow->Min.x, 0.05f);
    EXPECT_NEAR(highestX, follow->Max.x, 0.05f);
    EXPECT_NEAR(lowestY, follow->Min.y, 0.05f);
    EXPECT_NEAR(highestY, follow->Max.y, 0.05f);
    EXPECT_LT(follow->Min.x, follow->Max.x);
    EXPECT_LT(follow->Min.y, follow->Max.y);
}

TEST_F(WalkDemo, TabSwitchesBetweenKeysAndTaps) {
    EXPECT_TRUE(DataManager::playData.IsPc);
    for (bool keys : {false, true}) {
        engine::InputInjector::tapKey(engine::KeyCode::Tab);
        h.frames(2);
        EXPECT_EQ(DataManager::playData.IsPc, keys);
    }
}
