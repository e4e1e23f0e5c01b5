// Data and save folders, and whole-file reading.
#include "engine/files/files.h"

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine::files {

namespace {
// Holds the two folders the program may set, each in a function-local static that starts empty,
// and falls back to folders under the working directory while they are.
std::filesystem::path& dataFolder() {
    static std::filesystem::path folder;
    return folder;
}
std::filesystem::path& saveFolder() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

std::filesystem::path dataPath() {
    // Worked out at each call, so an unset folder follows a change of the working directory.
    return dataFolder().empty() ? std::filesystem::current_path() / "data" : dataFolder();
}

void setDataPath(std::filesystem::path folder) {
    dataFolder() = std::move(folder);
}

std::filesystem::path persistentDataPath() {
    std::filesystem::path path =
        saveFolder().empty() ? std::filesystem::current_path() / "saves" : saveFolder();
    // With an error code, a failed creation does not throw; the path is returned either way.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

void setPersistentDataPath(std::filesystem::path folder) {
    saveFolder() = std::move(folder);
}

std::filesystem::path preferencePath(const char* organisation, const char* application) {
    char* pref = SDL_GetPrefPath(organisation, application);
    if (!pref) return {};
    std::filesystem::path path = pref;
    // SDL allocated the string, so it is freed once copied.
    SDL_free(pref);
    return path;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file sets the fail bit on out, not in, and gives an empty string.
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

}  // namespace engine::files
