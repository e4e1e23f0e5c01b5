// Drawing laid-out text on an SDL renderer: one texture per glyph and renderer, made on first use and kept
// while the renderer lives (see renderer_life.h).
#pragma once

#include "engine/core/math.h"
#include "engine/text/text_layout.h"

struct SDL_Renderer;

namespace engine {

class TextPainter {
  public:
    // Draws a layout whose rectangle's top left is at (left, top) in the renderer's pixels (y down), scaled
    // by `scale` about that corner (1: the size it was laid out at).
    static void draw(SDL_Renderer* renderer, const TextLayout& layout, float left, float top, Color color,
                     float scale = 1);
};

}  // namespace engine
