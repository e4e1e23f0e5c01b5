// RawImage: an interface graphic that shows a video player's current frame, stretched over its rectangle
// and tinted by its colour.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/video/video_player.h"

namespace engine {

class RawImage : public Graphic {
  public:
    Handle<VideoPlayer> videoPlayer;  // none: nothing is drawn

    void paint(const PaintContext& context, const RectFrame& frame) override;
    static void reflect(TypeBuilder<RawImage>& t);
};

}  // namespace engine
