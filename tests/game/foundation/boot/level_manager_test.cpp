// Level bookkeeping: the chapter rule, the highest level, and the save on wake-up.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "game/foundation/boot/level_manager.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"

// Checks the chapter rule as a pure function, then wakes two level components in a loaded scene to
// see what they record in memory and on disk. Both components get their fields while inactive,
// because the recording happens on waking.
TEST(LevelManager, ChapterFollowsTheBuildIndex) {
    struct Case {
        int index, chapter, expected;
    };
    // The rows sit on both sides of two thresholds: index 15 keeps chapter 1, 16 and 24 give 2,
    // and 25 gives 3. A chapter already reached is not lowered, so index 10 with chapter 3 stays
    // 3.
    const Case cases[] = {
        {16, 1, 2}, {24, 0, 2}, {20, 3, 3}, {20, 2, 2}, {25, 1, 3},
        {30, 2, 3}, {10, 3, 3}, {15, 1, 1}, {3, 2, 2},
    };
    for (auto c : cases)
        EXPECT_EQ(LevelManager::ChapterAfterEntering(c.index, c.chapter), c.expected)
            << c.index << " " << c.chapter;
}

TEST(LevelManager, RecordsTheSceneAndSavesUnlessTold) {
    FreshRecords records;
    engine::test::Harness h;
    ASSERT_TRUE(h.loadScene("Placeholder"));
    DataManager::playData = PlayData{};
    DataManager::playData.HighestLevel = 9;
    auto* holder = h.engine().createObject("level");
    holder->setActive(false);
    holder->addComponent<LevelManager>();
    holder->setActive(true);
    EXPECT_EQ(DataManager::playData.CurrentLevel, h.activeScene()->buildIndex());
    EXPECT_EQ(DataManager::playData.HighestLevel, 9) << "a lower index keeps the highest level";
    EXPECT_TRUE(DataManager::playData.firstInGame);
    auto onDisk = DataManager::LoadData<PlayData>(DataManager::PlayDataFile);
    ASSERT_TRUE(onDisk);
    EXPECT_TRUE(onDisk->firstInGame);

    // Cleared again so that a second recording would show as true.
    DataManager::playData.firstInGame = false;
    auto* quiet = h.engine().createObject("quiet");
    quiet->setActive(false);
    quiet->addComponent<LevelManager>()->dontSaveLevel = true;
    quiet->setActive(true);
    EXPECT_FALSE(DataManager::playData.firstInGame);
}
