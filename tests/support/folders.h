// The tests' scratch folders, under the build's test folder, and the engine's data and save folders pointed
// somewhere else for the life of a scope.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace support {

// This test run's own scratch folder (one per process), made on first use and removed when the run ends.
std::filesystem::path scratchRoot();
// A fresh, empty folder under the scratch folder, named for the running test and the tag.
std::filesystem::path scratchFolder(std::string_view tag = {});
// Removes the run's scratch folder (the test entry point calls it last).
void removeScratch();
// Where a failed comparison leaves what it got (a picture), for a person to look at: a file of that name
// under the build's test folder, kept after the run. Call it only on a failure: it makes the folder.
std::filesystem::path failureFile(const std::string& name);

// Points the engine's save folder at another folder until the end of the scope.
class ScopedSavePath {
  public:
    explicit ScopedSavePath(std::filesystem::path folder);
    ~ScopedSavePath();
    ScopedSavePath(const ScopedSavePath&) = delete;
    ScopedSavePath& operator=(const ScopedSavePath&) = delete;

  private:
    std::filesystem::path previous_;
};

// Points the engine's data folder at another folder until the end of the scope.
class ScopedDataPath {
  public:
    explicit ScopedDataPath(std::filesystem::path folder);
    ~ScopedDataPath();
    ScopedDataPath(const ScopedDataPath&) = delete;
    ScopedDataPath& operator=(const ScopedDataPath&) = delete;

  private:
    std::filesystem::path previous_;
};

}  // namespace support
