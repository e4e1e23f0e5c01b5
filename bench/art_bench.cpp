// Art benchmarks: rasterising every vector picture of the game at its own size (the size it is drawn at in
// a 1280 x 720 window with the standard cameras) all at once, and what the game does instead: a scene's
// pictures rasterised when its first frame draws them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/vector_art.h"
#include "engine/resources/resources.h"
#include "engine/testing/harness.h"

static void BM_RasteriseArtSet(benchmark::State& state) {
    engine::log::setConsoleLevel(engine::LogLevel::Error);
    struct Source {
        std::string file, text;
        engine::SvgSize size;
    };
    std::vector<Source> sources;
    for (auto& entry :
         std::filesystem::recursive_directory_iterator(engine::files::dataPath() / "resources/Art")) {
        if (entry.path().extension() != ".svg") continue;
        auto text = engine::files::readFile(entry.path());
        std::string error;
        auto size = text ? engine::inspectSvg(*text, error) : std::nullopt;
        if (size) sources.push_back({entry.path().string(), std::move(*text), *size});
    }
    long pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (const Source& s : sources) {
            engine::VectorPicture picture(s.file, s.text, s.size);
            const int w = static_cast<int>(std::lround(s.size.width)),
                      h = static_cast<int>(std::lround(s.size.height));
            bool provisional = false;
            benchmark::DoNotOptimize(picture.frame(0, 0, 1, 1, w, h, false, provisional));
            pixels += static_cast<long>(w) * h;
        }
    }
    state.counters["pictures"] = static_cast<double>(sources.size());
    state.counters["megapixels"] = pixels / 1e6;
}
BENCHMARK(BM_RasteriseArtSet)->Unit(benchmark::kMillisecond);

// What the art costs a player: a scene's first frame at 1280 x 720 rasterises the pictures it shows (here the
// dialogue demo: a room of tiles, props, five figures, a portrait and the dialogue box), its load included.
static void BM_FirstFrameOfARoom(benchmark::State& state) {
    engine::log::setConsoleLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        engine::test::Harness h;
        engine::RenderSystem::find()->setOutputSize(1280, 720);
        h.loadScene("Dialogue Demo");
        h.frame();
    }
}
BENCHMARK(BM_FirstFrameOfARoom)->Unit(benchmark::kMillisecond);

// A camera zooming over that room, a new size every frame: each picture is drawn anew within the render
// system's budget of new rasters and scaled from its nearest raster beyond it.
static void BM_ZoomOverARoom(benchmark::State& state) {
    engine::log::setConsoleLevel(engine::LogLevel::Error);
    engine::test::Harness h;
    engine::RenderSystem::find()->setOutputSize(1280, 720);
    h.loadScene("Dialogue Demo");
    h.frame();
    engine::Camera* camera = engine::Camera::main();
    int frame = 0;
    for (auto _ : state) {
        camera->orthographicSize = 5 - 2.5f * std::fabs(std::sin(frame++ * 0.02f));
        h.frame();
    }
}
BENCHMARK(BM_ZoomOverARoom)->Unit(benchmark::kMillisecond);
