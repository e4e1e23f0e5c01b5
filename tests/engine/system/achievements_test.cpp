// The local achievement service: reports kept in the persistent data folder, repeats, listing, showing,
// resetting, and a damaged reports file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/resources/resources.h"
#include "engine/system/achievements.h"
#include "support/folders.h"

using namespace engine;

namespace {

// Each test gets a fresh folder of its own under the scratch save folder.
struct AchievementsTest : ::testing::Test {
    // Members are built in declaration order, so the folder has to come before the save path that
    // is made from it.
    std::filesystem::path folder = support::scratchFolder();
    support::ScopedSavePath saves{folder};
    LogCapture log;
};

}  // namespace

TEST_F(AchievementsTest, ReportsAreKeptInTheSaveFolder) {
    // A fresh folder has no reports file, and listing it gives an empty list and no error; the
    // error count at the end of the test covers this call too.
    EXPECT_TRUE(AchievementService::list().empty());
    AchievementService::report("Tessaloom.Chapter_1_Finished", 100);
    AchievementService::report("Tessaloom.BeatSecretRabbit", 40);
    EXPECT_EQ(AchievementService::file(), folder / "achievements.json");
    EXPECT_TRUE(std::filesystem::exists(folder / "achievements.json"));
    // No temporary file may be left beside the finished one once the reports are written.
    EXPECT_FALSE(std::filesystem::exists(folder / "achievements.json.tmp"));
    // The chapter was reported first but is expected second: the list is ordered by name and not
    // by time of report, so "B" comes before "C".
    const std::vector<AchievementRecord> expected = {{"Tessaloom.BeatSecretRabbit", 40},
                                                     {"Tessaloom.Chapter_1_Finished", 100}};
    EXPECT_EQ(AchievementService::list(), expected);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(AchievementsTest, RepeatsAreHarmlessAndProgressNeverGoesDown) {
    AchievementService::report("Tessaloom.Chapter_1_Finished", 100);
    // The whole text of the file is compared, so a repeated report may not add an entry or change
    // the stored one.
    const auto before = files::readFile(AchievementService::file());
    AchievementService::report("Tessaloom.Chapter_1_Finished", 100);
    EXPECT_EQ(files::readFile(AchievementService::file()), before);

    // The higher value wins: 50 followed by 20 stays 50. A value over the top is cut to the limit,
    // so 250 is kept as 100.
    AchievementService::report("Tessaloom.Beat_All_Rogues", 50);
    AchievementService::report("Tessaloom.Beat_All_Rogues", 20);
    AchievementService::report("Tessaloom.Chapter_2_Finished", 250);  // clamped
    const std::vector<AchievementRecord> expected = {{"Tessaloom.Beat_All_Rogues", 50},
                                                     {"Tessaloom.Chapter_1_Finished", 100},
                                                     {"Tessaloom.Chapter_2_Finished", 100}};
    EXPECT_EQ(AchievementService::list(), expected);

    // An empty name and a progress that is not a number are both dropped with one warning each.
    // The log is not cleared in this test, so the count of 2 also shows that the lower and the
    // clamped reports gave no warning.
    AchievementService::report("", 100);
    AchievementService::report("Tessaloom.X", std::nan(""));
    EXPECT_EQ(AchievementService::list(), expected);
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
}

TEST_F(AchievementsTest, ShowListsEveryReport) {
    AchievementService::show();
    EXPECT_TRUE(log.contains(LogLevel::Info, "none reported"));
    AchievementService::report("Tessaloom.Cupid_BirdsLove", 100);
    AchievementService::report("Tessaloom.Cupid_BirdLoveYou", 100);
    // Without this, lines logged by the reports themselves could satisfy the checks on show().
    log.clear();
    AchievementService::show();
    EXPECT_TRUE(log.contains(LogLevel::Info, "Achievement Tessaloom.Cupid_BirdsLove: 100%"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "Achievement Tessaloom.Cupid_BirdLoveYou: 100%"));
}

TEST_F(AchievementsTest, ResetForgetsReportsAndLeavesSaveFilesAlone) {
    // An output stream does not create missing folders, so the folder is made first. The braces
    // below close the stream at once, so its text is on disk before the service works in the same
    // folder.
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / "Tessaloom.achieve") << "counters"; }
    AchievementService::report("Tessaloom.Chapter_1_Finished", 100);
    AchievementService::resetAll();
    EXPECT_TRUE(AchievementService::list().empty());
    EXPECT_EQ(files::readFile(folder / "Tessaloom.achieve"), "counters");
    // A reset must also clear what the service remembers, or this report would be taken for a
    // repeat and not stored.
    AchievementService::report("Tessaloom.Chapter_1_Finished", 100);  // reported again after a reset
    EXPECT_EQ(AchievementService::list().size(), 1u);
}

TEST_F(AchievementsTest, DamagedFileIsNamedAndReplacedByTheNextReport) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The three texts fail at successive stages: JSON that ends too early, valid JSON of the wrong
    // shape, and the right shape with a value that is not a number.
    for (Case c : {Case{"{\"achievements\": {", "parse error"},
                   Case{"[1]", "expected an object holding an \"achievements\" object"},
                   Case{R"({"achievements": {"Tessaloom.A": "all"}})",
                        "\"achievements\".\"Tessaloom.A\": expected a number"}}) {
        SCOPED_TRACE(c.text);
        // Each round starts with an empty log, so an error from the round before cannot satisfy
        // the checks.
        log.clear();
        std::filesystem::create_directories(folder);
        { std::ofstream(folder / "achievements.json") << c.text; }
        // From the second round on, the file was replaced after the service had stored
        // "Tessaloom.B" in it. An empty list here shows that the service noticed the new contents.
        EXPECT_TRUE(AchievementService::list().empty());
        EXPECT_TRUE(log.contains(LogLevel::Error, (folder / "achievements.json").string()));
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message));
        AchievementService::report("Tessaloom.B", 100);
        // The parentheses around the vector are needed: the macro would otherwise split its
        // arguments at the comma inside the braces.
        EXPECT_EQ(AchievementService::list(), (std::vector<AchievementRecord>{{"Tessaloom.B", 100}}));
    }
}
