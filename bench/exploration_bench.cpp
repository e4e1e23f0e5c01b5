// Walk-grid benchmarks on a 64 x 64 room with a quarter of its cells walls: building the grid from the
// scene's colliders, a search from corner to corner, and the path count that scene scripts call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/testing/harness.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/path/node_manager.h"

namespace {

constexpr int kSide = 64;

// Walls on a quarter of the cells, scattered by a fixed sequence so that every run builds the same room;
// the two corners stay free.
std::vector<bool> wallCells() {
    std::vector<bool> walls(kSide * kSide, false);
    std::uint32_t state = 12345;
    int placed = 0;
    while (placed < kSide * kSide / 4) {
        state = state * 1664525u + 1013904223u;
        const int cell = static_cast<int>((state >> 8) % (kSide * kSide));
        if (walls[cell] || cell == 0 || cell == kSide * kSide - 1) continue;
        walls[cell] = true;
        ++placed;
    }
    return walls;
}

struct Room {
    engine::test::Harness h;
    engine::GameObject* gridObject = nullptr;
    NodeManager* grid = nullptr;

    Room() {
        engine::log::setConsoleLevel(engine::LogLevel::Error);
        const std::vector<bool> walls = wallCells();
        for (int i = 0; i < kSide * kSide; ++i) {
            if (!walls[i]) continue;
            engine::GameObject* o = h.engine().createObject("Wall");
            o->transform().setPosition({i / kSide + 0.5f, i % kSide + 0.5f, 0});
            o->addComponent<engine::BoxCollider2D>();
        }
        gridObject = h.engine().createObject("Grid");
        gridObject->setActive(false);
        grid = gridObject->addComponent<NodeManager>();
        grid->numOfColumns = kSide;
        grid->numOfRows = kSide;
        gridObject->setActive(true);
    }
};

const engine::Vec3 kCorner{0.5f, 0.5f, 0};
const engine::Vec3 kFarCorner{kSide - 0.5f, kSide - 0.5f, 0};

}  // namespace

static void BM_GridBuild(benchmark::State& state) {
    Room room;
    for (auto _ : state) room.grid->CreateNodes();
    benchmark::DoNotOptimize(room.grid->nodes(1, 1)->isObstacle);
}
BENCHMARK(BM_GridBuild)->Unit(benchmark::kMillisecond);

static void BM_AStarCorner(benchmark::State& state) {
    Room room;
    if (AStar::PathCount(kCorner, kFarCorner) == AStar::kNoPath) {
        state.SkipWithError("the room has no way from corner to corner");
        return;
    }
    for (auto _ : state) {
        NodePath path = AStar::GetPath(kCorner, kFarCorner, false);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_AStarCorner)->Unit(benchmark::kMicrosecond);

static void BM_PathCount(benchmark::State& state) {
    Room room;
    int count = 0;
    for (auto _ : state) benchmark::DoNotOptimize(count = AStar::PathCount(kCorner, kFarCorner));
    state.counters["cells"] = count;
}
BENCHMARK(BM_PathCount)->Unit(benchmark::kMicrosecond);
