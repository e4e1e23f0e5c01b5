// Table loading from CSV and the per-language lookups.
#include "game/foundation/text/text_tables.h"

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/resources/csv.h"
#include "engine/runtime/engine.h"
#include "game/foundation/language/china_export_setting.h"
#include "game/foundation/language/language.h"

namespace {

// Loads the localised CSV tables and answers key lookups in the current language. textTable asks
// the resource cache for a table, ResourceLoader finds and reads its file, and parseTextTable
// copies the cells into rows. The public getters then give lookup() their columns in language
// order and get back a cell or "###". Load failures are logged and leave an empty table, so
// callers see "###" and never a null table.
const std::string kMissing = "###";

// The column a language reads; nullptr for a language outside the six.
template <class Row>
using Column = std::string Row::*;

// byLanguage is indexed by the numeric value of Language, so each caller must list its columns in
// the enum's order: value 2 reads the third pointer, which is english in every call here. A cell
// that exists but is empty comes back as empty text, not as "###".
template <class Row>
std::string lookup(const TextTable<Row>& table, const std::string& command,
                   const std::array<Column<Row>, 6>& byLanguage, Column<Row> harmony) {
    const Row* row = table.GetItemData(command);
    if (!row) return kMissing;
    int language = static_cast<int>(LanguageManager::language());
    if (language < 0 || language > 5) return kMissing;
    Column<Row> column = byLanguage[language];
    // A null `harmony` means the caller has no such column, and the ordinary one stays. Once
    // swapped there is no way back: an empty harmony cell gives empty text.
    if (language == static_cast<int>(Language::SimplifiedChinese) && harmony && ChinaExportSetting::forChina_)
        column = harmony;
    // A null pointer marks a language the table has no column for. Reading the row through it
    // would be undefined, so this test must come first.
    if (!column) return kMissing;
    return row->*column;
}

}  // namespace

std::string StoryDialogue::GetDataContent(const std::string& command) const {
    using R = StoryDialogueData;
    return lookup<R>(
        *this, command,
        {&R::traditionalchinese, &R::simplifiedchinese, &R::english, &R::japanese, &R::korean, &R::french},
        &R::simplifiedchineseharmony);
}

namespace {
// Shared by the three tables with this row type. The null harmony column makes Simplified Chinese
// read its ordinary text whatever the China export setting says.
std::string sixLanguageLookup(const TextTable<SixLanguageRow>& table, const std::string& command) {
    using R = SixLanguageRow;
    return lookup<R>(
        table, command,
        {&R::traditionalchinese, &R::simplifiedchinese, &R::english, &R::japanese, &R::korean, &R::french},
        nullptr);
}
}  // namespace

std::string DialogueOption::GetDataContent(const std::string& command) const {
    return sixLanguageLookup(*this, command);
}
std::string UI::GetDataContent(const std::string& command) const {
    return sixLanguageLookup(*this, command);
}
std::string VideoText::GetDataContent(const std::string& command) const {
    return sixLanguageLookup(*this, command);
}

std::string NoteAndObjects::GetDataContent_NoteTitle(const std::string& command) const {
    using R = NoteAndObjectsData;
    return lookup<R>(*this, command,
                     {&R::traditionalchinesenotetitle, &R::simplifiedchinesenotetitle, &R::englishnotetitle,
                      &R::japanesenotetitle, &R::koreannotetitle, &R::frenchnotetitle},
                     &R::simplifiedchineseharmonynotetitle);
}

std::string NoteAndObjects::GetDataContent_ObjGet(const std::string& command) const {
    using R = NoteAndObjectsData;
    return lookup<R>(*this, command,
                     {&R::traditionalchineseobjget, &R::simplifiedchineseobjget, &R::englishobjget,
                      &R::japaneseobjget, &R::koreanobjget, &R::frenchobjget},
                     nullptr);
}

std::string NoteAndObjects::GetDataContent_NoteScript(const std::string& command) const {
    using R = NoteAndObjectsData;
    return lookup<R>(
        *this, command,
        {&R::traditionalchinesenotescript, &R::simplifiedchinesenotescript, &R::englishnotescript,
         &R::japanesenotescript, &R::koreannotescript, &R::frenchnotescript},
        nullptr);
}

// Title and text of one entry sit in the same row, and each getter names its own harmony column.
std::string BehindTheStory::GetDataTitle(const std::string& command) const {
    using R = BehindTheStoryData;
    return lookup<R>(*this, command,
                     {&R::traditionalchinesetitle, &R::simplifiedchinesetitle, &R::englishtitle,
                      &R::japanesetitle, &R::koreantitle, &R::frenchtitle},
                     &R::simplifiedchineseharmonytitle);
}

std::string BehindTheStory::GetDataContent(const std::string& command) const {
    using R = BehindTheStoryData;
    return lookup<R>(
        *this, command,
        {&R::traditionalchinese, &R::simplifiedchinese, &R::english, &R::japanese, &R::korean, &R::french},
        &R::simplifiedchineseharmony);
}

// The null entries keep the six positions aligned with the enum. Languages 1, 4 and 5 therefore
// give "###" even for a key that exists.
std::string GoogleSheetExample::GetDataContent(const std::string& command) const {
    using R = GoogleSheetExampleData;
    return lookup<R>(*this, command,
                     {&R::traditionalchinese, nullptr, &R::english, &R::japanese, nullptr, nullptr}, nullptr);
}

// Row::describe drives the mapping: it calls `need` for each column, which pairs the column's
// place in the header with a row member. With a header starting "note,command", `command` is
// paired with 1, so cells[1] of each row goes to row.command.
template <class Table>
std::shared_ptr<Table> parseTextTable(std::string_view csv, const std::string& source) {
    using Row = typename Table::RowType;
    auto table = std::make_shared<Table>();
    std::string error;
    auto parsed = engine::parseCsv(csv, source, error);
    if (!parsed) {
        engine::log::error("Text table could not be read: {0}", error);
        return table;
    }
    // One broken row costs that row only; the others keep their texts.
    for (const auto& bad : parsed->badRows)
        engine::log::error("Text table row left out: {0}:{1}: {2}", source, bad.line, bad.what);
    // Every column of the row type must be in the header; extra columns are allowed (notes for translators).
    std::vector<std::pair<int, std::string Row::*>> columns;
    // A flag, not an early return, so one run logs every missing column.
    bool complete = true;
    auto need = [&](const char* name, std::string Row::*member) {
        int index = parsed->column(name);
        if (index < 0) {
            engine::log::error("Text table could not be read: {0}:1: the header has no column \"{1}\"",
                               source, name);
            complete = false;
        }
        // A missing column is stored with index -1 as well. The return after describe() keeps such
        // a pair from ever indexing a row.
        columns.emplace_back(index, member);
    };
    Row::describe(need);
    if (!complete) return table;
    table->SheetName = source;
    for (const auto& cells : parsed->rows) {
        Row row;
        // There is no bounds check, so this relies on parseCsv giving every row in `rows` a cell
        // for each header column.
        for (auto& [index, member] : columns) row.*member = cells[index];
        table->dataArray.push_back(std::move(row));
    }
    return table;
}

template <class Table>
requires requires {
    Table::kPath;
}
// Both failures return an empty table and not null, which textTable's callers count on when they
// call through the result unchecked.
std::shared_ptr<Table> engine::ResourceLoader<Table>::load(const std::string& path) {
    auto file = engine::Resources::findFile(path, {".csv"});
    if (!file) {
        engine::log::error("Text table not found: {0}", path);
        return std::make_shared<Table>();
    }
    auto text = engine::files::readFile(*file);
    if (!text) {
        engine::log::error("Text table could not be read: {0}", file->string());
        return std::make_shared<Table>();
    }
    return parseTextTable<Table>(*text, file->string());
}

template <class Table>
std::shared_ptr<const Table> textTable() {
    return engine::Engine::current().resources().load<Table>(Table::kPath, engine::Resources::Keep::ForRun);
}

// The templates are defined in this file, so other files can link only against the types
// instantiated here. A new table type needs a line in this list. GoogleSheetExample has no kPath
// and so gets parseTextTable alone.
#define TEXT_TABLE(T)                                                                    \
    template std::shared_ptr<T> parseTextTable<T>(std::string_view, const std::string&); \
    template struct engine::ResourceLoader<T>;                                           \
    template std::shared_ptr<const T> textTable<T>();
TEXT_TABLE(StoryDialogue)
TEXT_TABLE(DialogueOption)
TEXT_TABLE(UI)
TEXT_TABLE(VideoText)
TEXT_TABLE(NoteAndObjects)
TEXT_TABLE(BehindTheStory)
#undef TEXT_TABLE
template std::shared_ptr<GoogleSheetExample> parseTextTable<GoogleSheetExample>(std::string_view,
                                                                                const std::string&);
