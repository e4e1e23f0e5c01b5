// The data checker, run as a process on copies of the game's data with faults put in: a broken picture added
// beside the real ones, names misspelt in fields, broken table rows; it names each fault, its file and its
// place, and fails. Also from any folder, on data the code does not stand beside, and without leaving its
// scratch saves behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "support/folders.h"
#include "support/shell.h"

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

// Links every entry of `from` into `to`, except the files named, which are copied so that they can change.
void linkAndCopy(const fs::path& from, const fs::path& to, std::initializer_list<const char*> copies) {
    fs::create_directories(to);
    for (auto& entry : fs::directory_iterator(from)) {
        const auto name = entry.path().filename();
        if (std::find(copies.begin(), copies.end(), name.string()) != copies.end())
            fs::copy_file(entry.path(), to / name);
        else
            fs::create_symlink(entry.path(), to / name);
    }
}

// Replaces the first `what` in a file by `with`; false when the file does not hold it.
bool replaceIn(const fs::path& file, const std::string& what, const std::string& with) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t at = text.find(what);
    if (at == std::string::npos) return false;
    text.replace(at, what.size(), with);
    std::ofstream(file) << text;
    return true;
}

// Runs the checker on a source folder; its exit status and what it printed.
std::pair<int, std::string> check(const fs::path& dir) {
    const fs::path out = dir / "out.txt";
    const std::string cmd =
        std::string("'") + DATACHECK_PATH + "' '" + dir.string() + "' >'" + out.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string((std::istreambuf_iterator<char>(in)), {})};
}

TEST(Datacheck, AMisspeltSceneKeyOrSoundInAFieldFailsTheCheckWithItsFileAndPlace) {
    const fs::path source = TESSALOOM_SOURCE_DIR;
    const fs::path dir = support::scratchFolder();
    const fs::path scenes = linkAllBut(source / "data", dir / "data", "scenes");
    const fs::path templates = dir / "data" / "templates";
    fs::remove(templates);
    linkAndCopy(source / "data" / "scenes", scenes, {"Disclaimer.json", "Dialogue Demo.json"});
    linkAndCopy(source / "data" / "templates", templates, {"Sound Player.json"});
    ASSERT_TRUE(
        replaceIn(scenes / "Disclaimer.json", R"("nextSceneName": "Menu")", R"("nextSceneName": "Menuu")"));
    ASSERT_TRUE(replaceIn(scenes / "Dialogue Demo.json", R"("dialogLV": "Dialogue Demo-1")",
                          R"("dialogLV": "Dialogue Demo-l")"));
    ASSERT_TRUE(replaceIn(
        templates / "Sound Player.json", R"({ "type": "AudioPlayer_LoopingController" })",
        R"({ "type": "AudioPlayer_LoopingController", "fields": { "audioNames": ["Walking Sond"] } })"));

    const auto [status, text] = check(dir);
    fs::remove_all(dir);
    EXPECT_EQ(status, 1) << text;
    const char* expected[] = {
        R"(scenes/Disclaimer.json:6:98: objects[2] "Disclaimer" > components[0] (Disclaimer) > field "nextSceneName" )"
        R"((scene): scene "Menuu" is neither in the build list nor in the scene folder)",
        R"(scenes/Dialogue Demo.json:14:59: objects[5] "Opening" > components[0] (PrefabDialog) > field "dialogLV" )"
        R"((key): key "Dialogue Demo-l" is not in the table "Story Script/Story Dialogue")",
        R"(templates/Sound Player.json:7:74: template "Sound Player" > components[1] (AudioPlayer_LoopingController) )"
        R"(> field "audioNames" (sound): sound "Walking Sond" is held by no sound player)",
    };
    for (const char* line : expected) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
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

using test_support::quote;

struct DatacheckTest : ::testing::Test {
    fs::path dir = support::scratchFolder();
    fs::path temp = dir / "tmp";  // the checker's temporary folder, to see that it is left empty
    fs::path caller = dir / "elsewhere";

    DatacheckTest() {
        fs::create_directories(temp);
        fs::create_directories(caller);
    }

    // Runs the checker from `caller`, a folder with neither data/ nor game/.
    test_support::Ran check(const std::vector<std::string>& args) {
        std::string command = "cd " + quote(caller.string()) + " && TMPDIR=" + quote(temp.string()) + " " +
                              quote(DATACHECK_PATH);
        for (const std::string& a : args) command += " " + quote(a);
        return test_support::run(command, dir);
    }

    // A copy of the game's data, alone in a source folder of its own (no game/ beside it).
    fs::path dataCopy() {
        fs::path source = dir / "copy";
        fs::create_directories(source);
        fs::copy(TESSALOOM_TEST_DATA, source / "data", fs::copy_options::recursive);
        return source;
    }
};

}  // namespace

TEST_F(DatacheckTest, HelpPrintsTheUsageAndBadArgumentsAreRefused) {
    auto help = check({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: datacheck [SOURCE_DIR]", 0), 0u) << help.out;
    auto bad = check({"--bogus"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("usage: datacheck"), std::string::npos) << bad.err;
    auto none = check({(dir / "nothing").string()});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("no data folder at " + (dir / "nothing" / "data").string()), std::string::npos)
        << none.out;
}

// Called from any folder without an argument, it checks the source tree it was built from.
TEST_F(DatacheckTest, RunsFromAnyFolderAndLeavesNoScratchBehind) {
    auto r = check({});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("datacheck: 0 problems"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(temp)) << "the scratch saves are gone";
}

// A broken row of a table fails the check with the file and the line, whatever broke it; the data is
// checked although no code stands beside it.
TEST_F(DatacheckTest, ABrokenTableRowFailsTheCheckWithItsFileAndLine) {
    struct Case {
        std::string row;
        const char* what;
    };
    const Case cases[] = {
        {"Back,\xE8\xBF,返回,Back,戻る,뒤로,Retour", "column \"traditionalchinese\" is not valid UTF-8"},
        {"Back,返回,返回,Ba\"ck,戻る,뒤로,Retour", "a quote inside an unquoted cell"},
        {"Back,返回,返回,Back,戻る,뒤로", "the row has 6 cells, the header 7"},
    };
    const fs::path source = dataCopy();
    const fs::path table = source / "data" / "resources" / "Story Script" / "UI.csv";
    std::string text = test_support::slurp(table);
    const int firstLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const Case& c : cases) text += c.row + "\n";
    std::ofstream(table, std::ios::binary) << text;

    auto r = check({source.string()});
    EXPECT_EQ(r.status, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(r.out.find(table.string() + ":" + std::to_string(firstLine + i) + ": " + cases[i].what),
                  std::string::npos)
            << r.out;
    EXPECT_NE(r.out.find("datacheck: 3 problems"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("has no game/ folder beside data/"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(temp));
}

// A clickable object whose collider misses the middle of its drawn sprite (here the music box's collider
// moved below its picture) fails the check, naming the scene and the object.
TEST_F(DatacheckTest, AClickTargetThatMissesItsPictureFailsTheCheck) {
    const fs::path source = dataCopy();
    const fs::path scene = source / "data" / "scenes" / "Dialogue Demo.json";
    std::string text = test_support::slurp(scene);
    const std::string fitting = R"("size": [1, 1], "offset": [0, 0.3])";
    const auto at = text.find(fitting);
    ASSERT_NE(at, std::string::npos);
    std::ofstream(scene, std::ios::binary)
        << text.replace(at, fitting.size(), R"("size": [1, 1], "offset": [0, -1])");

    const std::string missed =
        "scene \"Dialogue Demo\": \"Music Box\" is clicked through its collider, which misses the middle "
        "(1.9, ";
    auto r = check({source.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(missed), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("datacheck: 1 problem\n"), std::string::npos) << r.out;
}
