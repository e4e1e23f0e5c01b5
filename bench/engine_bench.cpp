// Engine core benchmarks: waiting routines, one frame of many behaviours, loading a large scene file.
#include <benchmark/benchmark.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/testing/harness.h"

namespace {

// Times the engine's core loop and its scene loader through a headless test harness. One small
// component serves all three benchmarks: it owns the waiting routines, gives a frame a thousand
// cheap updates, and is the type a generated scene file names. That last use depends on its
// registration and its reflected speed field.
struct Spinner : engine::Component {
    float angle = 0;
    float speed = 90;
    void update() override {
        angle += speed * engine::Engine::current().time().deltaTime();
        transform().setLocalRotation(angle);
    }
    static void reflect(engine::TypeBuilder<Spinner>& t) { t.field("speed", &Spinner::speed); }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(Spinner)

static void BM_Routines10k(benchmark::State& state) {
    engine::test::Harness h;
    auto* owner = h.engine().createObject("owner")->addComponent<Spinner>();
    // Each call makes a separate endless routine that wakes once a frame; with no captures, none
    // depends on the lambda's lifetime.
    auto loop = []() -> engine::Routine {
        for (;;) co_await engine::nextFrame();
    };
    for (int i = 0; i < 10000; ++i) owner->startRoutine(loop());
    h.frame();
    for (auto _ : state) h.frame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Routines10k)->Unit(benchmark::kMicrosecond);

static void BM_FrameStep1000(benchmark::State& state) {
    engine::test::Harness h;
    for (int i = 0; i < 1000; ++i) h.engine().createObject("spinner")->addComponent<Spinner>();
    h.frame();
    for (auto _ : state) h.frame();
}
BENCHMARK(BM_FrameStep1000)->Unit(benchmark::kMicrosecond);

static void BM_SceneLoad1000(benchmark::State& state) {
    auto file = std::filesystem::temp_directory_path() / "tessaloom-bench-1000.json";
    {
        // The inner block closes the stream, so the whole file is on disk before the first load.
        std::ofstream out(file);
        out << "{\"objects\": [\n";
        for (int i = 0; i < 1000; ++i) {
            // Objects fill rows of 40: number 41 gets id o41, position [1, 1, 0] and speed 41.
            out << (i ? ",\n" : "") << "{\"id\": \"o" << i << "\", \"name\": \"Object " << i
                << "\", \"position\": [" << i % 40 << ", " << i / 40
                << ", 0], \"components\": [{\"type\": \"Spinner\", \"fields\": {\"speed\": " << i << "}}]}";
        }
        out << "\n]}\n";
    }
    engine::log::setConsoleLevel(engine::LogLevel::Error);
    engine::test::Harness h;
    for (auto _ : state) {
        if (!h.loadSceneFile(file)) state.SkipWithError("scene did not load");
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_SceneLoad1000)->Unit(benchmark::kMillisecond);
