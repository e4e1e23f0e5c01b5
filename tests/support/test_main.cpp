// Test entry point: quiet console logging (captures still see everything) and saves in a scratch folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::log::setConsoleLevel(engine::LogLevel::Error);
    auto scratch = std::filesystem::temp_directory_path() / ("tessaloom-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    if (!std::getenv("TESSALOOM_SAVE_DIR")) setenv("TESSALOOM_SAVE_DIR", scratch.c_str(), 1);
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return result;
}
