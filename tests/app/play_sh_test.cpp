// ./play.sh, run in a stand-in source tree whose dependency script, cmake and built program are small
// scripts that write down where they ran and with what: the build runs in the tree, the game in the folder
// the player called from, so a relative path such as a screenshot's lands there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/folders.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;
using test_support::quote;
using test_support::slurp;

void script(const fs::path& file, const std::string& body) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    ::chmod(file.c_str(), 0755);
}

}  // namespace

TEST(PlaySh, BuildsInItsTreeAndRunsTheGameWhereItWasCalled) {
    const fs::path dir = support::scratchFolder();
    const fs::path tree = dir / "tree", caller = dir / "caller", bin = dir / "bin";
    fs::create_directories(caller);
    fs::create_directories(tree);
    fs::copy_file(fs::path(TESSALOOM_TESTS_DIR).parent_path() / "play.sh", tree / "play.sh");
    script(tree / "tools" / "install-deps.sh", "pwd > " + quote((dir / "deps").string()));
    script(bin / "cmake", "pwd >> " + quote((dir / "cmake").string()));
    script(tree / "build" / "release" / "app" / "tessaloom", "pwd > " + quote((dir / "game").string()) +
                                                                 "\nprintf '%s|' \"$@\" > " +
                                                                 quote((dir / "args").string()));

    auto r = test_support::run("cd " + quote(caller.string()) + " && PATH=" + quote(bin.string()) +
                                   ":\"$PATH\" bash ../tree/play.sh --headless --screenshot 'my shot.png'",
                               dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir / "deps"), tree.string() + "\n");
    EXPECT_EQ(slurp(dir / "cmake"), tree.string() + "\n" + tree.string() + "\n");
    EXPECT_EQ(slurp(dir / "game"), caller.string() + "\n") << "the game runs in the caller's folder";
    EXPECT_EQ(slurp(dir / "args"), "--headless|--screenshot|my shot.png|");
}
