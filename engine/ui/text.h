// The interface text: a string laid out in its rectangle with a font, size (or best fit), line spacing,
// alignment and overflow, drawn in its colour; listeners hear whenever its geometry must be rebuilt.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
  public:
    FontRef font;  // nullptr: the font map's default
    int fontSize = 14;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;

    const std::string& text() const { return text_; }
    // Changing the text tells the rebuild listeners at once (they may set the text again).
    void setText(std::string value);

    // Called whenever the geometry must be rebuilt: after each change of the text, when enabled, and on
    // markDirty() (for code that changed the format fields).
    int addRebuildListener(std::function<void()> listener);
    void removeRebuildListener(int id);
    void markDirty();

    // The layout at the current rectangle (positions in pixels at the canvas's scale, the font size in canvas
    // units); laid out again only when something changed.
    const TextLayout& layout();
    // The size best fit chose, in canvas units.
    int fontSizeUsed() { return layout().fontSize; }

    void onEnable() override { markDirty(); }
    void paint(const PaintContext& context, const RectFrame& frame) override;
    static void reflect(TypeBuilder<Text>& t);

  private:
    // Laid out in screen pixels at the canvas's scale, so glyphs stay sharp.
    const TextLayout& layoutFor(const RectFrame& frame);

    std::string text_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;

    struct Key {
        std::string text;
        FontRef font;
        int fontSize, minSize, maxSize;
        bool bestFit;
        float lineSpacing, width, height;
        TextAnchor alignment;
        HorizontalWrap horizontal;
        VerticalWrap vertical;
        bool operator==(const Key&) const = default;
    };
    Key key_{};
    bool laidOut_ = false;
    float layoutScale_ = 1;
    TextLayout layout_;
};

}  // namespace engine
