// The four proofreading scenes played headless: the forced language, the walk over each table with its keys
// shown, the broken story cell reported in the proofreaders' words, and the interface list's rows.
#include <gtest/gtest.h>

#include "engine/dialogue/say_dialog.h"
#include "engine/input/input.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/foundation/language/language.h"
#include "game/foundation/popup/obj_get_dia.h"
#include "game/foundation/proofreading/proofreading.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/text/text_tables.h"

namespace {
// This has to match the logged text to the character, with the space and line break at its end.
// The key in it names the broken row.
const char* kBrokenReport = "該指令內文出錯 : Proofreading_BadSide \n";

// Every scene forces traditional Chinese over a player who chose English.
class Proofreading : public ::testing::Test {
  protected:
    void SetUp() override {
        DataManager::settingData = SettingData{};
        // The player's language differs from the one the scenes force, so finding traditional
        // Chinese after the load shows that the scene changed it. The harness is already built
        // here, but no scene is loaded yet.
        DataManager::settingData.language = static_cast<int>(Language::English);
    }
    void TearDown() override { DataManager::settingData = SettingData{}; }

    std::string shownKey() {
        // The label tells which row the proofreader is on, not whether it is playing, so the tests
        // pair it with the charting state.
        return h.find("Proofreading Canvas/Command Name")->getComponent<engine::Text>()->text();
    }

    engine::test::Harness h;
};

TEST_F(Proofreading, StoryDialoguePlaysEachCellByClicksAndReportsTheBrokenOne) {
    ASSERT_TRUE(h.loadScene("Proofreading Story Dialogue"));
    EXPECT_EQ(LanguageManager::language(), Language::TranditionalChinese);
    GameMain* hub = GameMain::instance();
    auto* input = hub->SayDialogObj->getComponent<engine::DialogInput>();
    // 0.9 s falls just short of the one-second wait, and the 0.3 s allowed next reaches just past
    // it.
    h.runFor(0.9);
    EXPECT_FALSE(hub->charting) << "the first row waits a second";
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 0.3));
    EXPECT_EQ(shownKey(), "Dialogue Demo-1");
    EXPECT_EQ(hub->FlowchartText.front(), "這個音樂盒……好像在哪裡見過。");

    // The rows after the broken one play on by themselves once it is reported.
    int presses = 0;
    // The loop ends when the cell is finished or the next key appears; the limit of ten keeps a
    // stuck dialogue from looping forever. Each round completes the line being typed before asking
    // for the next, so one press moves on exactly one line.
    while (hub->charting && shownKey() == "Dialogue Demo-1" && presses < 10) {
        hub->SayDialogObj->getComponent<engine::Writer>()->finish();
        input->nextLine();
        h.runFor(0.5);
        ++presses;
    }
    EXPECT_EQ(presses, 3) << "one press per line";
    ASSERT_TRUE(h.runUntil([&] { return h.log().contains(engine::LogLevel::Error, kBrokenReport); }, 1));
    EXPECT_TRUE(h.log().contains("the side \"a\""));
    EXPECT_FALSE(hub->charting && shownKey() == "Proofreading_BadSide")
        << "the broken cell is reported, not mended and played";
    EXPECT_FALSE(h.log().contains("cannot be shown as given"));
    // The broken cell is reported once, and the rows around it add no errors of their own.
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 1);
}

TEST_F(Proofreading, StoryDialogueReadsOnByItselfOnceCancelIsPressed) {
    ASSERT_TRUE(h.loadScene("Proofreading Story Dialogue"));
    auto* proofreader = h.find("Proofreader")->getComponent<StoryScriptTest_StoryDialogue>();
    // Pressed during the first second, before a row has started, so the whole table is read
    // without a click.
    engine::InputInjector::tapKey(engine::KeyCode::Escape);
    h.frames(3);
    EXPECT_TRUE(proofreader->autoReading);
    // The first cell now runs at its own pace with no presses, hence the much longer limit than in
    // the test with clicks.
    ASSERT_TRUE(h.runUntil([&] { return h.log().contains(engine::LogLevel::Error, kBrokenReport); }, 30));
    EXPECT_FALSE(GameMain::instance()->charting && shownKey() == "Proofreading_BadSide");
}

TEST_F(Proofreading, DialogueOptionAsksEachQuestionAndWaitsForTheAnswer) {
    ASSERT_TRUE(h.loadScene("Proofreading Dialogue Option"));
    EXPECT_EQ(LanguageManager::language(), Language::TranditionalChinese);
    GameMain* hub = GameMain::instance();
    // Progress is read from the flowchart's own variable here, not from the hub's charting flag
    // that the story dialogue tests use.
    auto charting = [&] { return hub->flowchartTest->getBooleanVariable("Charting"); };
    ASSERT_TRUE(h.runUntil(charting, 1.5));
    EXPECT_EQ(shownKey(), "Dialogue Demo-Question");
    h.runFor(3);
    EXPECT_TRUE(charting()) << "nobody answered yet";
    // The click goes straight to the button without the pointer. The first option is the one that
    // leaves SystemBool true.
    h.findAny("Option1")->getComponent<engine::Button>()->click();
    ASSERT_TRUE(h.runUntil([&] { return !charting(); }, 3));
    EXPECT_TRUE(hub->flowchartTest->getBooleanVariable("SystemBool"));
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}

TEST_F(Proofreading, NoteAndObjectsShowsTheNextEntryOnSubmitSteppingOverOneIgnoredRow) {
    ASSERT_TRUE(h.loadScene("Proofreading Note and Objects"));
    EXPECT_EQ(LanguageManager::language(), Language::TranditionalChinese);
    auto* proofreader = h.find("Proofreader")->getComponent<StoryScriptTest_NoteAndObjects>();
    // The cases below index up to row 4, so the table needs at least five rows.
    const auto& rows = textTable<NoteAndObjects>()->dataArray;
    auto submit = [&] {
        engine::InputInjector::tapKey(engine::KeyCode::Return);
        h.frames(3);
    };
    struct Case {
        int from;
        std::vector<std::string> ignored;
        int shownRow;  // -1: nothing shown
        int next;
    };
    const int last = static_cast<int>(rows.size()) - 1;
    // From 1 with row 1 ignored, Submit steps to row 2, shows it and leaves the index at 3. With
    // the last row ignored there is nothing to step to, so the index ends at last + 1 and the
    // label stays as it was.
    const Case cases[] = {
        {0, {}, 0, 1},
        {1, {rows[1].command}, 2, 3},
        {3, {rows[3].command, rows[4].command}, 4, 5},  // only the first of two ignored rows is skipped
        {last, {rows[last].command}, -1, last + 1},
    };
    for (const Case& c : cases) {
        // The index and the ignored keys are set afresh, so no case depends on where the one
        // before it stopped.
        proofreader->currentCommandIndex = c.from;
        proofreader->ignoredCommands = c.ignored;
        std::string before = shownKey();
        submit();
        EXPECT_EQ(proofreader->currentCommandIndex, c.next) << c.from;
        // Handled before the row checks, because -1 must not be used as an index into the table.
        if (c.shownRow < 0) {
            EXPECT_EQ(shownKey(), before) << c.from;
            continue;
        }
        EXPECT_EQ(shownKey(), rows[c.shownRow].command) << c.from;
        // The popup must have received the same key as the label shows.
        EXPECT_EQ(ObjGetDia::instance()->ObjDiaLV, rows[c.shownRow].command) << c.from;
    }
    // This goes on from the index the final case left at last + 1, so that case has to stay at the
    // end of the table.
    submit();
    EXPECT_EQ(proofreader->currentCommandIndex, last + 1) << "past the last row Submit does nothing";
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}

TEST_F(Proofreading, UiListsEveryInterfaceTextAsTheTemplateRowAndCopies) {
    ASSERT_TRUE(h.loadScene("Proofreading UI"));
    h.frame();
    auto* list = h.find("Proofreader")->getComponent<StoryScriptTest_UI>();
    const auto& rows = textTable<UI>()->dataArray;
    // An ASSERT, because the loop below indexes both lists by the same number.
    ASSERT_EQ(list->UIContent.size(), rows.size());
    engine::GameObject* content = list->scrollViewContent.get();
    // The template is itself the first row and is not kept as a hidden extra, which is why the
    // child count equals the row count.
    EXPECT_EQ(list->UIContent[0].get(), &content->transform().child(0)->gameObject());
    EXPECT_EQ(content->transform().childCount(), static_cast<int>(rows.size()));
    // The content grows by 80 units for each row so that scrolling reaches the last one; ten rows
    // would make it 800 high.
    EXPECT_FLOAT_EQ(engine::RectTransform::of(*content).sizeDelta.y, 80.0f * rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Transform& row = list->UIContent[i]->transform();
        ASSERT_EQ(row.parent(), &content->transform()) << i;
        // Rows run downwards from the top, so y is negative: row 0 sits at 0 and row 2 at -160.
        EXPECT_FLOAT_EQ(engine::RectTransform::of(row.gameObject()).anchoredPosition.y, -80.0f * i) << i;
        // The order of a row's children matters: the first holds the key and the second the
        // traditional Chinese text.
        EXPECT_EQ(row.child(0)->gameObject().getComponent<engine::Text>()->text(), rows[i].command) << i;
        EXPECT_EQ(row.child(1)->gameObject().getComponent<engine::Text>()->text(), rows[i].traditionalchinese)
            << i;
    }
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}
}  // namespace
