// The cutscene subtitles: cells parsed into lines and times (good and malformed), the timing of the lines in
// physics steps, and the fonts per language.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/text/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/video/movie_dia.h"

namespace {

// Members are built in the order they are declared, so the records exist before the harness starts
// and outlive it when the test ends.
struct MovieDiaTest : ::testing::Test {
    FreshRecords records;
    engine::test::Harness h;
    engine::Text* text = nullptr;
    MovieDia* dia = nullptr;

    MovieDiaTest() {
        // The language is chosen before the scene and the component exist, because Init reads the
        // cell of the current language and a test below compares its English text.
        DataManager::settingData.language = static_cast<int>(Language::English);
        EXPECT_TRUE(h.loadScene("Placeholder"));
        auto* canvas = h.engine().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto* o = h.engine().createObject("Subtitle", &canvas->transform());
        text = o->addComponent<engine::Text>();
        dia = o->addComponent<MovieDia>();
        dia->videoName = "Test Key";
    }
};

// One row of the parsing table. Lines and times run in parallel, one time per accepted line, while
// segments also counts the pieces that were rejected.
struct Cell {
    const char* name;
    std::string cell;
    std::vector<std::string> lines;
    std::vector<float> times;
    size_t segments;
    bool logged;  // some segment does not follow the format
};

}  // namespace

TEST_F(MovieDiaTest, CellsAreCutIntoLinesAndTimes) {
    // A cell is cut at each (x), and the last four characters of a piece are its time.
    // "(x)Hello2.00(x)World3.50" gives Hello for 2 s and World for 3.5 s. In "(x)Hi2.00(x)abc" the
    // tail is too short to hold a time, so one line survives out of two segments.
    const Cell cells[] = {
        {"two lines", "(x)Hello2.00(x)World3.50", {"Hello", "World"}, {2, 3.5f}, 2, false},
        {"CJK text", "(x)電視亮了起來。1.50", {"電視亮了起來。"}, {1.5f}, 1, false},
        {"an empty line", "(x)2.00(x)Next0.25", {"", "Next"}, {2, 0.25f}, 2, false},
        {"a missing key", "###", {}, {}, 1, true},
        {"an empty cell", "", {}, {}, 1, true},
        {"no time", "(x)Hello there", {}, {}, 1, true},
        {"a short tail segment", "(x)Hi2.00(x)abc", {"Hi"}, {2}, 2, true},
        {"a bad time first", "(x)A1.0x(x)B0.50", {"B"}, {0.5f}, 2, true},
        {"text before the first (x)", "Lead(x)Text1.00", {"Text"}, {1}, 2, true},
        {"a decimal comma", "(x)Ciao1,50", {}, {}, 1, true},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name);
        // A new capture for each row keeps an error logged by an earlier row from counting for
        // this one.
        engine::LogCapture log;
        // One component serves the whole table, and the vectors are compared whole, so lines left
        // from the previous row would fail the next one.
        dia->ResetParameters();
        dia->Filter(c.cell);
        EXPECT_EQ(dia->videoText, c.lines);
        EXPECT_EQ(dia->timeFloat, c.times);
        EXPECT_EQ(dia->videoTextFst.size(), c.segments);
        EXPECT_TRUE(dia->timeOn) << "the clip may play, with or without subtitles";
        EXPECT_EQ(text->text(), c.lines.empty() ? "" : c.lines[0]);
        EXPECT_EQ(log.contains(engine::LogLevel::Error, "\"Test Key\""), c.logged);
        // ResetParameters does not clear the shown text, as the reset test below relies on.
        // Without this, a malformed cell that expects an empty text could be met by the previous
        // row's line.
        text->setText("");
    }
}

TEST_F(MovieDiaTest, InitShowsTheFirstLineOfTheCurrentLanguagesCell) {
    dia->videoName = "Cutscene_Placeholder_2";
    dia->Init();
    EXPECT_EQ(text->text(), "...Is anyone there?");
    EXPECT_EQ(dia->timeFloat, std::vector<float>{1.8f});

    engine::LogCapture log;
    dia->ResetParameters();
    // An unknown name must not hold up the cutscene: the text stays empty, yet both start
    // conditions report true, and the name appears in the error.
    dia->videoName = "No Such Subtitle";
    dia->Init();
    EXPECT_EQ(text->text(), "");
    EXPECT_TRUE(dia->StartShowingText());
    // The first call returns a condition that can be polled, and the second pair of parentheses
    // evaluates it.
    EXPECT_TRUE(dia->WaitUntil_ShowingText()());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "No Such Subtitle"));
}

TEST_F(MovieDiaTest, LinesFollowEachOtherByTheirTimesInPhysicsSteps) {
    dia->Filter("(x)One2.00(x)Two3.00(x)Three1.50");
    // Runs frames up to the given moment and returns the text shown there. Time only moves
    // forward, so the moments must be passed in rising order; the small margin absorbs rounding in
    // the summed frame times.
    auto shownAt = [&](double seconds) {
        while (h.time().time < seconds - 1e-9) h.frame();
        return text->text();
    };
    EXPECT_EQ(text->text(), "One");
    // The lines end at 2.00, 2 + 3 = 5.00 and 5 + 1.5 = 6.50 seconds. Each change is sampled
    // shortly before and shortly after, which leaves room for a few steps of delay.
    EXPECT_EQ(shownAt(1.96), "One");
    EXPECT_EQ(shownAt(2.06), "Two");
    EXPECT_EQ(shownAt(4.96), "Two");
    EXPECT_EQ(shownAt(5.06), "Three");

    // Paused, the subtitles hold.
    h.time().timeScale = 0;
    h.frames(100);
    EXPECT_EQ(text->text(), "Three");
    // NowD is the zero-based index of the line on show, so it is 2 for Three and 3, the number of
    // lines, once the last one has ended.
    EXPECT_EQ(dia->NowD, 2);
    h.time().timeScale = 1;

    EXPECT_EQ(shownAt(6.40), "Three");
    EXPECT_EQ(shownAt(6.62), "");
    EXPECT_EQ(dia->NowD, 3);
    EXPECT_TRUE(dia->timeOn);
    h.frames(50);
    EXPECT_EQ(text->text(), "") << "the text stays empty after the last line";
}

TEST_F(MovieDiaTest, ResetStopsTheSubtitlesUntilTheNextCell) {
    // Both lines last a tenth of a second, so the thirty frames below would run through them if
    // the reset had not stopped the clock.
    dia->Filter("(x)One0.10(x)Two0.10");
    dia->ResetParameters();
    EXPECT_FALSE(dia->WaitUntil_ShowingText()());
    h.frames(30);
    EXPECT_EQ(text->text(), "One") << "nothing advances while timeOn is off";
    EXPECT_EQ(dia->NowD, 0);
}

TEST_F(MovieDiaTest, EachLanguageHasItsFontAndSize) {
    struct Case {
        Language language;
        const char* font;  // nullptr: the font is left as it was
        int size;
    };
    const Case cases[] = {
        {Language::English, "Font/Baskervald-Std/BaskervaldADFStd", 80},
        {Language::French, "Font/Baskervald-Std/BaskervaldADFStd", 80},
        {Language::Korean, "Arial.ttf", 90},
        {Language::TranditionalChinese, nullptr, 90},
        {Language::SimplifiedChinese, nullptr, 90},
        {Language::Japanese, nullptr, 90},
    };
    // This font stands for "unchanged". It differs from the fonts the table names, so a row with
    // nullptr can tell whether LanguageSelect touched it.
    const engine::FontRef before = engine::Font::get("NotoSansCJK-TC");
    ASSERT_TRUE(before);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        text->font = before;
        // Size 10 is none of the expected sizes, so a size that was never set cannot pass.
        text->fontSize = 10;
        dia->LanguageSelect(c.language);
        EXPECT_EQ(text->font, c.font ? engine::Font::get(c.font) : before);
        EXPECT_EQ(text->fontSize, c.size);
    }
}
