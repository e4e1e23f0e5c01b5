// The localised text tables: rows keyed by `command` with one text column per language, loaded from the CSV
// files under "Story Script/". A missing key gives "###".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/resources.h"

// Maps CSV columns to row members and gives each text table a type with lookups by key. A row's
// describe() passes column names and member pointers to a visitor, which parseTextTable uses to
// check the header and fill the rows. They land in TextTable::dataArray, where GetItemData finds
// one by `command` and the table's getters pick the text for the language. Types with a kPath are
// loaded through ResourceLoader and reached with textTable. A new column needs both a member and a
// describe() line, or the member stays empty.
struct StoryDialogueData {
    std::string command, traditionalchinese, simplifiedchinese, simplifiedchineseharmony, english, japanese,
        korean, french;
    // The visitor is taken by reference, so it must be a named object, as `need` is in
    // parseTextTable. It may keep state between the calls.
    template <class V>
    static void describe(V& v) {
        // The string is the name looked up in the CSV header. Each is resolved to its own index,
        // so the order of these lines need not follow the file.
        v("command", &StoryDialogueData::command);
        v("traditionalchinese", &StoryDialogueData::traditionalchinese);
        v("simplifiedchinese", &StoryDialogueData::simplifiedchinese);
        v("simplifiedchineseharmony", &StoryDialogueData::simplifiedchineseharmony);
        v("english", &StoryDialogueData::english);
        v("japanese", &StoryDialogueData::japanese);
        v("korean", &StoryDialogueData::korean);
        v("french", &StoryDialogueData::french);
    }
};

// The row of the question, interface and subtitle tables.
struct SixLanguageRow {
    // There is no harmony column here, unlike in StoryDialogueData. One present in such a file
    // counts as an extra column and is ignored.
    std::string command, traditionalchinese, simplifiedchinese, english, japanese, korean, french;
    template <class V>
    static void describe(V& v) {
        v("command", &SixLanguageRow::command);
        v("traditionalchinese", &SixLanguageRow::traditionalchinese);
        v("simplifiedchinese", &SixLanguageRow::simplifiedchinese);
        v("english", &SixLanguageRow::english);
        v("japanese", &SixLanguageRow::japanese);
        v("korean", &SixLanguageRow::korean);
        v("french", &SixLanguageRow::french);
    }
};
using DialogueOptionData = SixLanguageRow;
using UIData = SixLanguageRow;
using VideoTextData = SixLanguageRow;

// Each language variant has three texts: title, obtained-object text and script. With `command`
// that makes 1 + 7 * 3 = 22 columns, and a header lacking one of them leaves the whole table
// empty.
struct NoteAndObjectsData {
    std::string command;
    std::string traditionalchinesenotetitle, traditionalchineseobjget, traditionalchinesenotescript;
    std::string simplifiedchinesenotetitle, simplifiedchineseobjget, simplifiedchinesenotescript;
    std::string simplifiedchineseharmonynotetitle, simplifiedchineseharmonyobjget,
        simplifiedchineseharmonynotescript;
    std::string englishnotetitle, englishobjget, englishnotescript;
    std::string japanesenotetitle, japaneseobjget, japanesenotescript;
    std::string koreannotetitle, koreanobjget, koreannotescript;
    std::string frenchnotetitle, frenchobjget, frenchnotescript;
    template <class V>
    static void describe(V& v) {
        using R = NoteAndObjectsData;
        v("command", &R::command);
        v("traditionalchinesenotetitle", &R::traditionalchinesenotetitle);
        v("traditionalchineseobjget", &R::traditionalchineseobjget);
        v("traditionalchinesenotescript", &R::traditionalchinesenotescript);
        v("simplifiedchinesenotetitle", &R::simplifiedchinesenotetitle);
        v("simplifiedchineseobjget", &R::simplifiedchineseobjget);
        v("simplifiedchinesenotescript", &R::simplifiedchinesenotescript);
        v("simplifiedchineseharmonynotetitle", &R::simplifiedchineseharmonynotetitle);
        v("simplifiedchineseharmonyobjget", &R::simplifiedchineseharmonyobjget);
        v("simplifiedchineseharmonynotescript", &R::simplifiedchineseharmonynotescript);
        v("englishnotetitle", &R::englishnotetitle);
        v("englishobjget", &R::englishobjget);
        v("englishnotescript", &R::englishnotescript);
        v("japanesenotetitle", &R::japanesenotetitle);
        v("japaneseobjget", &R::japaneseobjget);
        v("japanesenotescript", &R::japanesenotescript);
        v("koreannotetitle", &R::koreannotetitle);
        v("koreanobjget", &R::koreanobjget);
        v("koreannotescript", &R::koreannotescript);
        v("frenchnotetitle", &R::frenchnotetitle);
        v("frenchobjget", &R::frenchobjget);
        v("frenchnotescript", &R::frenchnotescript);
    }
};

// The plain language name is the entry's text and the `title` suffix its heading. The header needs
// 1 + 7 * 2 = 15 columns.
struct BehindTheStoryData {
    std::string command;
    std::string traditionalchinesetitle, traditionalchinese;
    std::string simplifiedchinesetitle, simplifiedchinese;
    std::string simplifiedchineseharmonytitle, simplifiedchineseharmony;
    std::string englishtitle, english;
    std::string japanesetitle, japanese;
    std::string koreantitle, korean;
    std::string frenchtitle, french;
    template <class V>
    static void describe(V& v) {
        using R = BehindTheStoryData;
        v("command", &R::command);
        v("traditionalchinesetitle", &R::traditionalchinesetitle);
        v("traditionalchinese", &R::traditionalchinese);
        v("simplifiedchinesetitle", &R::simplifiedchinesetitle);
        v("simplifiedchinese", &R::simplifiedchinese);
        v("simplifiedchineseharmonytitle", &R::simplifiedchineseharmonytitle);
        v("simplifiedchineseharmony", &R::simplifiedchineseharmony);
        v("englishtitle", &R::englishtitle);
        v("english", &R::english);
        v("japanesetitle", &R::japanesetitle);
        v("japanese", &R::japanese);
        v("koreantitle", &R::koreantitle);
        v("korean", &R::korean);
        v("frenchtitle", &R::frenchtitle);
        v("french", &R::french);
    }
};

// Only three languages have a column, so the getter passes null for the other three.
struct GoogleSheetExampleData {
    std::string command, traditionalchinese, english, japanese;
    template <class V>
    static void describe(V& v) {
        v("command", &GoogleSheetExampleData::command);
        v("traditionalchinese", &GoogleSheetExampleData::traditionalchinese);
        v("english", &GoogleSheetExampleData::english);
        v("japanese", &GoogleSheetExampleData::japanese);
    }
};

// What every table holds: the sheet's names and its rows, in file order.
template <class Row>
struct TextTable {
    using RowType = Row;
    // Set by parseTextTable to its `source`, which is the file's path for loaded tables. It stays
    // empty when the header was not usable.
    std::string SheetName;
    std::string WorksheetName;
    // GetItemData returns pointers into this vector, so adding or removing rows can leave them
    // dangling. Tables from textTable are const, which keeps their rows in place.
    std::vector<Row> dataArray;

    // The first row with the key (exact, case-sensitive), or nullptr.
    const Row* GetItemData(const std::string& command) const {
        // A scan from the top, so the cost grows with the table. With the keys A, B, A, the second
        // A is never returned.
        for (const Row& r : dataArray)
            if (r.command == command) return &r;
        return nullptr;
    }
};

// The getter returns the cell as stored, with the "(x)" markers and portrait tags still in it.
// GameMain does the splitting.
class StoryDialogue : public TextTable<StoryDialogueData> {
  public:
    // Written without ".csv", since the loader gives findFile the extension. Having a kPath is
    // also what makes ResourceLoader accept the type.
    static constexpr const char* kPath = "Story Script/Story Dialogue";
    std::string GetDataContent(const std::string& command) const;
};

// A type of its own although UI and VideoText have the same row, because textTable picks the file
// by the type's kPath.
class DialogueOption : public TextTable<DialogueOptionData> {
  public:
    static constexpr const char* kPath = "Story Script/Dialogue Option";
    std::string GetDataContent(const std::string& command) const;
};

// Inside a class with a member called UI, this type must be written ::UI, as GoogleSheetData_UI
// does.
class UI : public TextTable<UIData> {
  public:
    static constexpr const char* kPath = "Story Script/UI";
    std::string GetDataContent(const std::string& command) const;
};

class VideoText : public TextTable<VideoTextData> {
  public:
    static constexpr const char* kPath = "Story Script/Video Text";
    std::string GetDataContent(const std::string& command) const;
};

// A row holds three texts, so there is no plain GetDataContent. Each getter searches for the key
// anew.
class NoteAndObjects : public TextTable<NoteAndObjectsData> {
  public:
    static constexpr const char* kPath = "Story Script/Note and Objects";
    std::string GetDataContent_NoteTitle(const std::string& command) const;
    std::string GetDataContent_ObjGet(const std::string& command) const;
    std::string GetDataContent_NoteScript(const std::string& command) const;
};

class BehindTheStory : public TextTable<BehindTheStoryData> {
  public:
    static constexpr const char* kPath = "Story Script/Behind The Story";
    std::string GetDataTitle(const std::string& command) const;
    std::string GetDataContent(const std::string& command) const;
};

// Without a kPath, textTable cannot load it. It comes from a scene's table field, whose reader
// calls parseTextTable directly.
class GoogleSheetExample : public TextTable<GoogleSheetExampleData> {
  public:
    std::string GetDataContent(const std::string& command) const;
};

// Reads a table from CSV text. A malformed row is logged with the file and line and left out, so only its
// key answers "###"; a file without a usable header (or a column of the row type) gives an empty table.
template <class Table>
std::shared_ptr<Table> parseTextTable(std::string_view csv, const std::string& source);

// Tables load by their resource path, once per run, through the engine's resource cache.
template <class Table>
requires requires {
    Table::kPath;
}
// Chosen for any type with a static kPath. The definition of load() is in the .cpp, so a type must
// also be instantiated there to link.
struct engine::ResourceLoader<Table> {
    static std::shared_ptr<Table> load(const std::string& path);
};

// The table of a type from the running engine's cache: textTable<StoryDialogue>()->GetDataContent(key).
// Never null: a table that cannot be read is empty.
template <class Table>
std::shared_ptr<const Table> textTable();
