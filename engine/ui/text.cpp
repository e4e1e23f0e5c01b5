// The interface text: cached layout, rebuild listeners, drawing.
#include "engine/ui/text.h"

#include <cmath>

#include "engine/text/text_painter.h"

namespace engine {

// A string's layout is cached here together with a key of everything that shapes it. setText() and
// markDirty() drop the cache and call the listeners, while layout() and paint() both go through
// layoutFor(), which lays out again when the key differs. A changed format field is therefore
// picked up at the next call even without markDirty(), but the listeners do not hear of it.
void Text::setText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    markDirty();
}

int Text::addRebuildListener(std::function<void()> listener) {
    // Ids count up and are not reused, so removing an old id cannot hit a newer listener.
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Text::removeRebuildListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Text::markDirty() {
    // Cleared before the listeners run, so one that asks for layout() gets the new text.
    laidOut_ = false;
    // a listener may add or remove listeners, or set the text again
    auto listeners = listeners_;
    // The loop runs over the copy, so a listener removed during this round is still called once.
    for (auto& [id, listener] : listeners) listener();
}

const TextLayout& Text::layout() {
    return layoutFor(rectTransform().frame());
}

const TextLayout& Text::layoutFor(const RectFrame& frame) {
    // The scale is a divisor below, so zero or less becomes 1.
    const float s = frame.canvasScale > 0 ? frame.canvasScale : 1;
    auto px = [s](int size) {
        // Size 14 at scale 1.5 becomes 21 pixels; the floor of 1 keeps tiny scales from giving
        // size 0.
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * s)));
    };
    Key key{text_,
            font,
            px(fontSize),
            px(resizeTextMinSize),
            px(resizeTextMaxSize),
            resizeTextForBestFit,
            lineSpacing,
            frame.size.x * s,
            frame.size.y * s,
            alignment,
            horizontalOverflow,
            verticalOverflow};
    if (laidOut_ && key == key_) return layout_;
    key_ = key;
    laidOut_ = true;
    layoutScale_ = s;
    TextSettings settings;
    settings.font = font;
    settings.fontSize = key.fontSize;
    settings.bestFit = key.bestFit;
    settings.minSize = key.minSize;
    settings.maxSize = key.maxSize;
    settings.lineSpacing = lineSpacing;
    settings.alignment = alignment;
    settings.horizontalOverflow = horizontalOverflow;
    settings.verticalOverflow = verticalOverflow;
    settings.width = key.width;
    settings.height = key.height;
    layoutText(decodeUtf8(text_), settings, layout_);
    // Back to canvas units: 21 / 1.5 = 14. The positions stay in pixels.
    layout_.fontSize = static_cast<int>(std::lround(static_cast<float>(layout_.fontSize) / s));
    return layout_;
}

void Text::paint(const PaintContext& context, const RectFrame& frame) {
    const TextLayout& l = layoutFor(frame);
    const Rect r = frame.screenRect();
    Color c = color;
    c.a *= context.alpha;
    // the layout is in canvas pixels; the objects' own scales stretch it
    const float stretch = frame.canvasScale > 0 ? std::abs(frame.scale.y) / frame.canvasScale : 1;
    // The rectangle counts from the bottom and the painter gets the top edge counted from the top:
    // on a 1080 high screen, y 100 with height 50 gives 930.
    TextPainter::draw(context.renderer, l, r.x, static_cast<float>(context.screenHeight) - (r.y + r.height),
                      c, stretch);
}

void Text::reflect(TypeBuilder<Text>& t) {
    t.base<Graphic>();
    t.field("text", &Text::text_);
    t.field("font", &Text::font);
    t.field("fontSize", &Text::fontSize);
    t.field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    t.field("resizeTextMinSize", &Text::resizeTextMinSize);
    t.field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    t.field("lineSpacing", &Text::lineSpacing);
    t.field("alignment", &Text::alignment);
    t.field("horizontalOverflow", &Text::horizontalOverflow);
    t.field("verticalOverflow", &Text::verticalOverflow);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::Text, "Text")
