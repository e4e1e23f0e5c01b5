// DataManager: the game's persistent state. Three records live in static fields for the whole run, one
// save file each in the persistent data folder; callers read and write the fields directly and save at
// their own checkpoints. Main thread only. The records are built before main() runs; do not use them from
// another static initialiser.
#pragma once

#include <optional>
#include <string>

#include "game/foundation/save/save_records.h"

class DataManager {
  public:
    static PlayData playData;
    static SettingData settingData;
    static AchievementData achievementData;

    // The settings format version the boot upgrade brings SettingData.saveDataVersion to.
    static constexpr float currentSaveDataVersion = 1.04f;

    static constexpr const char* PlayDataFile = "Tessaloom.dat";
    static constexpr const char* SettingDataFile = "Tessaloom.setting";
    static constexpr const char* AchievementDataFile = "Tessaloom.achieve";

    // Writes all three files from the live records, in the order progress, settings, achievements; a
    // file that cannot be written is logged and ends the call (the files after it are left as they were).
    static void SaveData();
    // Replaces each live record by its file's record; a missing or unreadable file leaves the live record
    // as it was and is rewritten from it (see LoadData<T>).
    static void LoadData();

    // Each replaces one record by a new default record, then saves all three files.
    static void ClearData_PlayData();
    static void ClearData_SettingData();
    static void ClearData_AchievementData();

    // Writes one file (a name in the persistent data folder): into "<name>.tmp" first, flushed and closed,
    // then renamed over the old file, so an interrupted save never leaves half a file. A file that already
    // holds exactly these bytes is left alone. False (and logged) on failure; the old file is then untouched.
    template <class T>
    static bool SaveData(const std::string& path, const T& data);

    // Reads one file. A missing file is written from the live record of type T and logged as created; an
    // unreadable one (damaged, or holding another record) is logged, kept as "<name>.unreadable" and then
    // written from the live record of type T. Only that one file is rewritten, so a damaged file never
    // overwrites the others before they are read. Returns nothing in both cases.
    template <class T>
    static std::optional<T> LoadData(const std::string& path);
};
