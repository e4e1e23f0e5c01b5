// Drawing on top of the world: an engine system that also derives from ScreenPainter is asked to paint after
// every camera has drawn the world (the interface toolkit's canvases paint here), lowest order first.
#pragma once

struct SDL_Renderer;

namespace engine {

class ScreenPainter {
  public:
    virtual ~ScreenPainter() = default;
    virtual int overlayOrder() const { return 0; }
    // width and height: the output in pixels.
    virtual void paintOverlay(SDL_Renderer* renderer, int width, int height) = 0;
};

}  // namespace engine
