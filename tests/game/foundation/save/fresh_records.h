// FreshRecords: the three save records as a new game has them, when the fixture is made and again when it
// goes, so that a test that changes them leaves nothing behind, even when an assertion ends it early.
#pragma once

#include "game/foundation/save/data_manager.h"

struct FreshRecords {
    FreshRecords() { reset(); }
    ~FreshRecords() { reset(); }
    FreshRecords(const FreshRecords&) = delete;
    FreshRecords& operator=(const FreshRecords&) = delete;

    static void reset() {
        DataManager::playData = PlayData();
        DataManager::settingData = SettingData();
        DataManager::achievementData = AchievementData();
    }
};
