// Text benchmarks: laying out a 200-character Chinese dialogue line with its glyphs already cached.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/text/text_layout.h"

namespace {

// 200 characters of a traditional Chinese dialogue line, punctuation included (each three bytes of UTF-8).
std::string dialogueLine() {
    const std::string sentence =
        "老織工把最後一根線穿過梭子，低聲說：「燈熄以前，我們得把這塊布織完。」";  // 35
    std::string line;
    for (int i = 0; i < 5; ++i) line += sentence;
    return line + sentence.substr(0, 25 * 3);
}

}  // namespace

static void BM_TextLayoutCJK(benchmark::State& state) {
    engine::log::setConsoleLevel(engine::LogLevel::Error);
    const std::string line = dialogueLine();
    engine::TextSettings settings;
    settings.font = engine::Font::get("NotoSansCJK-TC");
    settings.fontSize = 28;
    settings.lineSpacing = 1.15f;
    settings.width = 1000;
    settings.height = 260;
    settings.alignment = engine::TextAnchor::UpperLeft;
    engine::TextLayout layout;
    engine::layoutText(engine::decodeUtf8(line), settings, layout);  // caches the glyphs
    for (auto _ : state) {
        engine::layoutText(engine::decodeUtf8(line), settings, layout);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
    state.counters["chars"] = static_cast<double>(engine::decodeUtf8(line).size());
    state.counters["lines"] = static_cast<double>(layout.lines.size());
}
BENCHMARK(BM_TextLayoutCJK)->Unit(benchmark::kMicrosecond);
