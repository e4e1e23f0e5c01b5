// Picture tests of text: the six languages wrapped in their boxes (the French one with non-breaking spaces,
// the Korean one in "Arial.ttf" with its Hangul from the fallback), and best fit in boxes of three sizes.
// Regenerate the goldens with TESSALOOM_UPDATE_GOLDEN=1 and look at them before committing.
#include <gtest/gtest.h>

#include "support/picture.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

struct Sample {
    const char* font;
    const char* text;
};

// The order decides the place in the picture: the index of a sample gives its row and column. The
// best fit test uses the first sample, so changing that one alters both golden pictures.
const Sample kSamples[] = {
    {"NotoSansCJK-TC", "老織工把最後一根線穿過梭子，低聲說：「燈熄以前，我們得把這塊布織完。」"},
    {"NotoSansCJK-SC", "老织工把最后一根线穿过梭子，低声说：“灯熄以前，我们得把这块布织完。”"},
    {"Font/Baskervald-Std/BaskervaldADFStd",
     "The old weaver threaded the last strand and whispered: we must finish the cloth before the lamp goes "
     "out."},
    {"NotoSansCJK-JP",
     "年老いた織り手は最後の糸を杼に通し、「灯が消える前に、この布を織り上げなければ」とささやいた。"},
    {"Arial.ttf", "늙은 직공은 마지막 실을 북에 꿰며 속삭였다. 등불이 꺼지기 전에 이 천을 다 짜야 해."},
    {"Font/Baskervald-Std/BaskervaldADFStd",
     "Le vieux tisserand passa le dernier fil et murmura\u00A0: «\u00A0il faut finir la toile avant que la "
     "lampe "
     "ne s’éteigne\u00A0»."},
};

class TextPicture : public UiFixture {
  protected:
    // A faint box with a text covering it.
    Text* textBox(GameObject* canvas, Rect r, const char* font, const char* text) {
        // The text becomes a child of the box and starts at its corner with the same width and
        // height, so it wraps at the edges of the visible box.
        GameObject* box = &image("box", canvas, r, Color{1, 1, 1, 0.15f})->gameObject();
        Text* t = element("text", box, {0, 0, r.width, r.height})->addComponent<Text>();
        t->font = Font::get(font);
        t->color = Color{0.08f, 0.05f, 0.02f};
        t->setText(text);
        // The caller still sets size, spacing and alignment on the returned text, and has to do so
        // before reading its layout.
        return t;
    }
};

}  // namespace

TEST_F(TextPicture, SixLanguagesWrapInTheirBoxes) {
    SoftwarePicture picture(640, 480, Color{0.93f, 0.89f, 0.8f});
    GameObject* root = canvas("Canvas");
    for (int i = 0; i < 6; ++i) {
        // Two columns and three rows: the remainder picks the column and the quotient the row.
        // Sample 3 has 3 % 2 = 1 and 3 / 2 = 1, so it is placed at x 330, y 170.
        const Rect r{10.0f + (i % 2) * 320, 330.0f - (i / 2) * 160, 300, 140};
        Text* t = textBox(root, r, kSamples[i].font, kSamples[i].text);
        t->fontSize = 20;
        t->lineSpacing = 1.1f;
        // The right column is aligned right and the left column left, so one picture covers both.
        t->alignment = i % 2 ? TextAnchor::UpperRight : TextAnchor::UpperLeft;
        EXPECT_GT(t->layout().lines.size(), 1u) << "wraps: " << kSamples[i].text;
        // A missing glyph is reported here with its text, which a difference in the picture alone
        // would not tell.
        for (const PlacedGlyph& g : t->layout().glyphs) EXPECT_FALSE(g.glyph->missing) << kSamples[i].text;
    }
    canvases->paintOverlay(picture.renderer(), picture.width(), picture.height());
    EXPECT_TRUE(picture.matchesGolden("text_six_languages"));
}

TEST_F(TextPicture, BestFitShrinksTheTextToItsBox) {
    SoftwarePicture picture(480, 200, Color{0.15f, 0.15f, 0.2f});
    GameObject* root = canvas("Canvas");
    // One narrow and tall box, one wide and low, one small, all given the same text, so any
    // difference in size comes from the box.
    const Rect boxes[] = {{10, 10, 140, 180}, {160, 110, 310, 80}, {160, 10, 150, 90}};
    int sizes[3];
    for (int i = 0; i < 3; ++i) {
        Text* t = textBox(root, boxes[i], "NotoSansCJK-TC", kSamples[0].text);
        t->color = Color{0.95f, 0.92f, 0.85f};
        // With best fit on, the size is searched between the two limits, and the result is read
        // from fontSizeUsed() and not from fontSize.
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 8;
        t->resizeTextMaxSize = 40;
        t->alignment = TextAnchor::MiddleCenter;
        sizes[i] = t->fontSizeUsed();
        EXPECT_TRUE(t->layout().fits) << i;
        EXPECT_GE(sizes[i], 8);
        EXPECT_LE(sizes[i], 40);
    }
    // Only neighbours are compared; the first and the last box may end up with the same size.
    // Equal neighbours would suggest that the search ignores the box or stops at a limit.
    EXPECT_NE(sizes[0], sizes[1]);
    EXPECT_NE(sizes[1], sizes[2]);
    canvases->paintOverlay(picture.renderer(), picture.width(), picture.height());
    EXPECT_TRUE(picture.matchesGolden("text_best_fit"));
}
