// The video picture graphic.
#include "engine/ui/raw_image.h"

#include <SDL.h>

#include <cmath>

namespace engine {

// Draws the source's current texture over the element's screen rectangle, tinted by the colour and
// the groups' alpha, and draws nothing without a source, a texture or any opacity.
void RawImage::paint(const PaintContext& context, const RectFrame& frame) {
    TextureSource* source = texture.get();
    const float a = color.a * context.alpha;
    if (!source || a <= 0) return;
    SDL_Texture* picture = source->texture(context.renderer);
    if (!picture) return;
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); };
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    // The tint stays on the texture afterwards, so each paint sets it anew.
    SDL_SetTextureColorMod(picture, byte(color.r), byte(color.g), byte(color.b));
    SDL_SetTextureAlphaMod(picture, byte(a));
    const Rect r = frame.screenRect();
    // Flips y: on a 600 high screen, a rectangle at y 100, 50 high, has its top at 450.
    const SDL_FRect target{r.x, static_cast<float>(context.screenHeight) - (r.y + r.height), r.width,
                           r.height};
    SDL_RenderCopyF(context.renderer, picture, nullptr, &target);
}

void RawImage::reflect(TypeBuilder<RawImage>& t) {
    t.base<Graphic>();
    t.field("texture", &RawImage::texture);
}
}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::RawImage, "RawImage")
