// Stealth benchmarks: one frame of a 48 x 32 room patrolled by twenty teachers, each with its vision cone,
// while the player walks with its footstep rings; and one rebuild of a 60-degree cone among walls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/game_folders.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "game/exploration/path/node_manager.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/stealth/enemy_ai.h"
#include "game/exploration/stealth/view_system.h"

namespace {

using engine::Vec3;

constexpr int kColumns = 48, kRows = 32;

Vec3 cell(int column, int row) {
    return {column + 0.5f, row + 0.5f, 0};
}

// A wall from one cell to another (inclusive), one collider as a scene lays a wall out.
engine::GameObject* wall(engine::test::Harness& h, Vec3 from, Vec3 to) {
    engine::GameObject* o = h.engine().createObject("Wall");
    o->layer = 8;
    o->transform().setPosition((from + to) * 0.5f);
    o->addComponent<engine::BoxCollider2D>()->size = {std::abs(to.x - from.x) + 1,
                                                      std::abs(to.y - from.y) + 1};
    return o;
}
engine::GameObject* wall(engine::test::Harness& h, Vec3 at) {
    return wall(h, at, at);
}

// The room: its outer walls, a wall across it that keeps the player's walk out of the teachers' sight and
// hearing (rows 0 to 5 are the player's), and pillars among the patrols for the cones to meet.
struct PatrolledRoom {
    GameFolders folders{"stealth"};
    engine::test::Harness h;
    Player_n* player = nullptr;
    std::vector<enemyAI*> teachers;

    PatrolledRoom() {
        engine::log::setConsoleLevel(engine::LogLevel::Error);
        wall(h, cell(0, 0), cell(kColumns - 1, 0));
        wall(h, cell(0, kRows - 1), cell(kColumns - 1, kRows - 1));
        wall(h, cell(0, 6), cell(kColumns - 1, 6));
        wall(h, cell(0, 1), cell(0, kRows - 2));
        wall(h, cell(kColumns - 1, 1), cell(kColumns - 1, kRows - 2));
        for (int c = 6; c < kColumns - 4; c += 8)
            for (int r = 11; r < kRows - 4; r += 7) wall(h, cell(c, r));
        engine::GameObject* camera = h.engine().createObject("Main Camera");
        camera->tag = "MainCamera";
        camera->transform().setPosition({24, 10, -10});
        camera->addComponent<engine::Camera>()->orthographicSize = 6;
        // The game's own work: the picture is not drawn, as in a headless run.
        h.engine().system<engine::RenderSystem>()->setDrawOnDemand(true);

        engine::GameObject* playerObject = h.engine().instantiate("Player CH1", cell(3, 3), 0);
        h.engine().instantiate("Footsteps CH1", cell(3, 3), 0, &playerObject->transform());
        player = playerObject->getComponent<Player_n>();
        player->MoveSpeed = 3;

        engine::GameObject* gridObject = h.engine().createObject("Grid");
        gridObject->setActive(false);
        auto* grid = gridObject->addComponent<NodeManager>();
        grid->numOfColumns = kColumns;
        grid->numOfRows = kRows;
        gridObject->setActive(true);

        engine::GameObject* guards = h.engine().createObject("Teachers");
        for (int i = 0; i < 20; ++i) {
            const int column = 3 + (i % 5) * 9, row = 9 + (i / 5) * 5;
            engine::GameObject* o =
                h.engine().instantiate("Teacher", cell(column, row), 0, &guards->transform());
            auto* t = o->getComponent<enemyAI>();
            for (Vec3 at : {cell(column + 5, row), cell(column + 5, row + 3), cell(column, row + 3)}) {
                engine::GameObject* w = h.engine().createObject("Waypoint");
                w->transform().setPosition(at);
                t->patrolCheck.emplace_back(w);
            }
            t->delayTime = 0.5f;
            o->getComponentInChildren<ViewSystem>()->DisplayViewDis = 100;  // every cone shown and kept up
            teachers.push_back(t);
        }
        h.frame();
        for (enemyAI* t : teachers) {
            t->movable = true;
            t->StartMoving();
        }
    }

    // Keeps the player walking to and fro along its corridor.
    void walk() {
        if (player->Moving) return;
        const bool right = player->transform().position().x < kColumns / 2.0f;
        player->Move(cell(right ? kColumns - 4 : 3, 3));
    }
};

}  // namespace

static void BM_StealthFrame(benchmark::State& state) {
    PatrolledRoom room;
    for (int i = 0; i < 120; ++i) {  // the patrols and the walk under way
        room.walk();
        room.h.frame();
    }
    for (auto _ : state) {
        room.walk();
        room.h.frame();
    }
    if (enemyAI::foundPlayer) state.SkipWithError("a teacher noticed the player: the frame measured a catch");
}
BENCHMARK(BM_StealthFrame)->Unit(benchmark::kMicrosecond);

// A 60-degree cone with a step of one degree in a room of pillars, turned each time so that it is swept and
// its mesh rebuilt.
static void BM_ViewCone(benchmark::State& state) {
    GameFolders folders("stealth");
    engine::test::Harness h;
    engine::log::setConsoleLevel(engine::LogLevel::Error);
    for (int i = 0; i < 12; ++i) wall(h, {2.5f + (i % 4) * 1.5f, 1.5f + (i / 4) * 2.0f, 0});
    for (int i = -6; i <= 6; ++i) wall(h, {5.0f + i, -3.5f, 0});
    engine::GameObject* camera = h.engine().createObject("Main Camera");
    camera->tag = "MainCamera";
    camera->addComponent<engine::Camera>();
    engine::GameObject* guard = h.engine().createObject("Guard");
    guard->transform().setPosition({5, 3, 0});
    engine::GameObject* vision = h.engine().createObject("Vision", &guard->transform());
    auto* cone = vision->addComponent<ViewSystem>();
    cone->ViewDistance = 6;
    cone->ViewAngleRate = 60;
    cone->OneAngleRate = 1;
    cone->PerAngleCut = 10;
    cone->DisplayViewDis = 100;
    cone->obsLayer = 1 << 8;
    h.frames(2);
    int turn = 0;
    for (auto _ : state) {
        vision->transform().setLocalRotation(90.0f * (++turn % 4));
        cone->update();
    }
    if (!cone->Spawning) state.SkipWithError("the cone was not rebuilt");
    state.counters["points"] = cone->PointsCount;
}
BENCHMARK(BM_ViewCone)->Unit(benchmark::kMicrosecond);
