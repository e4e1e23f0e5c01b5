// The save records: progress, settings and achievement counters, one record per save file, and the
// journal entry kept in the progress record. Field names, order and types are the save files' format.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/foundation/save/dotnet_list.h"

// One collected journal entry.
struct NoteItem {
    std::optional<std::string> ItemName;  // the entry's journal key; absent in a new entry
    bool isFind = false;

    bool operator==(const NoteItem&) const = default;
};

// Progress: "Tessaloom.dat".
struct PlayData {
    bool IsPc = false;
    int Chapter = 1;
    int CurrentLevel = 0;
    int HighestLevel = 0;
    bool firstInGame = false;
    bool sceneToHere = false;
    DotNetList<int> newObjList;
    DotNetList<NoteItem> NoteItemList;
    int SavePoint = 0;
    bool SpiderSetPoint = false;
    int TeachEnemyAI_TeachClear = 0;
    int Cupid_IncreasedHealth = 0;
    int NewSquareStudnet_AddHp = 0;
    bool NewSquareStudent_GetNote = false;
    bool LinoBattle_ClassroomSkip = false;
    bool CPlot_Hall_HallSkip = false;
    bool FinishAtkTeach = false;
    bool FinishDefTeach = false;
    bool SquareChat_ChatSkip = false;
    bool LivingRoom_FirstBattleFinish = false;
    bool Teacher_BeatSecretRabbit = false;

    bool operator==(const PlayData&) const = default;
};

// Settings: "Tessaloom.setting".
struct SettingData {
    float saveDataVersion = 0;
    bool Mute = false;
    float AudioListener_volume = 5.0f / 7.0f;
    int language = -999;
    int currentResolution_x = 0;
    int currentResolution_y = 0;
    int originalResolution_x = 0;
    int originalResolution_y = 0;

    bool operator==(const SettingData&) const = default;
};

// Achievement counters: "Tessaloom.achieve".
struct AchievementData {
    std::vector<bool> secretChamberFounds = std::vector<bool>(2, false);
    int teacher_foundPlayerNum = 0;
    int monster_foundPlayerNum = 0;
    int spiderChasing_HitObstacleNum = 0;

    bool operator==(const AchievementData&) const = default;
};
