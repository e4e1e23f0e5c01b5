// The boot component: the settings upgrade, the master volume, and what it saves.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/testing/harness.h"
#include "game/foundation/boot/initialized_settings.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"

// Checks the settings upgrade on plain structs, then the whole boot component through the save
// files. The upgrade table calls UpgradeSettings directly. The boot test saves known settings,
// wipes the copy in memory, lets the component run for a frame and compares the listener volume,
// the reloaded settings and the play data on disk.
TEST(InitializedSettings, UpgradesOlderSettings) {
    struct Case {
        float version, volume;
        float expectedVolume;
    };
    // A volume of 0 stored before version 1.04 becomes 5/7, about 0.714, while 0.5 is kept. From
    // 1.04 on a 0 is a real choice and stays. The version ends at 1.04 in all rows, even from 2.0.
    const Case cases[] = {
        {0, 0, 5.0f / 7.0f}, {0, 0.5f, 0.5f}, {1.04f, 0, 0}, {1.03f, 0, 5.0f / 7.0f}, {2.0f, 0, 0},
    };
    for (auto c : cases) {
        SettingData s;
        s.saveDataVersion = c.version;
        s.AudioListener_volume = c.volume;
        InitializedSettings::UpgradeSettings(s);
        EXPECT_FLOAT_EQ(s.AudioListener_volume, c.expectedVolume) << c.version << " " << c.volume;
        EXPECT_EQ(s.saveDataVersion, 1.04f);
    }
}

TEST(InitializedSettings, BootAppliesTheVolumeAndSaves) {
    FreshRecords records;
    struct Case {
        bool mute;
        float volume, master;
    };
    // Muting silences the listener but leaves the stored 0.8 alone, so it is still there when mute
    // is lifted.
    for (auto c : {Case{false, 0.5f, 0.5f}, Case{true, 0.8f, 0.0f}}) {
        engine::test::Harness h;
        DataManager::settingData = SettingData{};
        DataManager::settingData.saveDataVersion = 1.04f;
        DataManager::settingData.Mute = c.mute;
        DataManager::settingData.AudioListener_volume = c.volume;
        DataManager::playData = PlayData{};
        DataManager::SaveData();
        DataManager::settingData = SettingData{};  // the boot reads the files, not what is in memory

        h.engine().createObject("boot")->addComponent<InitializedSettings>();
        h.frame();
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.master);
        EXPECT_FLOAT_EQ(DataManager::settingData.AudioListener_volume, c.volume);
        auto play = DataManager::LoadData<PlayData>(DataManager::PlayDataFile);
        ASSERT_TRUE(play);
        EXPECT_TRUE(play->sceneToHere);
        EXPECT_TRUE(play->IsPc) << "the desktop build runs with desktop controls";
    }
}
