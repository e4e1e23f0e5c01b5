// The teachers' office, the largest room of chapter 1: loading its scene (the room of eighty by thirty-one
// cells with its grid, three teachers with their cones and the dolls), and a frame step of it with the three
// teachers on their rounds (headless, as the play scripts step it: nothing drawn), and the same frame drawn.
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

void officeFrames(benchmark::State& state, bool drawn) {
    GameFolders folders("office-frame");
    DataManager::playData.SavePoint = 4;  // at the tables' room, past the entrance: every teacher on watch
    DataManager::SaveData();
    engine::test::Harness h;
    auto* render = engine::RenderSystem::find();
    render->setOutputSize(1280, 720);
    render->setDrawOnDemand(!drawn);
    h.loadScene("1-4(Teacher)");
    h.frames(150);  // the fade-in over, the rounds under way
    for (auto _ : state) h.frame();
}

void BM_OfficeFrame(benchmark::State& state) {
    officeFrames(state, false);
}
BENCHMARK(BM_OfficeFrame)->Unit(benchmark::kMillisecond);

void BM_OfficeFrame_Drawn(benchmark::State& state) {
    officeFrames(state, true);
}
BENCHMARK(BM_OfficeFrame_Drawn)->Unit(benchmark::kMillisecond);

}  // namespace
