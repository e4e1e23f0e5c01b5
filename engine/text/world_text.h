// Text in the world (labels on tables and props): drawn by the cameras and sorted with the sprites by sorting
// layer and order. A font pixel is characterSize / 10 world units; the anchor says which point of the text
// block sits at the object's position, the alignment how the lines line up. It does not wrap; the objects'
// scales stretch it, their rotation does not turn it.
#pragma once

#include <string>

#include "engine/render/renderable.h"
#include "engine/text/text_layout.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
ENGINE_ENUM_NAMES(TextAlignment, "Left", "Center", "Right")

class WorldText : public Renderable {
  public:
    std::string text;
    FontRef font;  // nullptr: the font map's default
    int fontSize = 13;
    float characterSize = 1;
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::white();

    // The layout at a size in pixels (cached while nothing changes), with the block's top left at (0, 0).
    const TextLayout& layout(int pixelSize);
    // Draws the text onto a target where one world unit is `pixelsPerUnit` pixels and the object's position
    // lands at `anchorPixel` (top-left origin, y down).
    void drawAt(SDL_Renderer* renderer, Vec2 anchorPixel, float pixelsPerUnit);

    void draw(const DrawContext& context) override;
    static void reflect(TypeBuilder<WorldText>& t);

  private:
    struct Key {
        std::string text;
        FontRef font;
        int size;
        float lineSpacing;
        TextAlignment alignment;
        bool operator==(const Key&) const = default;
    };
    Key key_{};
    bool laidOut_ = false;
    TextLayout layout_;
};

}  // namespace engine
