// Timing-bar battle speed: one layout drawn for the bar, and one frame of a running battle (the bar sweeping,
// the fighters animating, the physics of the hand over the blocks), without drawing it.
#include <benchmark/benchmark.h>

#include "bench/scene_bench.h"
#include "game/battle/timingbar/bar_layout.h"
#include "game/battle/timingbar/ch3_battle_manager.h"
#include "game/battle/timingbar/new_movebar.h"
#include "game/foundation/util/random.h"

namespace {

void BM_BarLayout(benchmark::State& state) {
    Random::generator().seed(1);
    RandomBag bag;
    bag.Refill();
    const LayoutParams params{1, 3, 2, 4};
    for (auto _ : state) {
        BarLayout layout = DrawLayout(bag, params, LayoutRules::mainBar());
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_BarLayout);

void BM_BattleFrameStep(benchmark::State& state) {
    SceneBench bench("battle");
    engine::test::Harness& h = bench.harness();
    if (!h.loadScene("Battle Demo (Gao)")) {
        state.SkipWithError("the battle demo scene does not load");
        return;
    }
    engine::Handle<CH3_BattleManager> manager = CH3_BattleManager::instance();
    NewMovebar* bar = manager->newMovebar.get();
    if (!h.runUntil([&] { return bar->canMove; }, 10)) {
        state.SkipWithError("the battle does not start");
        return;
    }
    // The tutorial's rule keeps the hand sweeping without a miss, so the battle runs on for good.
    bar->tutorial = true;
    for (auto _ : state) h.frame(1.0 / 60);
    state.counters["hand x"] = bar->tran().localPosition().x;
}
BENCHMARK(BM_BattleFrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace
