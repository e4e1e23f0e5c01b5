// The table holders and the world-text components.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/text/world_text.h"
#include "game/foundation/localised/get_execel_dialogue_text_mesh.h"
#include "game/foundation/localised/language_components.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/text/table_holders.h"

// The table is fetched twice and both results compared, so a second load that built another table
// would show up as a different value. The error count is read last: a table that loaded with
// complaints fails here even though it is not null.
TEST(TableHolders, TheInterfaceTableIsLoadedOnFirstRead) {
    engine::test::Harness h;
    auto ui = GoogleSheetData_UI::Current()->UI();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui, GoogleSheetData_UI::Current()->UI());
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}

TEST(TableHolders, WorldTextTakesTheDialogueTextWhenEnabled) {
    engine::test::Harness h;
    h.engine().createObject("Hub")->addComponent<GameMain>();
    auto* o = h.engine().createObject("Sign");
    // The object stays inactive while its components are added, so the key is in place before
    // activation makes the dialogue component act on it.
    o->setActive(false);
    auto* mesh = o->addComponent<engine::WorldText>();
    mesh->text = "before";
    o->addComponent<GetExecelDialogue_TextMesh>()->excelCommandName = "no such key";
    o->setActive(true);
    // "###" is what the text tables return for a key they do not hold. Seeing it in place of
    // "before" shows that the lookup ran and that its result was written to the mesh.
    EXPECT_EQ(mesh->text, "###");
}

TEST(TableHolders, WorldTextFormatsAlwaysApplyTheirValues) {
    // Declared before the harness and therefore destroyed after it.
    FreshRecords records;
    engine::test::Harness h;
    DataManager::settingData.language = static_cast<int>(Language::Korean);
    auto* o = h.engine().createObject("Sign");
    o->setActive(false);
    auto* mesh = o->addComponent<engine::WorldText>();
    mesh->fontSize = 40;
    mesh->lineSpacing = 2;
    auto* format = o->addComponent<CrossPlatformMultilingualTextFormat_TextMesh>();
    format->standalone.korean.font = engine::Font::get("Arial.ttf");
    format->standalone.korean.fontSize = 0;
    o->setActive(true);
    EXPECT_EQ(mesh->font, engine::Font::get("Arial.ttf"));
    EXPECT_EQ(mesh->fontSize, 0) << "the world-text variant applies even a 0";
    // The format's line spacing is never set in this test, yet the 2 on the mesh still gives way
    // to 0.
    EXPECT_FLOAT_EQ(mesh->lineSpacing, 0);
}
