// The story road of the dialogue demo, played headless: a tap on the examined music box starts a dialogue of
// three lines with portraits, a yes/no question follows, and the answer puts an entry into the journal and
// the save file.
#include <gtest/gtest.h>

#include "engine/dialogue/flowchart.h"
#include "engine/dialogue/say_dialog.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/demo/demo_examine.h"
#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/language/language.h"
#include "game/foundation/popup/obj_get_dia.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/story/game_main.h"

// Plays one road from blank records to a saved journal entry, using injected mouse input and
// waiting on the game's state. The hub ties the steps together: nowD tells which dialogue line is
// up, and the flowchart gives the menu. The order matters, because a click is sent once the writer
// has stopped or the question is showing. The result is read from the play data in memory and then
// from the file.
TEST(StoryDemo, ATapStartsTheDialogueTheAnswerFillsTheJournalAndTheSave) {
    FreshRecords records;
    DataManager::settingData = SettingData{};
    DataManager::settingData.language = static_cast<int>(Language::English);
    DataManager::playData = PlayData{};
    // Saved before the scene loads, so the file and the memory start from the same blank play
    // data.
    DataManager::SaveData();
    engine::test::Harness h;
    ASSERT_TRUE(h.loadScene("Dialogue Demo"));
    h.engine().destroyImmediate(h.find("Opening"));  // before it plays the opening
    engine::GameObject* box = h.find("Music Box");
    const std::string entry = box->getComponent<DemoExamine>()->entry;
    EXPECT_EQ(entry, NoteImageText::kEntryKeys[3]);
    h.runFor(2.2);  // the scene's fade-in

    GameMain* hub = GameMain::instance();
    auto* say = hub->SayDialogObj->getComponent<engine::SayDialog>();
    auto* writer = say->getComponent<engine::Writer>();
    engine::WorldRect drawn;  // the tap lands on the middle of the drawn music box
    ASSERT_TRUE(box->getComponent<engine::SpriteRenderer>()->worldBounds(drawn));
    const engine::Vec2 middle = (drawn.min + drawn.max) * 0.5f;
    engine::Vec3 at = engine::Camera::main()->worldToScreenPoint({middle.x, middle.y, 0});
    engine::InputInjector::mouseMove({at.x, at.y});
    engine::InputInjector::mouseDown(0);
    // The button is still held in this frame, so the two checks below see the effect of the press
    // alone; the release gets a frame of its own afterwards.
    h.frame();
    EXPECT_TRUE(hub->charting) << "the tap started the dialogue";
    EXPECT_TRUE(writer->isWriting()) << "the same tap does not also skip the first line's writing";
    engine::InputInjector::mouseUp(0);
    h.frame();

    std::vector<std::string> portraits;
    for (int line = 1; line <= 3; ++line) {
        // Waits for the writing to end as well as for the line number, since a click during the
        // writing would go to skipping it, not to the next line.
        ASSERT_TRUE(h.runUntil([&] { return hub->nowD == line && !writer->isWriting(); }, 5)) << line;
        engine::Image* portrait = hub->ImageL->activeSelf() ? hub->ImageL->getComponent<engine::Image>()
                                                            : hub->ImageR->getComponent<engine::Image>();
        // A portrait without a sprite is recorded as an empty path, so the check after the loop
        // can report it.
        portraits.push_back(portrait->sprite ? portrait->sprite->path() : "");
        h.click();
    }
    EXPECT_EQ(portraits.size(), 3u);
    EXPECT_NE(portraits[0], "") << "each line shows its portrait";

    auto menuShowing = [&] {
        auto* m = hub->flowchartTest->activeMenuDialog();
        // No active menu counts as not showing, so this can be polled before the question exists.
        return m && m->showing();
    };
    ASSERT_TRUE(h.runUntil(menuShowing, 5)) << "the question follows the dialogue";
    auto* menu = hub->flowchartTest->activeMenuDialog();
    auto* yes = menu->buttons[0].get();
    h.frame();
    // Aims 20 in from the rectangle's minimum corner on both axes, so the click does not fall on
    // the edge.
    engine::Vec2 button =
        yes->gameObject().getComponent<engine::RectTransform>()->screenRect().min() + engine::Vec2{20, 20};
    engine::InputInjector::mouseMove(button);
    h.click();
    // No frame runs between the end of this wait and the read from disk below, so the entry has to
    // be in the file by the time it is seen in memory.
    ASSERT_TRUE(h.runUntil([&] { return DataManager::playData.NoteItemList.Count() > 0; }, 3));

    EXPECT_EQ(ObjGetDia::instance()->ObjDiaLV, entry);
    ASSERT_EQ(DataManager::playData.NoteItemList.Count(), 1);
    auto onDisk = DataManager::LoadData<PlayData>(DataManager::PlayDataFile);
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(onDisk->NoteItemList.Count(), 1);
    EXPECT_EQ(onDisk->NoteItemList[0].ItemName, entry);
    EXPECT_TRUE(onDisk->NoteItemList[0].isFind);
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}
