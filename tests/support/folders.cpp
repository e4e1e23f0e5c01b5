// Scratch folders and scoped data and save folders.
#include "support/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/files/files.h"

namespace support {

// Hands out scratch folders and swaps the engine's global paths for the length of a scope. The
// root's name ends in the process id, so test processes running side by side do not clear each
// other's folders; failure pictures go elsewhere and outlive removeScratch(). The scoped classes
// keep the path they found and put it back, so nested scopes must end in reverse order.
std::filesystem::path scratchRoot() {
    static const std::filesystem::path root = [] {
        auto folder = std::filesystem::path(TESSALOOM_TEST_SCRATCH "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return folder;
    }();
    return root;
}

std::filesystem::path scratchFolder(std::string_view tag) {
    std::string name;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "." + info->name();
    if (!tag.empty()) name += (name.empty() ? "" : "-") + std::string(tag);
    for (char& c : name)
        if (c == '/') c = '_';
    // A test gives "Suite.Name-tag". The same test asking for the same tag again gets the same
    // folder, emptied.
    auto folder = scratchRoot() / (name.empty() ? std::string("scratch") : name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void removeScratch() {
    std::error_code ec;
    // The error code form does not throw when a file cannot be deleted.
    std::filesystem::remove_all(scratchRoot(), ec);
}

std::filesystem::path failureFile(const std::string& name) {
    auto folder = std::filesystem::path(TESSALOOM_TEST_SCRATCH).parent_path().parent_path() / "failures";

    std::filesystem::create_directories(folder);
    return folder / name;
}

ScopedSavePath::ScopedSavePath(std::filesystem::path folder)
    : previous_(engine::files::persistentDataPath()) {
    engine::files::setPersistentDataPath(std::move(folder));
}

ScopedSavePath::~ScopedSavePath() {
    engine::files::setPersistentDataPath(previous_);
}

ScopedDataPath::ScopedDataPath(std::filesystem::path folder) : previous_(engine::files::dataPath()) {
    engine::files::setDataPath(std::move(folder));
}

ScopedDataPath::~ScopedDataPath() {
    engine::files::setDataPath(previous_);
}

}  // namespace support
