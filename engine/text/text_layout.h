// Laying out a text in a rectangle: line breaking (at spaces for Latin and Korean, between any two CJK
// characters except before closing or after opening punctuation, never at a non-breaking space, always at
// "\n"), line spacing, alignment, vertical truncation and best fit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/text/font.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
ENGINE_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };
ENGINE_ENUM_NAMES(HorizontalWrap, "Wrap", "Overflow")
ENGINE_ENUM_NAMES(VerticalWrap, "Truncate", "Overflow")

struct TextSettings {
    FontRef font;  // nullptr: the default font
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;
    // Best fit: the largest size from maxSize down to minSize at which the text fits the rectangle.
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    float width = 0, height = 0;  // the rectangle, pixels
};

// A glyph placed in the rectangle: the pen position of its baseline, from the rectangle's top left, y down.
struct PlacedGlyph {
    const Glyph* glyph;
    float x, y;
};

struct TextLine {
    int firstGlyph = 0, glyphCount = 0;
    float width = 0;
};

struct TextLayout {
    int fontSize = 0;  // the size used (best fit's choice)
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0, height = 0;  // of the laid-out block (widest line, lines' height)
    bool fits = true;             // the whole text fits the rectangle at fontSize
};

// Decodes UTF-8 (a malformed byte becomes U+FFFD).
std::u32string decodeUtf8(std::string_view text);

// Lays out a text; `out` is reused so that laying out every frame does not allocate.
void layoutText(std::u32string_view text, const TextSettings& settings, TextLayout& out);
TextLayout layoutText(std::string_view utf8, const TextSettings& settings);

}  // namespace engine
