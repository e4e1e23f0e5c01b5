// Data and save folders.
#include "engine/system/paths.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace engine::system {

// Looks for each folder in an environment variable first, counting an empty value as unset, then
// falls back to a fixed choice; the save folder is also created.
std::filesystem::path dataPath() {
    if (const char* env = std::getenv("TESSALOOM_DATA"); env && *env) return env;
    return TESSALOOM_DATA_DIR;
}

std::filesystem::path persistentDataPath() {
    std::filesystem::path path;
    if (const char* env = std::getenv("TESSALOOM_SAVE_DIR"); env && *env) {
        path = env;
    } else if (char* pref = SDL_GetPrefPath("Orvanne", "Tessaloom")) {
        path = pref;
        SDL_free(pref);
    } else {
        path = std::filesystem::current_path() / "saves";
    }
    // With an error code, a failed creation does not throw.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

}  // namespace engine::system
