// The program's command line, run as a process: its exit statuses, options checked before the first frame,
// and a failed script that leaves the save folder alone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/folders.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out, err;
};

using test_support::quote;
using test_support::slurp;

struct ProgramTest : ::testing::Test {
    fs::path dir = support::scratchFolder();
    fs::path saves = dir / "saves";

    ProgramTest() { fs::create_directories(saves); }

    fs::path script(const std::string& name, const std::string& text) {
        fs::path file = dir / name;
        std::ofstream(file) << text;
        return file;
    }

    Result run(const std::vector<std::string>& args) {
        std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quote(TESSALOOM_PROGRAM);
        for (const std::string& a : args) command += " " + quote(a);
        command += " >" + quote((dir / "out").string()) + " 2>" + quote((dir / "err").string());
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out"), slurp(dir / "err")};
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
