// The dialogue demo scene played headless: the opening lines with their portraits, a press on the crate
// that plays them again, and a picture of the box with a Chinese line.
#include <gtest/gtest.h>

#include "engine/dialogue/say_dialog.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/story/game_main.h"
#include "support/folders.h"

TEST(DialogueDemo, TheOpeningPlaysWithPortraitsAndThePressedCratePlaysItAgain) {
    FreshRecords records;
    DataManager::settingData = SettingData{};
    DataManager::settingData.language = static_cast<int>(Language::TranditionalChinese);
    DataManager::SaveData();
    engine::test::Harness h;
    ASSERT_TRUE(h.loadScene("Dialogue Demo"));
    GameMain* hub = GameMain::instance();
    ASSERT_TRUE(hub);
    auto* say = hub->SayDialogObj->getComponent<engine::SayDialog>();
    auto* writer = say->getComponent<engine::Writer>();

    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 1)) << "the opening starts by itself";
    ASSERT_TRUE(h.runUntil([&] { return !writer->isWriting(); }, 3));
    EXPECT_EQ(say->storyText->text(), "這個音樂盒……好像在哪裡見過。");
    ASSERT_TRUE(hub->ImageL->activeSelf());
    EXPECT_EQ(hub->ImageL->getComponent<engine::Image>()->sprite->path(), "Art/Portraits/CH1_Player_Normal");
    h.runFor(2);  // past the fade-in
    h.frame();
    auto* render = engine::RenderSystem::find();
    ASSERT_TRUE(render->screenshot(support::scratchFolder() / "dialogue-box.png"));
    engine::Picture picture = render->capture();
    // The portrait's placeholder colour shows above the box on the left.
    engine::Rgba8 p = picture.at(120, picture.height - 300);
    EXPECT_EQ(p.r, 0xe8);
    EXPECT_EQ(p.g, 0xc9);

    for (int line = 2; line <= 4; ++line) {
        writer->finish();
        h.click();
        EXPECT_EQ(hub->nowD, line % 4) << line;
    }
    EXPECT_FALSE(hub->charting);

    // A press on the crate picks it through the main camera.
    engine::Vec3 crate = engine::Camera::main()->worldToScreenPoint(h.find("Crate")->transform().position());
    engine::InputInjector::mouseMove({crate.x, crate.y});
    h.click();
    EXPECT_TRUE(hub->charting);
    EXPECT_EQ(hub->nowD, 1);
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}
