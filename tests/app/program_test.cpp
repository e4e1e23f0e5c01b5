// The program's command line, run as a process: its exit statuses, options checked before the first frame,
// a failed script that leaves the save folder alone, data that cannot be loaded, and the window's pace.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/render_system.h"
#include "support/folders.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

using Result = test_support::Ran;
using test_support::quote;

struct ProgramTest : ::testing::Test {
    fs::path dir = support::scratchFolder();
    fs::path saves = dir / "saves";

    ProgramTest() { fs::create_directories(saves); }

    fs::path script(const std::string& name, const std::string& text) {
        fs::path file = dir / name;
        std::ofstream(file) << text;
        return file;
    }

    // `env` goes before the program, as "NAME=value ..." (it may name the video driver again).
    Result run(const std::vector<std::string>& args, const std::string& env = {}) {
        std::string command =
            "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " " + quote(TESSALOOM_PROGRAM);
        for (const std::string& a : args) command += " " + quote(a);
        return test_support::run(command, dir);
    }
};

}  // namespace

TEST_F(ProgramTest, RefusesBadOptionsWithStatusTwoBeforeTheFirstFrame) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--headless", "--frames", "0"}, "--frames needs a positive whole number, not \"0\""},
        {{"--headless", "--frames"}, "--frames needs N"},
        {{"--play", "a.play"}, "needs --headless"},
        {{"--headless", "--language", "de"}, "--language \"de\" is not one of zh-Hant"},
        {{"--headless", "--seed", "x"}, "--seed needs a positive whole number, not \"x\""},
        {{"--headless", "--scene", "Nowhere"}, "--scene: there is no scene \"Nowhere\""},
        {{"--headless", "--scene", "99"}, "--scene 99: the build list has"},
        {{"--headless", "--play", "/no/such/file.play"}, "--play: cannot read /no/such/file.play"},
        {{"--headless", "--trace", "/no/such/folder/trace.jsonl"},
         "--trace: cannot write /no/such/folder/trace.jsonl"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), {"--save-dir", saves.string()});
        Result r = run(args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_empty(saves)) << "no frame ran, nothing was saved";
}

TEST_F(ProgramTest, ABadScriptIsRefusedWhole) {
    fs::path bad = script("bad.play", "wait 1f\nkey tap Enter\n# fine\nuntil scene name=Nowhere\n");
    Result r = run({"--headless", "--save-dir", saves.string(), "--play", bad.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(bad.string() + ":2: there is no key \"Enter\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(bad.string() + ":4: there is no scene \"Nowhere\""), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(saves)) << "the save folder is left alone";
}

TEST_F(ProgramTest, PrintsItsUsageAndTheTraceOnStandardOutput) {
    Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--play FILE"), std::string::npos) << help.out;

    Result traced = run({"--headless", "--save-dir", saves.string(), "--frames", "2", "--trace", "-"});
    EXPECT_EQ(traced.status, 0) << traced.err;
    EXPECT_NE(
        traced.out.find("{\"frame\":1,\"time\":0.017,\"event\":\"scene\",\"name\":\"Logo\",\"index\":0}\n"),
        std::string::npos)
        << traced.out;
    EXPECT_NE(
        traced.out.find("{\"frame\":2,\"time\":0.033,\"event\":\"end\",\"status\":0,\"message\":\"\"}\n"),
        std::string::npos)
        << traced.out;
}

TEST_F(ProgramTest, StartsAtTheSceneAskedForInTheLanguageAskedFor) {
    fs::path play = script("french.play",
                           "until scene name=\"Dialogue Demo\" index=-1 within 1f\n"
                           "until line key=\"Dialogue Demo-1\" text=\"Cette boîte à musique... j'ai "
                           "l'impression de l'avoir déjà vue.\"\n"
                           "expect save language 5\n");
    Result r = run({"--headless", "--save-dir", saves.string(), "--scene", "Dialogue Demo", "--language",
                    "fr", "--play", play.string()});
    EXPECT_EQ(r.status, 0) << r.err;
}

// Data that cannot be loaded says what and where, and a headless run fails; the picture is the error screen.
TEST_F(ProgramTest, DataThatCannotLoadIsNamedAndFailsTheRun) {
    struct Case {
        const char* name;
        std::string dataFolder;  // what $TESSALOOM_DATA names
        std::string message;
    };
    const fs::path copy = dir / "data";
    fs::copy(TESSALOOM_TEST_DATA, copy, fs::copy_options::recursive);
    std::ofstream(copy / "scenes" / "Disclaimer.json") << "{ \"objects\": [\n  { \"name\": \"Notice\", \n";
    const fs::path noList = dir / "no-list";
    fs::create_directories(noList / "scenes");
    const fs::path badList = dir / "bad-list";
    fs::copy(copy, badList, fs::copy_options::recursive);
    std::ofstream(badList / "scenes" / "build.json") << "{ \"scenes\": [ \"Logo\", 3 ] }";
    const Case cases[] = {
        {"no such folder", (dir / "nowhere").string(),
         "$TESSALOOM_DATA names " + (dir / "nowhere").string() + ", which does not exist"},
        {"an empty folder", noList.string(),
         "$TESSALOOM_DATA names " + noList.string() + ", which holds no game data (no scenes/build.json)"},
        {"a broken build list", badList.string(),
         "Scene with build index 0 could not be loaded: " + (badList / "scenes" / "build.json").string() +
             ":1:23: scenes[1]: must be a scene name"},
        {"a broken scene", copy.string(),
         "Scene \"Disclaimer\" could not be loaded: " + (copy / "scenes" / "Disclaimer.json").string() +
             ":3:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path picture = dir / "last.png";
        fs::remove(picture);
        Result r = run(
            {"--headless", "--save-dir", saves.string(), "--frames", "400", "--screenshot", picture.string()},
            "TESSALOOM_DATA=" + quote(c.dataFolder));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (std::string(c.name) != "a broken scene") continue;
        // The logo played, the disclaimer never came: the last frame is the error screen, its dark grey
        // with the message in light text, not the black the fade left.
        auto shot = engine::readPng(picture);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->at(5, 5), (engine::Rgba8{23, 23, 28, 255}));
        int light = 0;
        for (int y = 0; y < shot->height; ++y)
            for (int x = 0; x < shot->width; ++x) light += shot->at(x, y).r > 200;
        EXPECT_GT(light, 2000) << "the message is written on it";
    }
}

// Without a display, a software renderer claims vsync and does not wait: the window's loop is held near 60
// frames a second by measuring. Only a lower bound is checked, which a loaded machine cannot miss.
TEST_F(ProgramTest, AWindowWithoutADisplayRunsNearSixtyFramesASecond) {
    const auto start = std::chrono::steady_clock::now();
    Result r = run({"--frames", "60"}, "TESSALOOM_SAVE_DIR=" + quote(saves.string()));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_GE(seconds, 0.8) << "60 frames at 60 a second take a second";
}

// A windowed run on a GPU driver that is loaded and unloaded for the window (here the EGL of the off-screen
// video driver) ends with status 0; in the sanitizer build that means the leak checker found nothing.
TEST_F(ProgramTest, AWindowedRunExitsCleanly) {
    Result r =
        run({"--frames", "30"}, "SDL_VIDEODRIVER=offscreen TESSALOOM_SAVE_DIR=" + quote(saves.string()));
    if (r.status != 0 && r.err.find("window") != std::string::npos && r.err.find("leak") == std::string::npos)
        GTEST_SKIP() << "no off-screen window on this machine: " << r.err;
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(ProgramTest, ASeededRunRepeatsExactly) {
    // Ten seconds of a timing-bar battle: its layouts, and so the moments a press would meet a player block,
    // come from the game's random draws.
    auto traceOf = [&](const char* name) {
        const fs::path trace = dir / name;
        Result r = run({"--headless", "--save-dir", (dir / name).string() + "-saves", "--scene",
                        "Battle Demo (Gao)", "--seed", "5", "--frames", "600", "--trace", trace.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return test_support::slurp(trace);
    };
    const std::string first = traceOf("first.jsonl");
    EXPECT_NE(first.find("\"event\":\"bar-press\",\"meets\":\"hit\""), std::string::npos) << first;
    EXPECT_EQ(traceOf("second.jsonl"), first);
}
