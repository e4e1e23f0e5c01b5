// Benchmarks of the woodpecker class: loading it (with its first frame), and one frame step, not drawn, with
// the player walking up and down the room between the clocks once the opening has handed the player over.
#include <benchmark/benchmark.h>

#include "bench/scene_bench.h"
#include "game/exploration/player/player_n.h"

namespace {

void BM_WoodpeckerSceneLoad(benchmark::State& state) {
    benchSceneLoads(state, "1-3(Woodpecker)");
}
BENCHMARK(BM_WoodpeckerSceneLoad)->Unit(benchmark::kMillisecond);

void BM_WoodpeckerFrame_Walking(benchmark::State& state) {
    SceneBench bench("woodpecker-frame");
    engine::test::Harness& h = bench.harness();
    h.loadScene("1-3(Woodpecker)");
    auto* player = h.engine().findObjectOfType<Player_n>();
    // The opening's three lines are clicked through until the controller is the player's again.
    int frames = 0;
    const bool handedOver = h.runUntil(
        [&] {
            if (++frames % 20 == 0) h.click();
            return player->enabled() && !player->AnimPlaying;
        },
        30);
    if (!handedOver) {
        state.SkipWithError("the opening did not hand the player over");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 150 == 1)
            player->Move(frame % 300 == 1 ? engine::Vec3{2.5f, 11.5f, 0} : engine::Vec3{9.5f, 18.5f, 0});
        h.frame();
    }
}
BENCHMARK(BM_WoodpeckerFrame_Walking)->Unit(benchmark::kMicrosecond);

}  // namespace
