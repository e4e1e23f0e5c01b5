// A clone must test itself: every folder the tests read lies inside the repository.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// Compares whole path components, so /repo-old is not inside /repo; the walk must use up every
// component of the root, and the root itself counts as inside.
bool inside(const std::filesystem::path& folder, const std::filesystem::path& root) {
    const auto f = std::filesystem::weakly_canonical(folder);
    const auto r = std::filesystem::weakly_canonical(root);
    auto [end, _] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
    return end == r.end();
}

TEST(Repository, EveryFolderTheTestsReadLiesInsideIt) {
    const std::filesystem::path root = std::filesystem::path(TESSALOOM_TESTS_DIR).parent_path();
    for (const std::string folder : {TESSALOOM_FIXTURES_DIR, TESSALOOM_TEST_DATA}) {
        EXPECT_TRUE(inside(folder, root)) << folder << " lies outside " << root;
        // Needed besides the first check, because weakly_canonical also accepts a path that does
        // not exist.
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
}

}  // namespace
