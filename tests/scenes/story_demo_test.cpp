// A story scene built from the templates, played headless: a tap on an examined object starts a dialogue of
// three lines with portraits, a yes/no question follows, and the answer puts an entry into the journal and
// the save file.
#include <gtest/gtest.h>

#include "engine/dialogue/flowchart.h"
#include "engine/dialogue/say_dialog.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/language/language.h"
#include "game/foundation/popup/obj_get_dia.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/story/prefab_dialog.h"

namespace {

// What an examined object's script does: on a press, the dialogue, then the question; a yes collects the
// object into the journal and shows the popup.
struct Examine : engine::Component {
    std::string entry;
    bool done = false;
    void onMouseDown() override { startRoutine(Run()); }
    engine::Routine Run() {
        GameMain* hub = GameMain::instance();
        hub->ObjDialogSet("Dialogue Demo-1");
        while (!hub->charting) co_await engine::nextPhysicsStep();
        while (hub->charting) co_await engine::nextPhysicsStep();
        hub->systemDialogSet("Dialogue Demo-Question");
        while (hub->charting) co_await engine::nextPhysicsStep();
        if (hub->flowchartTest->getBooleanVariable("SystemBool")) {
            ObjGetDia::instance()->toDo(entry);
            NoteImageText::instance()->GetObject(entry);
        }
        done = true;
    }
    static void reflect(engine::TypeBuilder<Examine>&) {}
};

}  // namespace

ENGINE_REGISTER_COMPONENT(Examine)

TEST(StoryDemo, ATapStartsTheDialogueTheAnswerFillsTheJournalAndTheSave) {
    DataManager::settingData = SettingData{};
    DataManager::settingData.language = static_cast<int>(Language::English);
    DataManager::playData = PlayData{};
    DataManager::SaveData();
    engine::test::Harness h;
    ASSERT_TRUE(h.loadScene("Dialogue Demo"));
    ASSERT_TRUE(h.engine().instantiate("Journal"));
    ASSERT_TRUE(h.engine().instantiate("Object Popup"));
    h.engine().destroyImmediate(h.find("Opening"));  // before it plays the opening
    engine::GameObject* crate = h.find("Crate");
    h.engine().destroy(crate->getComponent<PrefabDialog>());
    auto* examine = crate->addComponent<Examine>();
    examine->entry = NoteImageText::kEntryKeys[3];
    h.runFor(2.2);  // the scene's fade-in

    GameMain* hub = GameMain::instance();
    auto* say = hub->SayDialogObj->getComponent<engine::SayDialog>();
    auto* writer = say->getComponent<engine::Writer>();
    engine::Vec3 at = engine::Camera::main()->worldToScreenPoint(crate->transform().position());
    engine::InputInjector::mouseMove({at.x, at.y});
    engine::InputInjector::mouseDown(0);
    h.frame();
    EXPECT_TRUE(hub->charting) << "the tap started the dialogue";
    EXPECT_TRUE(writer->isWriting()) << "the same tap does not also skip the first line's writing";
    engine::InputInjector::mouseUp(0);
    h.frame();

    std::vector<std::string> portraits;
    for (int line = 1; line <= 3; ++line) {
        ASSERT_TRUE(h.runUntil([&] { return hub->nowD == line && !writer->isWriting(); }, 5)) << line;
        engine::Image* portrait = hub->ImageL->activeSelf() ? hub->ImageL->getComponent<engine::Image>()
                                                            : hub->ImageR->getComponent<engine::Image>();
        portraits.push_back(portrait->sprite ? portrait->sprite->path() : "");
        h.click();
    }
    EXPECT_EQ(portraits.size(), 3u);
    EXPECT_NE(portraits[0], "") << "each line shows its portrait";

    auto menuShowing = [&] {
        auto* m = hub->flowchartTest->activeMenuDialog();
        return m && m->showing();
    };
    ASSERT_TRUE(h.runUntil(menuShowing, 5)) << "the question follows the dialogue";
    auto* menu = hub->flowchartTest->activeMenuDialog();
    auto* yes = menu->buttons[0].get();
    h.frame();
    engine::Vec2 button =
        yes->gameObject().getComponent<engine::RectTransform>()->screenRect().min() + engine::Vec2{20, 20};
    engine::InputInjector::mouseMove(button);
    h.click();
    ASSERT_TRUE(h.runUntil([&] { return examine->done; }, 3));

    EXPECT_EQ(ObjGetDia::instance()->ObjDiaLV, examine->entry);
    ASSERT_EQ(DataManager::playData.NoteItemList.Count(), 1);
    auto onDisk = DataManager::LoadData<PlayData>(DataManager::PlayDataFile);
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(onDisk->NoteItemList.Count(), 1);
    EXPECT_EQ(onDisk->NoteItemList[0].ItemName, examine->entry);
    EXPECT_TRUE(onDisk->NoteItemList[0].isFind);
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
    DataManager::playData = PlayData{};
    DataManager::settingData = SettingData{};
}
