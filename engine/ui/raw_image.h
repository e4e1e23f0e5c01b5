// RawImage: an interface graphic that shows a texture source's picture (a video player's current frame),
// stretched over its rectangle and tinted by its colour.
#pragma once

#include "engine/render/texture_source.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
  public:
    Handle<TextureSource> texture;  // none: nothing is drawn

    void paint(const PaintContext& context, const RectFrame& frame) override;
    static void reflect(TypeBuilder<RawImage>& t);
};

}  // namespace engine
