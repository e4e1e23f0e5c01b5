// World text: laid out at the size it shows on screen, so glyphs stay sharp at any zoom.
#include "engine/text/world_text.h"

#include <cmath>

#include "engine/text/text_painter.h"

namespace engine {

// Lays out a string at its on-screen pixel size and paints it around an anchor point. draw hands
// the object's pixel position to drawAt, which works out the size, gets the block from layout and
// offsets it by the anchor. layout holds a single result, so asking for two sizes in turn lays the
// text out each time.
const TextLayout& WorldText::layout(int pixelSize) {
    // Anchor and colour stay out of the key because they are applied only when drawing.
    Key key{text, font, pixelSize, lineSpacing, alignment};
    if (laidOut_ && key == key_) return layout_;
    key_ = key;
    laidOut_ = true;
    TextSettings s;
    s.font = font;
    s.fontSize = pixelSize;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment == TextAlignment::Left     ? TextAnchor::UpperLeft
                  : alignment == TextAlignment::Center ? TextAnchor::UpperCenter
                                                       : TextAnchor::UpperRight;
    s.horizontalOverflow = HorizontalWrap::Overflow;
    s.verticalOverflow = VerticalWrap::Overflow;
    layoutText(decodeUtf8(text), s, layout_);
    // lined up in a zero-width box; move the block's left edge to 0
    const float shift = layout_.width * static_cast<float>(static_cast<int>(alignment)) * 0.5f;
    // Alignment counts 0, 1, 2, so the shift is none, half or all of the width: a centred block 80
    // wide moves right by 40.
    for (PlacedGlyph& g : layout_.glyphs) g.x += std::round(shift);
    return layout_;
}

void WorldText::drawAt(SDL_Renderer* renderer, Vec2 anchorPixel, float pixelsPerUnit) {
    const float scale = std::abs(transform().lossyScale().y);
    // Font size 13, character size 1, scale 1 and 100 pixels per unit give 13 * 0.1 * 100 = 130
    // pixels.
    const int size = static_cast<int>(
        std::lround(static_cast<float>(fontSize) * characterSize * 0.1f * scale * pixelsPerUnit));
    if (size < 1 || text.empty()) return;
    const TextLayout& l = layout(size);
    // Column and row of the anchor become fractions of the block: MiddleRight is 5, so 5 % 3 = 2
    // gives 1 and 5 / 3 = 1 gives 0.5.
    const float ax = static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
    const float ay = static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
    TextPainter::draw(renderer, l, std::round(anchorPixel.x - ax * l.width),
                      std::round(anchorPixel.y - ay * l.height), color);
}

void WorldText::draw(const DrawContext& context) {
    drawAt(context.renderer, context.toPixel(transform().position()), context.pixelsPerUnit);
}

void WorldText::reflect(TypeBuilder<WorldText>& t) {
    t.base<Renderable>();
    t.field("text", &WorldText::text);
    t.field("font", &WorldText::font);
    t.field("fontSize", &WorldText::fontSize);
    t.field("characterSize", &WorldText::characterSize);
    t.field("lineSpacing", &WorldText::lineSpacing);
    t.field("anchor", &WorldText::anchor);
    t.field("alignment", &WorldText::alignment);
    t.field("color", &WorldText::color);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::WorldText, "WorldText")
