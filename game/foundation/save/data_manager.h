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
    // file that cannot be written ends the call (the files after it are left as they were). The first
    // failure is logged as "saves cannot be written to DIR: reason; progress will not be kept", and not
    // again until a save has succeeded. On the desktop the progress record's IsPc is always true.
    static void SaveData();
    // Replaces each live record by its file's record; a missing or unreadable file leaves the live record
    // as it was and is rewritten from it (see LoadData<T>).
    static void LoadData();

    // Each replaces one record by a new default record, then saves all three files.
    static void ClearData_PlayData();
    static void ClearData_SettingData();
    static void ClearData_AchievementData();

    // Writes one file (a name in the persistent data folder): into "<name>.tmp" first, flushed and closed,
    // then renamed over the old file, so an interrupted save never leaves half a file; a file that is a
    // symbolic link is written through to its target. A file that already holds exactly these bytes, or
    // that this run could not open for lack of permission, is left alone. False on failure; the old file
    // is then untouched.
    template <class T>
    static bool SaveData(const std::string& path, const T& data);

    // Reads one file. A missing file is written from the live record of type T and logged as created; an
    // unreadable one (damaged, or holding another record) is logged, kept as "<name>.unreadable" and then
    // written from the live record of type T. Only that one file is rewritten, so a damaged file never
    // overwrites the others before they are read. A file the game may not open is warned about once and
    // kept as it is: the live record stays and no save of this run writes over that file. Returns nothing
    // in all these cases.
    template <class T>
    static std::optional<T> LoadData(const std::string& path);
};
