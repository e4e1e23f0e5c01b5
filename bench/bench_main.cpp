// Benchmark entry point: the game's data folder and a scratch save folder, named as the program names them,
// then every benchmark.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/files/files.h"

int main(int argc, char** argv) {
    engine::files::setDataPath(TESSALOOM_DATA_DIR);
    const auto saves =
        std::filesystem::temp_directory_path() / ("tessaloom-bench-saves-" + std::to_string(::getpid()));
    engine::files::setPersistentDataPath(saves);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(saves, ec);
    return 0;
}
