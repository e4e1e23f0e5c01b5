// The main menu and its labels: a per-language label of the menu registers with it and restores its authored
// text, font and sizes when the language goes back to the one the scene was authored in.
#include <gtest/gtest.h>

#include "game/foundation/localised/label_fixture.h"
#include "game/frontend/menu_button.h"

TEST_F(LanguageComponentsTest, LabelInTheMenuRegistersAndRestoresItsAuthoredText) {
    h.engine().createObject("Menu")->addComponent<MenuButton>();
    use(Language::Korean);
    auto [text, lang] = label<TextLanguage>("原文");
    lang->koreanText = "한국어";
    lang->adjustKoreanTextFormat = true;
    h.frame();
    EXPECT_EQ(MenuButton::script()->totalTextLanguge.size(), 1u);
    EXPECT_EQ(text->text(), "한국어");
    EXPECT_EQ(text->font, engine::Font::get("Arial.ttf"));
    EXPECT_EQ(text->fontSize, 14);
    EXPECT_FLOAT_EQ(text->lineSpacing, 1.15f);

    use(Language::TranditionalChinese);
    lang->TextSwitch();
    EXPECT_EQ(text->text(), "原文");
    EXPECT_EQ(text->font, engine::Font::get("NotoSansCJK-TC"));
    EXPECT_EQ(text->fontSize, 30);
    EXPECT_EQ(text->resizeTextMaxSize, 32);
}
