// The interface text: rebuild listeners (which may set the text again), and a layout that follows its
// rectangle and the canvas's scale.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

class TextComponentTest : public UiFixture {
  protected:
    void SetUp() override {
        root = canvas("Canvas");
        text = element("Label", root, {0, 0, 300, 100})->addComponent<Text>();
    }
    GameObject* root = nullptr;
    Text* text = nullptr;
};

}  // namespace

TEST_F(TextComponentTest, ListenersHearEachChangeAndMaySetTheTextAgain) {
    int calls = 0;
    // what a language component does: keep lines from breaking at spaces
    const int id = text->addRebuildListener([&] {
        ++calls;
        std::string s = text->text();
        for (size_t p; (p = s.find(' ')) != std::string::npos;) s.replace(p, 1, "\u00A0");
        text->setText(s);
    });
    text->setText("a b c");
    EXPECT_EQ(text->text(), "a\u00A0b\u00A0c");
    EXPECT_EQ(calls, 2) << "once for the change, once for its own change";
    text->setText("a\u00A0b\u00A0c");
    EXPECT_EQ(calls, 2) << "the same text is no change";
    text->gameObject().setActive(false);
    text->gameObject().setActive(true);
    EXPECT_EQ(calls, 3) << "enabling rebuilds";
    text->removeRebuildListener(id);
    text->setText("x y");
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(text->text(), "x y");
}

TEST_F(TextComponentTest, TheLayoutFollowsTheRectangleAndTheCanvasScale) {
    text->setText("織布的老人說今晚別出門，河上的霧會把路藏起來。");
    text->font = Font::get("NotoSansCJK-TC");
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 60;
    const int wide = text->fontSizeUsed();
    text->rectTransform().sizeDelta = {150, 100};
    const int narrow = text->fontSizeUsed();
    EXPECT_LT(narrow, wide);
    // twice the scale: the same size in canvas units, laid out in pixels twice as large
    root->addComponent<CanvasScaler>()->scaleFactor = 2;
    EXPECT_NEAR(text->fontSizeUsed(), narrow, 1);
    EXPECT_NEAR(text->layout().lines[0].width, 2 * 150, 2 * narrow) << "laid out in screen pixels";
}

TEST_F(TextComponentTest, ATextWithoutAFontUsesTheDefault) {
    text->setText("Hello 你好");
    ASSERT_EQ(text->layout().glyphs.size(), 8u);
    for (const PlacedGlyph& g : text->layout().glyphs) EXPECT_FALSE(g.glyph->missing);
}
