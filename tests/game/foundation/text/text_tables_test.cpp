// The text tables: the column each language reads, the China edition's harmony columns, missing keys,
// duplicate keys, and tables that cannot be read.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "game/foundation/language/china_export_setting.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/text/text_tables.h"

namespace {

// The stored language and the China flag are static, so they outlive a test. The destructor puts
// back the flag and leaves a language outside the range 0 to 5, so that the next test cannot pass
// by inheriting this one's choice.
struct TextTableTest : ::testing::Test {
    ~TextTableTest() override {
        ChinaExportSetting::forChina_ = false;
        DataManager::settingData.language = -999;
    }
    // Both values are written on every call. Leaving out the second argument therefore switches
    // the China edition off again, as use(3) does after use(1, true).
    void use(int language, bool china = false) {
        DataManager::settingData.language = language;
        ChinaExportSetting::forChina_ = china;
    }
};

// The "door" cells differ in every column, so reading the wrong column cannot go unnoticed. A
// second "door" row tests duplicates, and the "empty" row has a key but seven blank cells, which
// sets it apart from a key that is absent.
const char* kStory =
    "command,traditionalchinese,simplifiedchinese,simplifiedchineseharmony,english,japanese,korean,french\n"
    "door,門TC,门SC,门H,Door,ドア,문,Porte\n"
    "door,second,second,second,second,second,second,second\n"
    "empty,,,,,,,\n";

}  // namespace

TEST_F(TextTableTest, EachLanguageReadsItsColumn) {
    auto table = parseTextTable<StoryDialogue>(kStory, "story.csv");
    const std::pair<int, const char*> cases[] = {{0, "門TC"}, {1, "门SC"}, {2, "Door"},
                                                 {3, "ドア"}, {4, "문"},   {5, "Porte"}};
    for (auto [language, expected] : cases) {
        use(language);
        EXPECT_EQ(table->GetDataContent("door"), expected) << language;
    }
    // Language 1 moves from the simplified column to the harmony column once the China flag is
    // set. English has no harmony column and reads the same in both editions.
    use(1, true);
    EXPECT_EQ(table->GetDataContent("door"), "门H");
    use(2, true);
    EXPECT_EQ(table->GetDataContent("door"), "Door");
}

TEST_F(TextTableTest, MissingKeysUnknownLanguagesAndEmptyCells) {
    auto table = parseTextTable<StoryDialogue>(kStory, "story.csv");
    use(2);
    EXPECT_EQ(table->GetDataContent("Door"), "###") << "keys are case-sensitive";
    // A blank cell comes back as an empty string and not as "###", so a caller can tell a text
    // left blank from a key that does not exist.
    EXPECT_EQ(table->GetDataContent("empty"), "");
    // A stored language outside the six reads as the device's language (here French).
    auto device = LanguageManager::deviceLocale;
    // The locale hook is static and the fixture does not restore it, so the test has to put the
    // old one back itself. The checks in between are EXPECTs, which carry on after a failure, so
    // the restoring line is still reached.
    LanguageManager::deviceLocale = [] { return std::string("fr"); };
    use(7);
    EXPECT_EQ(table->GetDataContent("door"), "Porte");
    EXPECT_EQ(table->GetDataContent("nothing"), "###");
    LanguageManager::deviceLocale = device;
    EXPECT_EQ(table->GetItemData("door")->english, "Door") << "the first of two rows wins";
    // GetItemData answers a missing key with null where GetDataContent answers "###", so its
    // result needs a check before use.
    EXPECT_EQ(table->GetItemData("nothing"), nullptr);
}

// Seven languages times three kinds of text make 21 columns. Each cell spells out its own column,
// for example "simplifiedchineseharmony/notetitle" under "simplifiedchineseharmonynotetitle", so a
// failed check shows which column was read instead.
TEST_F(TextTableTest, JournalTableUsesHarmonyOnlyForTitles) {
    std::string header = "command";
    std::string row = "pencil";
    for (const char* l : {"traditionalchinese", "simplifiedchinese", "simplifiedchineseharmony", "english",
                          "japanese", "korean", "french"})
        for (const char* k : {"notetitle", "objget", "notescript"}) {
            header += std::string(",") + l + k;
            row += std::string(",") + l + "/" + k;
        }
    auto table = parseTextTable<NoteAndObjects>(header + "\n" + row + "\n", "notes.csv");
    use(1, true);
    EXPECT_EQ(table->GetDataContent_NoteTitle("pencil"), "simplifiedchineseharmony/notetitle");
    // With the same key and the China flag still on, the other two kinds of text stay with the
    // plain simplified columns.
    EXPECT_EQ(table->GetDataContent_ObjGet("pencil"), "simplifiedchinese/objget");
    EXPECT_EQ(table->GetDataContent_NoteScript("pencil"), "simplifiedchinese/notescript");
    use(3);
    EXPECT_EQ(table->GetDataContent_NoteScript("pencil"), "japanese/notescript");
}

TEST_F(TextTableTest, BackStoriesAndTheExampleTable) {
    auto stories = parseTextTable<BehindTheStory>(
        "command,traditionalchinesetitle,traditionalchinese,simplifiedchinesetitle,simplifiedchinese,"
        "simplifiedchineseharmonytitle,simplifiedchineseharmony,englishtitle,english,japanesetitle,japanese,"
        "koreantitle,korean,frenchtitle,french\n"
        "hero,tT,tX,sT,sX,hT,hX,eT,eX,jT,jX,kT,kX,fT,fX\n",
        "stories.csv");
    // Back stories take both the title and the text from the harmony columns, unlike the journal
    // table, where only the title does.
    use(1, true);
    EXPECT_EQ(stories->GetDataTitle("hero"), "hT");
    EXPECT_EQ(stories->GetDataContent("hero"), "hX");
    use(4);
    EXPECT_EQ(stories->GetDataTitle("hero"), "kT");

    auto example =
        parseTextTable<GoogleSheetExample>("command,traditionalchinese,english,japanese\nk,t,e,j\n", "x.csv");
    // This table has no Korean column, so language 4 gives "###" although the key "k" exists.
    // Japanese, which has one, still reads normally.
    use(4);
    EXPECT_EQ(example->GetDataContent("k"), "###");
    use(3);
    EXPECT_EQ(example->GetDataContent("k"), "j");
}

TEST_F(TextTableTest, BadFilesGiveEmptyTablesAndNameTheFileAndLine) {
    engine::LogCapture log;
    auto missingColumn = parseTextTable<UI>("command,traditionalchinese,english\nYes,是,Yes\n", "ui.csv");
    EXPECT_TRUE(missingColumn->dataArray.empty());
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "ui.csv:1: the header has no column \"simplifiedchinese\""));
    auto brokenQuote = parseTextTable<UI>(
        "command,traditionalchinese,simplifiedchinese,english,japanese,korean,french\nYes,\"是,是,Yes,a,b,"
        "c\n",
        "ui.csv");
    EXPECT_TRUE(brokenQuote->dataArray.empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "ui.csv:2: a quoted cell is never closed"));
    use(2);
    // Lookups on an empty table behave as for any missing key, so callers need no special case
    // after a failed load.
    EXPECT_EQ(brokenQuote->GetDataContent("Yes"), "###");
}

// A translator's slip in one row (here a stray quote) must not blank the whole table.
TEST_F(TextTableTest, AMalformedRowCostsThatRowOnly) {
    engine::LogCapture log;
    auto table = parseTextTable<UI>(
        "command,traditionalchinese,simplifiedchinese,english,japanese,korean,french\n"
        "是,是,是,Yes,はい,예,Oui\n"
        "Back,返回,返回,Ba\"ck,戻る,뒤로,Retour\n"
        "否,否,否,No,いいえ,아니요,Non\n",
        "ui.csv");
    use(2);
    EXPECT_EQ(table->GetDataContent("是"), "Yes");
    EXPECT_EQ(table->GetDataContent("否"), "No");
    EXPECT_EQ(table->GetDataContent("Back"), "###");
    // Exactly one error is expected: the rows around the bad one must not add complaints of their
    // own.
    ASSERT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "Text table row left out: ui.csv:3: a quote inside an unquoted cell"));
}

TEST_F(TextTableTest, EveryGameTableLoadsFromItsResource) {
    engine::test::Harness h;
    // The results of these calls are dropped on purpose: each call loads its table, and a bad
    // resource shows up in the error count below.
    textTable<StoryDialogue>();
    textTable<DialogueOption>();
    textTable<UI>();
    textTable<VideoText>();
    textTable<NoteAndObjects>();
    textTable<BehindTheStory>();
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
    // Tables are compared by identity, so one read again with the same content would still fail
    // the two checks that follow.
    const auto ui = textTable<UI>().get();
    EXPECT_EQ(textTable<UI>().get(), ui) << "loaded once and cached";
    h.engine().resources().unloadUnused();  // as every scene's fade does
    EXPECT_EQ(textTable<UI>().get(), ui) << "kept for the run, not read again for the next scene";
}
