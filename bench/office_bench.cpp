// The teachers' office, the largest room of chapter 1: loading its scene (the room of eighty by thirty-one
// cells with its grid, three teachers with their cones and the dolls), and a frame step of it with the three
// teachers on their rounds (headless, as the play scripts step it: nothing drawn), and the same frame drawn.
#include <benchmark/benchmark.h>

#include "bench/scene_bench.h"

namespace {

void BM_OfficeLoad(benchmark::State& state) {
    benchSceneLoads(state, "1-4(Teacher)");
}
BENCHMARK(BM_OfficeLoad)->Unit(benchmark::kMillisecond);

void officeFrames(benchmark::State& state, bool drawn) {
    SceneBench bench("office-frame", drawn);
    DataManager::playData.SavePoint = 4;  // at the tables' room, past the entrance: every teacher on watch
    DataManager::SaveData();
    engine::test::Harness& h = bench.harness();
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
