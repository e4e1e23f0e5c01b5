// The data checker, run as a process on the game's data with one broken picture added beside the real
// ones: it names the picture, the file and the place, and fails.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/folders.h"

namespace {

namespace fs = std::filesystem;

// A folder of links to every entry of `from`, except the one named `except`, which is made a real folder.
fs::path linkAllBut(const fs::path& from, const fs::path& to, const std::string& except) {
    fs::create_directories(to);
    for (auto& entry : fs::directory_iterator(from))
        if (entry.path().filename() != except) fs::create_symlink(entry.path(), to / entry.path().filename());
    fs::create_directories(to / except);
    return to / except;
}

TEST(Datacheck, APictureThatDoesNotLoadFailsTheCheckWithItsFileAndPlace) {
    const fs::path source = TESSALOOM_SOURCE_DIR;
    const fs::path dir = support::scratchFolder();
    fs::create_symlink(source / "game", dir / "game");
    const fs::path resources = linkAllBut(source / "data", dir / "data", "resources");
    const fs::path art = linkAllBut(source / "data" / "resources", resources, "Art");
    const fs::path checked = linkAllBut(source / "data" / "resources" / "Art", art, "Checked");
    std::ofstream(checked / "Good.svg") << "<svg viewBox=\"0 0 4 4\"><rect width=\"4\" height=\"4\"/></svg>";
    std::ofstream(checked / "Bad.svg")
        << "<svg viewBox=\"0 0 4 4\">\n  <rect width=\"4\" height=\"4\">\n</svg>";

    const fs::path out = dir / "out.txt";
    const std::string cmd =
        std::string("'") + DATACHECK_PATH + "' '" + dir.string() + "' >'" + out.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    fs::remove_all(dir);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << text;
    EXPECT_NE(text.find("picture \"Art/Checked/Bad\": "), std::string::npos) << text;
    EXPECT_NE(text.find("Bad.svg:3:1: </svg> closes <rect> (opened at 2:3)"), std::string::npos) << text;
    EXPECT_EQ(text.find("Good"), std::string::npos) << text;
    EXPECT_NE(text.find("datacheck: 1 problem"), std::string::npos) << text;
    EXPECT_EQ(text.find("datacheck: 1 problems"), std::string::npos) << text;
}

}  // namespace
