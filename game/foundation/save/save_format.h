// How the save records are stored: each record's class name and its members in file order, and the
// mapping between a record and the MS-NRBF object graph that its save file holds.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/serial/nrbf.h"
#include "game/foundation/save/save_records.h"

// The library record every save file names: the game's own code library.
inline constexpr std::string_view SaveLibrary =
    "Tessaloom, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// A graph that is valid MS-NRBF but does not hold the expected record (another class, a member of the
// wrong type). The message names the member and the offset of its record.
class SaveFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Class name and members of each stored class. Fields(record, visit) calls visit(name, field) for every
// member in file order; it serves the file mapping, the save-file tool and the tests alike.
template <class T>
struct SaveRecord;

template <>
struct SaveRecord<NoteItem> {
    static constexpr std::string_view className = "NoteItem";
    template <class R, class F>
    static void Fields(R& r, F&& visit) {
        visit("ItemName", r.ItemName);
        visit("isFind", r.isFind);
    }
};

template <>
struct SaveRecord<PlayData> {
    static constexpr std::string_view className = "PlayData";
    template <class R, class F>
    static void Fields(R& r, F&& visit) {
        visit("IsPc", r.IsPc);
        visit("Chapter", r.Chapter);
        visit("CurrentLevel", r.CurrentLevel);
        visit("HighestLevel", r.HighestLevel);
        visit("firstInGame", r.firstInGame);
        visit("sceneToHere", r.sceneToHere);
        visit("newObjList", r.newObjList);
        visit("NoteItemList", r.NoteItemList);
        visit("SavePoint", r.SavePoint);
        visit("SpiderSetPoint", r.SpiderSetPoint);
        visit("TeachEnemyAI_TeachClear", r.TeachEnemyAI_TeachClear);
        visit("Cupid_IncreasedHealth", r.Cupid_IncreasedHealth);
        visit("NewSquareStudnet_AddHp", r.NewSquareStudnet_AddHp);
        visit("NewSquareStudent_GetNote", r.NewSquareStudent_GetNote);
        visit("LinoBattle_ClassroomSkip", r.LinoBattle_ClassroomSkip);
        visit("CPlot_Hall_HallSkip", r.CPlot_Hall_HallSkip);
        visit("FinishAtkTeach", r.FinishAtkTeach);
        visit("FinishDefTeach", r.FinishDefTeach);
        visit("SquareChat_ChatSkip", r.SquareChat_ChatSkip);
        visit("LivingRoom_FirstBattleFinish", r.LivingRoom_FirstBattleFinish);
        visit("Teacher_BeatSecretRabbit", r.Teacher_BeatSecretRabbit);
    }
};

template <>
struct SaveRecord<SettingData> {
    static constexpr std::string_view className = "SettingData";
    template <class R, class F>
    static void Fields(R& r, F&& visit) {
        visit("saveDataVersion", r.saveDataVersion);
        visit("Mute", r.Mute);
        visit("AudioListener_volume", r.AudioListener_volume);
        visit("language", r.language);
        visit("currentResolution_x", r.currentResolution_x);
        visit("currentResolution_y", r.currentResolution_y);
        visit("originalResolution_x", r.originalResolution_x);
        visit("originalResolution_y", r.originalResolution_y);
    }
};

template <>
struct SaveRecord<AchievementData> {
    static constexpr std::string_view className = "AchievementData";
    template <class R, class F>
    static void Fields(R& r, F&& visit) {
        visit("secretChamberFounds", r.secretChamberFounds);
        visit("teacher_foundPlayerNum", r.teacher_foundPlayerNum);
        visit("monster_foundPlayerNum", r.monster_foundPlayerNum);
        visit("spiderChasing_HitObstacleNum", r.spiderChasing_HitObstacleNum);
    }
};

// The graph of a record as the runtime's formatter lays it out; `library` is the full name the library
// record carries (other tools' files name their own library).
template <class T>
engine::nrbf::Document SaveRecordToDocument(const T& record, std::string_view library = SaveLibrary);

// The record a graph holds. The root must be an object of T's class (from any library). A member the
// file lacks takes its zero value (false, 0, an empty list; an absent secretChamberFounds is two false
// flags, as callers index both); a list member that is null stays a null list, so it is written back as
// null; members the record does not know are ignored. Throws SaveFormatError.
template <class T>
T SaveRecordFromDocument(const engine::nrbf::Document& document);

// Whole files: bytes of a record, and the record in bytes (throws engine::nrbf::FormatError or
// SaveFormatError, both naming the offset).
template <class T>
std::vector<std::uint8_t> WriteSaveRecord(const T& record, std::string_view library = SaveLibrary);
template <class T>
T ReadSaveRecord(std::span<const std::uint8_t> bytes);
