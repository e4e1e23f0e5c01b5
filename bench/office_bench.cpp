// The teachers' office, the largest room of chapter 1: loading its scene (the room of eighty by thirty-one
// cells with its grid, three teachers with their cones and the dolls), and a frame of it with the three
// teachers on their rounds and their cones drawn.
#include <benchmark/benchmark.h>

#include "bench/game_folders.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "game/foundation/save/data_manager.h"

namespace {

void BM_OfficeLoad(benchmark::State& state) {
    GameFolders folders("office-load");
    engine::test::Harness h;
    engine::RenderSystem::find()->setDrawOnDemand(true);
    for (auto _ : state) {
        h.loadScene("1-4(Teacher)");
        h.frame();
    }
}
BENCHMARK(BM_OfficeLoad)->Unit(benchmark::kMillisecond);

void BM_OfficeFrame(benchmark::State& state) {
    GameFolders folders("office-frame");
    DataManager::playData.SavePoint = 4;  // at the tables' room, past the entrance: every teacher on watch
    DataManager::SaveData();
    engine::test::Harness h;
    engine::RenderSystem::find()->setOutputSize(1280, 720);
    h.loadScene("1-4(Teacher)");
    h.frames(150);  // the fade-in over, the rounds under way
    for (auto _ : state) h.frame();
}
BENCHMARK(BM_OfficeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
