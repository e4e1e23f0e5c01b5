// Test entry point: headless drivers, the binary's own data folder, quiet console logging (captures still
// see everything) and saves in a scratch folder.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>

#include <filesystem>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("TESSALOOM_DATA", TESSALOOM_TEST_DATA, 0);
    engine::log::setConsoleLevel(engine::LogLevel::Error);
    auto scratch = std::filesystem::temp_directory_path() / ("tessaloom-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    if (!std::getenv("TESSALOOM_SAVE_DIR")) setenv("TESSALOOM_SAVE_DIR", scratch.c_str(), 1);
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return result;
}
