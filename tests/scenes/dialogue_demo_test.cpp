// The dialogue demo scene played headless: the opening lines with their portraits, a press on the music box
// that plays them again, and the drawn portrait above the box.
#include <gtest/gtest.h>

#include "engine/dialogue/say_dialog.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/story/game_main.h"

TEST(DialogueDemo, TheOpeningPlaysWithPortraitsAndThePressedMusicBoxPlaysItAgain) {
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
    engine::Picture picture = engine::RenderSystem::find()->capture();
    // The child's drawn portrait shows above the box on the left: its round plate beside the face.
    const engine::Rect r = engine::RectTransform::of(*hub->ImageL).screenRect();
    const engine::Rgba8 plate =
        picture.at(static_cast<int>(r.x + r.width * 30 / 240),
                   picture.height - static_cast<int>(r.y + r.height * (240 - 124) / 240));
    EXPECT_EQ(plate, (engine::Rgba8{0xe6, 0xdc, 0xfa, 255}));
    EXPECT_TRUE(hub->ImageL->getComponent<engine::Image>()->sprite->isVector());

    for (int line = 2; line <= 4; ++line) {
        writer->finish();
        h.click();
        EXPECT_EQ(hub->nowD, line % 4) << line;
    }
    EXPECT_FALSE(hub->charting);

    // A press on the middle of the drawn music box picks it through the main camera.
    engine::WorldRect drawn;
    ASSERT_TRUE(h.find("Music Box")->getComponent<engine::SpriteRenderer>()->worldBounds(drawn));
    const engine::Vec2 middle = (drawn.min + drawn.max) * 0.5f;
    engine::Vec3 box = engine::Camera::main()->worldToScreenPoint({middle.x, middle.y, 0});
    engine::InputInjector::mouseMove({box.x, box.y});
    h.click();
    EXPECT_TRUE(hub->charting);
    EXPECT_EQ(hub->nowD, 1);
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}
