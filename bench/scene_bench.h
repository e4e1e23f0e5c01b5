// What the benchmarks that run the game's scenes share: a headless harness over fresh records saved in a
// scratch folder of the benchmark's own, and the timed load of a scene.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "bench/game_folders.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "game/foundation/save/data_manager.h"

// The records of a new game, saved in the current save folder.
inline void freshRecords() {
    DataManager::playData = PlayData();
    DataManager::achievementData = AchievementData();
    DataManager::SaveData();
}

// Fresh records in a save folder of their own, only errors logged, and a harness that steps frames without
// drawing them or, drawn, draws every frame at 1280 x 720 on the software renderer.
class SceneBench {
  public:
    explicit SceneBench(const std::string& tag, bool drawn = false) : folders_(tag) {
        engine::log::setConsoleLevel(engine::LogLevel::Error);
        freshRecords();
        auto* render = engine::RenderSystem::find();
        if (drawn) render->setOutputSize(1280, 720);
        render->setDrawOnDemand(!drawn);
    }

    engine::test::Harness& harness() { return harness_; }

  private:
    GameFolders folders_;
    engine::test::Harness harness_;
};

// A scene loaded and its first frame run, once per iteration; its pictures are in memory from the load
// before.
inline void benchSceneLoads(benchmark::State& state, const char* scene) {
    SceneBench bench("scene-load");
    engine::test::Harness& h = bench.harness();
    for (auto _ : state) {
        if (!h.loadScene(scene)) {
            state.SkipWithError("the scene does not load");
            break;
        }
        h.frame();
    }
}
