// Chase benchmarks: one frame step of the chase after the rival with 60 obstacles on screen (the runner, the
// scrolling camera, Gao's seven lane rays and his lane changes, the physics of it all; not drawn), the frame
// of the spider chase drawn at 1280 x 720 on the software renderer with and without the old-film effect
// (their difference is the effect's cost), the save that follows every hit in the spider chase, and the
// load of each chase scene.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/scene_bench.h"
#include "game/chase/old_film/old_film_effect.h"
#include "game/chase/rival/parkour_chasing_gao.h"

namespace {

void BM_ChaseFrame_60ObstaclesOnScreen(benchmark::State& state) {
    SceneBench bench("chase-frame");
    engine::test::Harness& h = bench.harness();
    h.loadScene("3-3(UnSpider)");
    h.engine().destroyImmediate(h.find("Ending Area"));  // the chase goes on for as long as it is timed
    engine::Handle<ParkourPlayer_ChasingGao> runner = ParkourPlayer_ChasingGao::Current();
    h.runUntil([&] { return runner->Controllable(); }, 3);
    runner->HP = 1 << 30;
    // Ten columns of six obstacles riding with the camera, so they stay in view (and are moved, which costs
    // more than lying still on the track), the lanes in front of Gao among them.
    engine::GameObject* camera = h.find("Main Camera");
    engine::GameObject* holder = h.engine().createObject("Bench Obstacles", &camera->transform());
    holder->transform().setLocalPosition({0, 0, 10});
    for (int i = 0; i < 60; ++i) {
        const engine::Vec3 at{-8.0f + (i % 10) * 1.8f, -3.0f + (i / 10) * 1.6f, 0};
        h.engine().instantiate("Chase Obstacle " + std::to_string(i % 10),
                               camera->transform().position() + at, 0, &holder->transform());
    }
    h.frames(10);
    int hops = 0;
    for (auto _ : state) {
        if (++hops % 20 == 0) runner->InputDown(hops % 40 ? "Left" : "Right");
        h.frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChaseFrame_60ObstaclesOnScreen)->Unit(benchmark::kMicrosecond);

// The spider chase held still (its manager removed) and drawn every frame.
void spiderFrames(benchmark::State& state, bool film) {
    SceneBench bench("spider-frame", true);
    engine::test::Harness& h = bench.harness();
    h.loadScene("1-5(Spider)");
    h.engine().destroyImmediate(h.find("Chase Manager"));
    auto* effect = h.find("Main Camera")->getComponent<OldFilmEffect>();
    effect->setEnabled(film);
    h.frames(90);  // the fade-in over, and every flicker brightness of the effect prepared
    for (auto _ : state) h.frame();
}

void BM_SpiderChaseFrame_Plain(benchmark::State& state) {
    spiderFrames(state, false);
}
BENCHMARK(BM_SpiderChaseFrame_Plain)->Unit(benchmark::kMillisecond);

void BM_SpiderChaseFrame_OldFilm(benchmark::State& state) {
    spiderFrames(state, true);
}
BENCHMARK(BM_SpiderChaseFrame_OldFilm)->Unit(benchmark::kMillisecond);

void BM_SaveAfterAHit(benchmark::State& state) {
    GameFolders folders("chase-save");
    freshRecords();
    for (auto _ : state) {
        ++DataManager::achievementData.spiderChasing_HitObstacleNum;
        DataManager::SaveData();
    }
}
BENCHMARK(BM_SaveAfterAHit)->Unit(benchmark::kMicrosecond);

void BM_ChaseSceneLoad(benchmark::State& state, const char* scene) {
    benchSceneLoads(state, scene);
}
BENCHMARK_CAPTURE(BM_ChaseSceneLoad, Spider, "1-5(Spider)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChaseSceneLoad, Rival, "3-3(UnSpider)")->Unit(benchmark::kMillisecond);

}  // namespace
