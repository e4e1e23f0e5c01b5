// Benchmarks of chapter 1's last scenes: loading the spider's room, the rope scene and the ending (each load
// with its first frame), and one frame step, not drawn, of the spider's room with the player walking and of
// the rope scene with the body dragged round by the pointer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/scene_bench.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/exploration/player/player_n.h"

namespace {

void BM_Chapter1EndSceneLoad(benchmark::State& state, const char* scene) {
    benchSceneLoads(state, scene);
}
BENCHMARK_CAPTURE(BM_Chapter1EndSceneLoad, SpiderRoom, "1-5(SpiderRoom)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chapter1EndSceneLoad, SpiderDie, "SpiderDie")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chapter1EndSceneLoad, End, "1-End")->Unit(benchmark::kMillisecond);

void BM_SpiderRoomFrame_Walking(benchmark::State& state) {
    SceneBench bench("spider-room-frame");
    engine::test::Harness& h = bench.harness();
    h.loadScene("1-5(SpiderRoom)");
    h.runFor(2.1);
    auto* player = h.engine().findObjectOfType<Player_n>();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 120 == 1)
            player->Move(frame % 240 == 1 ? engine::Vec3{2.5f, 2.5f, 0} : engine::Vec3{12.5f, 3.5f, 0});
        h.frame();
    }
}
BENCHMARK(BM_SpiderRoomFrame_Walking)->Unit(benchmark::kMicrosecond);

void BM_RopeSceneFrame_Dragging(benchmark::State& state) {
    SceneBench bench("rope-frame");
    engine::test::Harness& h = bench.harness();
    h.loadScene("SpiderDie");
    h.runFor(2.1);
    engine::GameObject* body = h.find("Hanging Body");
    const engine::Camera* camera = engine::Camera::main();
    auto pointerAt = [&](engine::Vec3 world) {
        const engine::Vec3 screen = camera->worldToScreenPoint(world);
        engine::InputInjector::mouseMove({screen.x, screen.y});
    };
    pointerAt(body->transform().position() + engine::Vec3{0, -0.2f, 0});
    engine::InputInjector::mouseDown(0);
    h.frame();
    int frame = 0;
    for (auto _ : state) {
        const float a = static_cast<float>(++frame) * 0.05f;
        pointerAt({std::sin(a) * 1.5f, -1.6f + std::cos(a) * 0.3f, 0});
        h.frame();
    }
    engine::InputInjector::mouseUp(0);
}
BENCHMARK(BM_RopeSceneFrame_Dragging)->Unit(benchmark::kMicrosecond);

}  // namespace
