// Cameras: the rectangle, the orthographic mapping between world, screen and viewport, and the main
// camera.
#include "engine/render/camera.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/render_system.h"

namespace engine {

// Keeps each camera listed with the render system for as long as it exists, and converts points
// between world, screen and viewport. Screen pixels are the middle step: world and viewport
// conversions are chained through them, and all of them rest on pixelRect(), the part of the
// screen the camera covers. The PostEffectFrame functions at the end copy a rendered picture, read
// it into memory and draw one back.
Camera::Camera() : system_(RenderSystem::find()) {
    if (system_) system_->add(this);
}

Camera::~Camera() {
    if (system_) system_->remove(this);
}

// Takes the first live camera tagged MainCamera in the render system's own order, so with several
// tagged cameras that order decides.
Camera* Camera::main() {
    RenderSystem* system = RenderSystem::find();
    if (!system) return nullptr;
    for (Camera* c : system->cameras())
        if (c->gameObject().compareTag("MainCamera") && system->isLive(*c)) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    const int w = system_ ? system_->width() : RenderSystem::kDefaultWidth;
    const int h = system_ ? system_->height() : RenderSystem::kDefaultHeight;
    return pixelRectOn({static_cast<float>(w), static_cast<float>(h)});
}

// Both edges are clamped rather than the width, so a rectangle partly off screen loses just the
// part outside. With x -0.25 and width 1 on an 800 pixel screen, the edges become 0 and 0.75,
// giving 600 pixels. A negative size ends up as 0.
Rect Camera::pixelRectOn(Vec2 screen) const {
    const float x0 = clamp01(rect.x), y0 = clamp01(rect.y);
    const float x1 = clamp01(rect.x + rect.width), y1 = clamp01(rect.y + rect.height);
    return {x0 * screen.x, y0 * screen.y, std::max(0.0f, x1 - x0) * screen.x,
            std::max(0.0f, y1 - y0) * screen.y};
}

// orthographicSize is half the visible height: size 5 with an aspect of 1.6 shows 16 by 10 units.
WorldRect Camera::viewRect() const {
    Vec2 c = transform().position().xy();
    Vec2 half{orthographicSize * aspect(), orthographicSize};
    return {c - half, c + half};
}

// The camera's position lands in the middle of its rectangle. With the camera at x 2, 100 pixels
// per unit and a rectangle from 0 to 800, world x 3 gives 100 + 400 = 500. The returned z is the
// distance from the camera along z.
Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 c = transform().position();
    const Rect px = pixelRect();
    const float ppu = pixelsPerUnit();
    return {(world.x - c.x) * ppu + px.x + px.width * 0.5f, (world.y - c.y) * ppu + px.y + px.height * 0.5f,
            world.z - c.z};
}

// Exact reverse of worldToScreenPoint: (500 - 400) / 100 + 2 gives 3 again. A screen z of 0 yields
// a point at the camera's own z.
Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec3 c = transform().position();
    const Rect px = pixelRect();
    const float ppu = pixelsPerUnit();
    return {(screen.x - px.x - px.width * 0.5f) / ppu + c.x, (screen.y - px.y - px.height * 0.5f) / ppu + c.y,
            c.z + screen.z};
}

// Viewport coordinates run from 0 to 1 across this camera's rectangle, not across the whole
// screen.
Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
    const Rect px = pixelRect();
    return {(screen.x - px.x) / px.width, (screen.y - px.y) / px.height, screen.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 viewport) const {
    const Rect px = pixelRect();
    return {px.x + viewport.x * px.width, px.y + viewport.y * px.height, viewport.z};
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    return screenToViewportPoint(worldToScreenPoint(world));
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    return screenToWorldPoint(viewportToScreenPoint(viewport));
}

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("rect", &Camera::rect);
    t.field("depth", &Camera::depth);
    t.field("clearFlags", &Camera::clearFlags);
}

void PostEffectFrame::copySource(int dx, int dy) const {
    // An opaque picture needs no blending: a plain copy is several times faster on the software renderer.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    // The blend mode belongs to the texture and outlives this call, so it is saved here and put
    // back after the copy.
    SDL_GetTextureBlendMode(source, &mode);
    if (opaque) SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    const SDL_Rect to{dx, dy, width, height};
    SDL_RenderCopy(renderer, source, nullptr, &to);
    SDL_SetTextureBlendMode(source, mode);
}

Picture PostEffectFrame::readSource() const {
    // Four bytes per pixel in rows without padding, so 640 by 360 takes 921600 bytes. The cast
    // makes the multiplication run in size_t instead of int.
    Picture p{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    // SDL reads pixels from the current render target, so the source is made the target for the
    // read and the previous one is restored afterwards. The source must therefore be a texture
    // created as a render target.
    SDL_SetRenderTarget(renderer, source);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), width * 4);
    SDL_SetRenderTarget(renderer, target);
    return p;
}

// Uploads the picture to a temporary texture and stretches it over the whole current target,
// blending by its alpha. The pixel data must hold width * height * 4 bytes. If no texture can be
// created, nothing is drawn.
void PostEffectFrame::drawPicture(const Picture& picture) const {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       picture.width, picture.height);
    if (!t) return;
    SDL_UpdateTexture(t, nullptr, picture.rgba.data(), picture.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer, t, nullptr, nullptr);
    SDL_DestroyTexture(t);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::Camera, "Camera")
