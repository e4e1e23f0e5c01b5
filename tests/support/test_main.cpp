// Test entry point: headless drivers, the binary's own data folder, quiet console logging (captures still
// see everything) and saves in the run's scratch folder, which goes when the run ends. SDL is shut down at the
// end, as the game does, which also frees the buffer of its last error message.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "support/folders.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::files::setDataPath(TESSALOOM_TEST_DATA);
    engine::files::setPersistentDataPath(support::scratchRoot() / "saves");
    engine::log::setConsoleLevel(engine::LogLevel::Error);
    int result = RUN_ALL_TESTS();
    support::removeScratch();
    SDL_Quit();
    return result;
}
