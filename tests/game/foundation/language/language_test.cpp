// The current language: the saved choice, or the device's language mapped and saved the first time.
#include <gtest/gtest.h>

#include "engine/files/files.h"
#include "engine/testing/harness.h"
#include "game/foundation/language/china_export_setting.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"

// Checks how the game settles on a language: a device locale is mapped to a Language, an unusable
// stored number is replaced by that mapping and saved, and an edition switch overrides the number.
// All of this meets in DataManager::settingData.language, which holds the enum as an int (1
// Simplified Chinese, 2 English, 5 French). The tests also change the statics deviceLocale and
// forChina_ and put them back at the end, since both outlive a test.
TEST(LanguageManager, MapsDeviceLocales) {
    // Both separators, "-" and "_", are accepted. Chinese is traditional unless the script or
    // region says otherwise, Korean falls back to English although the enum has Korean, and
    // "french" shows that the language code must match whole, not by its first two letters.
    const std::pair<const char*, Language> cases[] = {
        {"zh", Language::TranditionalChinese},
        {"zh-Hant", Language::TranditionalChinese},
        {"zh_TW", Language::TranditionalChinese},
        {"zh-Hans-CN", Language::SimplifiedChinese},
        {"zh_CN", Language::SimplifiedChinese},
        {"zh-SG", Language::SimplifiedChinese},
        {"ja_JP", Language::Japanese},
        {"fr-CA", Language::French},
        {"ko-KR", Language::English},
        {"de", Language::English},
        {"", Language::English},
        {"french", Language::English},
    };
    for (auto [locale, expected] : cases) EXPECT_EQ(LanguageManager::fromLocale(locale), expected) << locale;
}

TEST(LanguageManager, FirstLookupStoresAndSavesTheDeviceLanguage) {
    FreshRecords records;
    engine::test::Harness h;
    auto dir = engine::files::persistentDataPath();
    // With the file gone beforehand, finding it later proves that the lookup itself wrote it.
    std::filesystem::remove(dir / "Tessaloom.setting");
    auto saved = LanguageManager::deviceLocale;
    LanguageManager::deviceLocale = [] { return std::string("ko_KR.UTF-8"); };
    DataManager::settingData.language = -999;
    EXPECT_EQ(LanguageManager::language(), Language::English);
    EXPECT_EQ(DataManager::settingData.language, 2);
    EXPECT_TRUE(std::filesystem::exists(dir / "Tessaloom.setting"));
    LanguageManager::deviceLocale = saved;
}

// A stored value that is none of the six would blank every text for good: it counts as not chosen.
TEST(LanguageManager, AStoredValueOutsideTheSixIsTreatedAsNotChosen) {
    FreshRecords records;
    auto saved = LanguageManager::deviceLocale;
    LanguageManager::deviceLocale = [] { return std::string("fr_FR.UTF-8"); };
    // 6 and -1 lie just outside the valid range of 0 to 5, one at each end.
    for (int stored : {7, 6, -1, -998, 1000}) {
        SCOPED_TRACE(stored);
        // A new harness for each value starts the log afresh, so the count of one warning below
        // holds in every pass.
        engine::test::Harness h;
        DataManager::settingData.language = stored;
        EXPECT_EQ(LanguageManager::language(), Language::French);
        EXPECT_EQ(DataManager::settingData.language, 5);
        // Reads the file back from disk, because the value in memory alone would not show that it
        // was saved.
        auto file = DataManager::LoadData<SettingData>(DataManager::SettingDataFile);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->language, 5) << "saved";
        EXPECT_TRUE(
            h.log().contains(engine::LogLevel::Warning,
                             "The stored language " + std::to_string(stored) + " is none of the game's six"));
        EXPECT_EQ(LanguageManager::language(), Language::French);
        EXPECT_EQ(h.log().count(engine::LogLevel::Warning), 1) << "warned once, then it is a choice";
    }
    LanguageManager::deviceLocale = saved;
}

TEST(ChinaExportSetting, ForcesSimplifiedChineseAndStaysOn) {
    FreshRecords records;
    engine::test::Harness h;
    auto* hidden = h.engine().createObject("hidden");
    hidden->setActive(false);
    auto* removed = h.engine().createObject("removed");
    auto* holder = h.engine().createObject("edition");
    // The holder stays inactive while the component's flag and lists are filled in, because the
    // switch does its work on activation.
    holder->setActive(false);
    auto* setting = holder->addComponent<ChinaExportSetting>();
    setting->forChina = true;
    setting->enbleList.emplace_back(hidden);
    setting->destroyList.emplace_back(removed);
    DataManager::settingData.language = 2;
    holder->setActive(true);
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_EQ(DataManager::settingData.language, 1);
    EXPECT_TRUE(ChinaExportSetting::forChina_);
    // The handle turns false once its object is destroyed, which the raw pointer could not show;
    // the frame lets the destruction finish.
    engine::Handle<engine::GameObject> gone = removed;
    h.frame();
    EXPECT_FALSE(gone);

    // A later scene's switch without its own flag applies the edition again.
    DataManager::settingData.language = 2;
    // This object is already active, so the switch runs inside addComponent, driven by the static
    // flag that the first one left set.
    h.engine().createObject("later")->addComponent<ChinaExportSetting>();
    EXPECT_EQ(DataManager::settingData.language, 1);
    ChinaExportSetting::forChina_ = false;
}
