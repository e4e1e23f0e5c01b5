// The resource cache and plain text resources.
#include "engine/resources/resources.h"

#include "engine/core/log.h"
#include "engine/files/files.h"

namespace engine {

// Finds resource files under the data path, loads text ones, and clears unused entries from the
// cache. The text loader lets findFile pick the file and then reads it; a failure at either step
// is logged and gives nullptr.
std::filesystem::path Resources::root() {
    return files::dataPath() / "resources";
}

// The path as given wins, then the extensions in order. Each is appended, not swapped in: "a.b"
// tries "a.b.txt". The error code keeps a failed lookup from throwing.
std::optional<std::filesystem::path> Resources::findFile(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions) {
    std::filesystem::path base = root() / std::filesystem::path(std::string(path));
    std::error_code ec;
    if (std::filesystem::is_regular_file(base, ec)) return base;
    for (std::string_view ext : extensions) {
        std::filesystem::path candidate = base;
        candidate += std::string(ext);
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

size_t Resources::unloadUnused() {
    size_t before = cache_.size();
    std::erase_if(cache_, [](const auto& entry) {
        // A count of 1 means that the cache holds the last reference; kept entries stay
        // regardless.
        return !entry.second.kept && entry.second.resource.use_count() == 1;
    });
    return before - cache_.size();
}

std::shared_ptr<TextAsset> ResourceLoader<TextAsset>::load(const std::string& path) {
    auto file = Resources::findFile(path, {".csv", ".txt", ".json", ".bytes"});
    if (!file) {
        log::error("Resource not found: {0}", path);
        return nullptr;
    }
    auto text = files::readFile(*file);
    if (!text) {
        log::error("Resource could not be read: {0}", file->string());
        return nullptr;
    }
    return std::make_shared<TextAsset>(TextAsset{path, std::move(*text)});
}

}  // namespace engine
