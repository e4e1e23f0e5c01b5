// The video picture graphic.
#include "engine/ui/raw_image.h"

#include <SDL.h>

#include <cmath>

namespace engine {

void RawImage::paint(const PaintContext& context, const RectFrame& frame) {
    VideoPlayer* player = videoPlayer.get();
    const float a = color.a * context.alpha;
    if (!player || a <= 0) return;
    SDL_Texture* texture = player->texture(context.renderer);
    if (!texture) return;
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); };
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, byte(color.r), byte(color.g), byte(color.b));
    SDL_SetTextureAlphaMod(texture, byte(a));
    const Rect r = frame.screenRect();
    const SDL_FRect target{r.x, static_cast<float>(context.screenHeight) - (r.y + r.height), r.width,
                           r.height};
    SDL_RenderCopyF(context.renderer, texture, nullptr, &target);
}

void RawImage::reflect(TypeBuilder<RawImage>& t) {
    t.base<Graphic>();
    t.field("videoPlayer", &RawImage::videoPlayer);
}
}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::RawImage, "RawImage")
