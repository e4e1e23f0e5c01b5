// Text layout: where lines break (spaces, CJK, closing punctuation, the non-breaking space, "\n"), alignment,
// line spacing, truncation and best fit.
#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "engine/text/text_layout.h"

using namespace engine;

namespace {

constexpr int kSize = 20;

std::string encode(char32_t c) {
    std::string s;
    engine::appendUtf8(s, c);
    return s;
}

std::vector<std::string> lines(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextLine& line : layout.lines) {
        std::string s;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
            s += encode(layout.glyphs[g].glyph->codepoint);
        out.push_back(s);
    }
    return out;
}

// Width of a text on one line, in pixels.
float widthOf(const FontRef& font, const char* text) {
    TextSettings s;
    s.font = font;
    s.fontSize = kSize;
    s.horizontalOverflow = HorizontalWrap::Overflow;
    s.verticalOverflow = VerticalWrap::Overflow;
    return layoutText(text, s).width;
}

struct WrapCase {
    const char* font;
    const char* text;
    const char* widthOfText;  // the rectangle is as wide as this text (plus a pixel)
    std::vector<std::string> expected;
};

}  // namespace

TEST(TextLayout, LinesBreakWhereTheLanguageAllows) {
    const WrapCase cases[] = {
        // CJK breaks between any two characters
        {"NotoSansCJK-TC", "一二三四五六", "一二三四", {"一二三四", "五六"}},
        // ... but a closing mark never starts a line: the character before it goes along
        {"NotoSansCJK-TC", "一二三四。五", "一二三四", {"一二三", "四。五"}},
        {"NotoSansCJK-TC", "一二三「四五", "一二三「", {"一二三", "「四五"}},
        // small kana stay with the kana before them
        {"NotoSansCJK-JP", "あいうきっと", "あいうき", {"あいう", "きっと"}},
        // Korean breaks at spaces only, not between syllables
        {"NotoSansCJK-KR", "가나다 라마바", "가나다 라", {"가나다", "라마바"}},
        // Latin at spaces; the space at the break disappears
        {"Arial.ttf", "alpha beta gamma", "alpha beta", {"alpha beta", "gamma"}},
        // the non-breaking space holds its words together
        {"Arial.ttf", "alpha beta go", "alpha beta", {"alpha beta", "go"}},
        {"Arial.ttf", "alpha beta\u00A0go", "alpha beta", {"alpha", "beta\u00A0go"}},
        {"NotoSansCJK-JP", "あい ok", "あい o", {"あい", "ok"}},
        {"NotoSansCJK-JP", "あい\u00A0ok", "あい o", {"あ", "い\u00A0ok"}},
        // "\n" always breaks
        {"Arial.ttf", "one\ntwo", "one two three", {"one", "two"}},
        {"Arial.ttf", "one\n\ntwo", "one two three", {"one", "", "two"}},
        // a word longer than the line is cut
        {"Arial.ttf", "abcdefgh", "abcd", {"abcd", "efgh"}},
        // Latin next to CJK may break between them
        {"NotoSansCJK-SC", "一二三OK四五", "一二三O", {"一二三", "OK四五"}},
    };
    for (const WrapCase& c : cases) {
        FontRef font = Font::get(c.font);
        ASSERT_TRUE(font) << c.font;
        TextSettings s;
        s.font = font;
        s.fontSize = kSize;
        s.width = widthOf(font, c.widthOfText) + 1;
        s.height = 1000;
        EXPECT_EQ(lines(layoutText(c.text, s)), c.expected) << c.text;
    }
}

TEST(TextLayout, AlignmentPlacesLinesInTheRectangle) {
    FontRef font = Font::get("NotoSansCJK-TC");
    const Font::LineMetrics m = font->lineMetrics(kSize);
    const float w = widthOf(font, "一二");
    struct Case {
        TextAnchor anchor;
        float x, top;  // first glyph's pen x, the block's top
    };
    const float W = 200, H = 100, blockH = static_cast<float>(m.ascent + m.descent);
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::UpperCenter, std::round((W - w) / 2), 0},
        {TextAnchor::UpperRight, W - w, 0},
        {TextAnchor::MiddleLeft, 0, std::round((H - blockH) / 2)},
        {TextAnchor::MiddleCenter, std::round((W - w) / 2), std::round((H - blockH) / 2)},
        {TextAnchor::LowerRight, W - w, H - blockH},
    };
    for (const Case& c : cases) {
        TextSettings s;
        s.font = font;
        s.fontSize = kSize;
        s.width = W;
        s.height = H;
        s.alignment = c.anchor;
        TextLayout l = layoutText("一二", s);
        ASSERT_EQ(l.glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(l.glyphs[0].x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(l.glyphs[0].y, c.top + static_cast<float>(m.ascent)) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayout, LineSpacingScalesTheDistanceBetweenBaselines) {
    FontRef font = Font::get("Arial.ttf");
    const int skip = font->lineMetrics(kSize).lineSkip;
    for (float spacing : {1.0f, 1.5f, 0.8f}) {
        TextSettings s;
        s.font = font;
        s.fontSize = kSize;
        s.lineSpacing = spacing;
        s.width = 500;
        s.height = 500;
        TextLayout l = layoutText("a\nb\nc", s);
        ASSERT_EQ(l.glyphs.size(), 3u);
        EXPECT_FLOAT_EQ(l.glyphs[1].y - l.glyphs[0].y, std::round(skip * spacing)) << spacing;
        EXPECT_FLOAT_EQ(l.glyphs[2].y - l.glyphs[0].y, std::round(2 * skip * spacing)) << spacing;
    }
}

TEST(TextLayout, TruncationDropsTheLinesThatDoNotFit) {
    FontRef font = Font::get("Arial.ttf");
    const Font::LineMetrics m = font->lineMetrics(kSize);
    TextSettings s;
    s.font = font;
    s.fontSize = kSize;
    s.width = 500;
    s.height = static_cast<float>(m.lineSkip + m.ascent + m.descent);  // two lines
    EXPECT_EQ(lines(layoutText("a\nb\nc", s)), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(layoutText("a\nb\nc", s).fits);
    s.verticalOverflow = VerticalWrap::Overflow;
    EXPECT_EQ(lines(layoutText("a\nb\nc", s)), (std::vector<std::string>{"a", "b", "c"}));
    s.height = 1;  // too small for any line: the first still shows
    s.verticalOverflow = VerticalWrap::Truncate;
    EXPECT_EQ(lines(layoutText("a\nb", s)), (std::vector<std::string>{"a"}));
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatFits) {
    FontRef font = Font::get("NotoSansCJK-TC");
    const char* text = "織布的老人說今晚別出門，河上的霧會把路藏起來。";
    TextSettings s;
    s.font = font;
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    s.width = 300;
    s.height = 120;
    TextLayout fit = layoutText(text, s);
    EXPECT_TRUE(fit.fits);
    EXPECT_GT(fit.fontSize, 8);
    EXPECT_LT(fit.fontSize, 60);
    TextSettings bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = fit.fontSize + 1;
    EXPECT_FALSE(layoutText(text, bigger).fits) << "size " << fit.fontSize + 1 << " fits too";

    s.width = 5000;  // everything fits: the maximum
    EXPECT_EQ(layoutText(text, s).fontSize, 60);
    s.width = 20;  // nothing fits: the minimum
    s.height = 10;
    EXPECT_EQ(layoutText(text, s).fontSize, 8);
}

TEST(TextLayout, MalformedUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(decodeUtf8("a\xff"
                         "b\xe4\xb8"),
              (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(decodeUtf8("\xe7\xb9\x94\xf0\x9f\x99\x82"), (std::u32string{U'織', 0x1F642}));
    TextSettings s;
    s.font = Font::get("Arial.ttf");
    s.width = 100;
    s.height = 100;
    EXPECT_EQ(layoutText("a\xff", s).glyphs.size(), 2u);
}
