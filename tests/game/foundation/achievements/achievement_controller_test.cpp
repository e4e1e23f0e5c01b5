// The achievement facade: repeated reports are harmless; a reset leaves the save files alone.
#include <gtest/gtest.h>

#include "engine/system/achievements.h"
#include "engine/testing/harness.h"
#include "game/foundation/achievements/achievement_controller.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"

// Reports one achievement twice through the controller and then resets, checking that the service
// lists it once and afterwards not at all, while a counter saved beforehand stays in its file.
TEST(AchievementController, RepeatsAreHarmlessAndResetKeepsTheSaves) {
    FreshRecords records;
    engine::test::Harness h;
    DataManager::achievementData = AchievementData{};
    // A recognisable value, written to the file before the reset.
    DataManager::achievementData.monster_foundPlayerNum = 3;
    DataManager::SaveData();

    AchievementController::ReportAchievement("Tessaloom.Chapter_1_Finished", 100);
    AchievementController::ReportAchievement("Tessaloom.Chapter_1_Finished", 100);
    auto list = engine::AchievementService::list();
    ASSERT_EQ(std::count_if(list.begin(), list.end(),
                            [](auto& r) { return r.id == "Tessaloom.Chapter_1_Finished"; }),
              1);

    AchievementController::ResetAllAchievements();
    EXPECT_TRUE(engine::AchievementService::list().empty());
    // Loaded from the file, because the copy in memory would not show whether the reset had
    // touched the save.
    auto counters = DataManager::LoadData<AchievementData>(DataManager::AchievementDataFile);
    ASSERT_TRUE(counters);
    EXPECT_EQ(counters->monster_foundPlayerNum, 3);
}
