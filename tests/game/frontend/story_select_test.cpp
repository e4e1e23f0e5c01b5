// The back-story reader's table: every story of the reader has a title and a text in each language, and a key
// the table lacks reads "###" and is reported once.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/text/text_tables.h"
#include "game/frontend/story_select.h"

TEST(BackStories, EveryStoryReadsInEveryLanguage) {
    engine::test::Harness h;
    auto table = textTable<BehindTheStory>();
    for (int language = 0; language < 6; ++language) {
        DataManager::settingData.language = language;
        for (const std::string& key : StorySelect::DefaultStoryNames()) {
            SCOPED_TRACE(key + " in language " + std::to_string(language));
            EXPECT_NE(table->GetDataTitle(key), "###");
            EXPECT_GT(table->GetDataContent(key).size(), 200u);
        }
    }
    DataManager::settingData.language = -999;
}

TEST(BackStories, AMissingStoryShowsHashesAndIsReportedOnce) {
    engine::test::Harness h;
    ASSERT_TRUE(h.loadScene("Placeholder"));
    auto* panel = h.engine().createObject("Panel")->addComponent<StorySelect>();
    EXPECT_EQ(panel->GetFrameTitle("沒有這個故事"), "###");
    EXPECT_EQ(panel->GetFrameContent("沒有這個故事"), "###");
    int warnings = 0;
    for (const auto& e : h.log().entries())
        warnings += e.level == engine::LogLevel::Warning && e.text.find("沒有這個故事") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}
