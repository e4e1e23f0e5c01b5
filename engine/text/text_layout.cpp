// Text layout: greedy line breaking over cached glyph metrics, then alignment; best fit searches the sizes.
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Breaks text into lines, places every glyph and reports whether the result fits its rectangle.
// layoutText settles the font and then tries one size or searches a range, and each try has
// layoutAtSize rebuild the output from nothing. Within a try the glyphs are fetched first, then
// lines are split, measured, truncated and finally aligned, since alignment needs the sizes that
// remain. Positions are pixels from the rectangle's top left corner, with y on the baseline. The
// output points at glyphs cached by the fonts and owns none of them.
constexpr char32_t kNoBreakSpace = 0xA0;

bool isCjk(char32_t c) {
    // Hangul syllables lie outside these ranges, so Korean words break at spaces.
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

bool oneOf(char32_t c, std::u32string_view set) {
    return set.find(c) != std::u32string_view::npos;
}

// Characters that may not begin a line (closing marks, small kana, the long-vowel mark) and ones that may not
// end it (opening marks).
bool isClosing(char32_t c) {
    return oneOf(c,
                 U"，。、．：；！？）」』】〕〉》｝］〗〙〛…‥ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ・"
                 U"～〜,.!?:;)]}”’%％");
}
bool isOpening(char32_t c) {
    return oneOf(c, U"（「『【〔〈《｛［〖〘〚“‘([{");
}

// May a line end between these two characters? Spaces are break points of their own (a line may end after
// one); the non-breaking space never is; CJK text breaks between characters.
bool breakAllowed(char32_t prev, char32_t next) {
    // Refusing a break before a space keeps spaces at the end of the line they follow, where emit
    // drops them.
    if (next == U' ' || next == U'\n') return false;
    if (prev == U' ') return true;
    if (prev == kNoBreakSpace || next == kNoBreakSpace) return false;
    // One CJK neighbour is enough, so a line may end between a Latin letter and an ideograph.
    if (!isCjk(prev) && !isCjk(next)) return false;
    return !isClosing(next) && !isOpening(prev);
}

float horizontalFactor(TextAnchor a) {
    // Anchors count row by row, three to a row: value 5 has column 2, giving 1.0 here, and row 1,
    // giving 0.5 in verticalFactor.
    return static_cast<int>(a) % 3 * 0.5f;
}
float verticalFactor(TextAnchor a) {
    return static_cast<int>(a) / 3 * 0.5f;
}

constexpr float kSlack = 0.01f;

// Lays out at one size; returns whether every line fits the rectangle before truncation.
bool layoutAtSize(std::u32string_view text, const TextSettings& s, const Font& font, int size,
                  TextLayout& out, std::vector<const Glyph*>& glyphs) {
    out.fontSize = size;
    out.glyphs.clear();
    out.lines.clear();
    glyphs.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        glyphs[i] = text[i] == U'\n' ? nullptr : &font.glyph(size, text[i]);

    // Kerning is left out for a line's first glyph, so a character's advance depends on where its
    // line starts.
    auto advance = [&](size_t i, size_t lineStart) {
        float a = static_cast<float>(glyphs[i]->advance);
        if (i > lineStart && glyphs[i - 1]) a += static_cast<float>(font.kerning(*glyphs[i - 1], *glyphs[i]));
        return a;
    };
    auto emit = [&](size_t start, size_t end) {
        while (end > start && text[end - 1] == U' ') --end;  // trailing spaces hang outside the line
        TextLine line;
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        float x = 0;
        // The kerning moves the pen before the glyph is placed, and the glyph's own advance after
        // it. With advances of 10 and a kerning of -1, two glyphs sit at 0 and 9 and the width is
        // 19.
        for (size_t k = start; k < end; ++k) {
            x += advance(k, start) - static_cast<float>(glyphs[k]->advance);
            out.glyphs.push_back({glyphs[k], x, 0});
            x += static_cast<float>(glyphs[k]->advance);
        }
        line.glyphCount = static_cast<int>(end - start);
        line.width = x;
        out.lines.push_back(line);
    };

    const bool wrap = s.horizontalOverflow == HorizontalWrap::Wrap;
    // lastBreak is the index where the next line could begin; when it equals start, the line has
    // no break point yet.
    size_t start = 0, lastBreak = 0;
    float x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\n') {
            emit(start, i);
            start = i + 1;
            lastBreak = start;
            x = 0;
            continue;
        }
        float a = advance(i, start);
        // Requiring i > start leaves at least one character on each line, so a rectangle narrower
        // than a glyph still makes progress. Spaces do not wrap, as they may hang past the edge.
        if (wrap && i > start && c != U' ' && x + a > s.width + kSlack) {
            size_t end = lastBreak > start ? lastBreak : i;  // no break point: cut the word
            emit(start, end);
            start = end;
            lastBreak = start;
            x = 0;
            // Characters carried over are measured again from the new start. With 10 pixels per
            // glyph and a width of 40, "aa bb" overflows at the last b: "aa" is emitted and the
            // carried b makes x 10.
            for (size_t k = start; k < i; ++k) {
                x += advance(k, start);
                if (breakAllowed(text[k], text[k + 1])) lastBreak = k + 1;
            }
            a = advance(i, start);
        }
        x += a;
        if (i + 1 < text.size() && breakAllowed(c, text[i + 1])) lastBreak = i + 1;
    }
    // Runs for empty text too, which therefore gives one line without glyphs and the height of one
    // line.
    emit(start, text.size());

    const Font::LineMetrics metrics = font.lineMetrics(size);
    const float lineHeight = static_cast<float>(metrics.lineSkip) * s.lineSpacing;
    const float glyphHeight = static_cast<float>(metrics.ascent + metrics.descent);
    auto blockHeight = [&](size_t lines) {
        // The last line counts with its glyph height, not the line skip: three lines at 20 and 18
        // make 2 * 20 + 18 = 58.
        return lines ? static_cast<float>(lines - 1) * lineHeight + glyphHeight : 0;
    };

    float widest = 0;
    for (auto& l : out.lines) widest = std::max(widest, l.width);
    // Taken before truncation, so that best fit sees lines that would be cut off.
    const bool fits = widest <= s.width + kSlack && blockHeight(out.lines.size()) <= s.height + kSlack;

    if (s.verticalOverflow == VerticalWrap::Truncate) {
        size_t keep = out.lines.size();
        while (keep > 1 && blockHeight(keep) > s.height + kSlack) --keep;
        if (keep < out.lines.size()) {
            out.glyphs.resize(out.lines[keep].firstGlyph);
            out.lines.resize(keep);
        }
    }

    out.width = 0;
    for (auto& l : out.lines) out.width = std::max(out.width, l.width);
    out.height = blockHeight(out.lines.size());
    // Rounding keeps glyphs on whole pixels. Text taller than the rectangle gives a negative top,
    // so centred text sticks out on both sides.
    const float top = std::round((s.height - out.height) * verticalFactor(s.alignment));
    for (size_t k = 0; k < out.lines.size(); ++k) {
        const TextLine& line = out.lines[k];
        const float left = std::round((s.width - line.width) * horizontalFactor(s.alignment));
        const float baseline =
            top + static_cast<float>(metrics.ascent) + std::round(static_cast<float>(k) * lineHeight);
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            out.glyphs[g].x += left;
            out.glyphs[g].y = baseline;
        }
    }
    out.fits = fits;
    return fits;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        // The leading bits tell how many bytes follow; -1 marks a byte that cannot start a
        // character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        bool ok = extra >= 0 && i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + k]);
            ok = (n >> 6) == 2;
            // Each following byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            // Only one byte is skipped, so decoding picks up again at the next one: E4 followed by
            // "A" and more text gives U+FFFD and then "A".
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

void layoutText(std::u32string_view text, const TextSettings& settings, TextLayout& out) {
    // Scratch space kept per thread, so repeated layouts reuse its memory.
    thread_local std::vector<const Glyph*> glyphs;
    FontRef font = settings.font ? settings.font : Font::defaultFont();
    if (!font) {
        out = TextLayout();
        out.fontSize = settings.fontSize;
        out.fits = false;
        return;
    }
    if (!settings.bestFit) {
        layoutAtSize(text, settings, *font, std::max(1, settings.fontSize), out, glyphs);
        return;
    }
    // The largest size that fits; sizes only grow the text, so halving the range finds it.
    int lo = std::max(1, settings.minSize), hi = std::max(lo, settings.maxSize);
    if (layoutAtSize(text, settings, *font, hi, out, glyphs)) return;
    // If no size fits, the smallest is used and out.fits stays false.
    int best = lo;
    // With sizes 10 to 20 and 13 the largest that fits, 20 fails first, then 14 fails and 11, 12
    // and 13 fit.
    for (int a = lo, b = hi - 1; a <= b;) {
        int mid = (a + b) / 2;
        if (layoutAtSize(text, settings, *font, mid, out, glyphs)) {
            best = mid;
            a = mid + 1;
        } else {
            b = mid - 1;
        }
    }
    // The last size tried need not be the best one, and out holds only the last try.
    if (out.fontSize != best) layoutAtSize(text, settings, *font, best, out, glyphs);
}

TextLayout layoutText(std::string_view utf8, const TextSettings& settings) {
    TextLayout out;
    layoutText(decodeUtf8(utf8), settings, out);
    return out;
}

}  // namespace engine
