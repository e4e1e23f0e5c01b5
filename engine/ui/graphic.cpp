// Graphics and images: the image's fill geometry and its drawing as textured triangles.
#include "engine/ui/graphic.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace engine {

Canvas* Graphic::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

void Graphic::reflect(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

namespace {

// Where a ray from c at an angle (degrees) leaves the unit square.
Vec2 rayExit(Vec2 c, float degrees) {
    const Vec2 d{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

// The unit square's part inside the sector from `start` sweeping `sweep` degrees counter-clockwise around c:
// the centre, the two ray ends and the corners between them, in order (a fan around the centre).
std::vector<Vec2> sector(Vec2 c, float start, float sweep) {
    std::vector<Vec2> poly{c, rayExit(c, start)};
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        if ((corner - c).sqrMagnitude() < 1e-8f) continue;
        float angle = std::atan2(corner.y - c.y, corner.x - c.x) * kRad2Deg;
        float offset = std::fmod(angle - start, 360.0f);
        if (offset < 0) offset += 360;
        if (offset > 1e-4f && offset < sweep - 1e-4f) corners.emplace_back(offset, corner);
    }
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [offset, corner] : corners) poly.push_back(corner);
    poly.push_back(rayExit(c, start + sweep));
    return poly;
}

}  // namespace

std::vector<Vec2> Image::fillPolygon() const {
    const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (type == ImageType::Simple) return square;
    const float fill = clamp01(fillAmount);
    if (fill <= 0) return {};
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            float x0 = fillOrigin == 1 ? 1 - fill : 0, x1 = fillOrigin == 1 ? 1 : fill;
            return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
        }
        case FillMethod::Vertical: {
            float y0 = fillOrigin == 1 ? 1 - fill : 0, y1 = fillOrigin == 1 ? 1 : fill;
            return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
        }
        default:
            break;
    }
    if (fill >= 1) return square;
    // Per origin: the centre, and the angle a clockwise fill starts from.
    static const Vec2 centres90[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static const float starts90[] = {90, 0, -90, 180};
    static const Vec2 centres180[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static const float starts180[] = {180, 90, 0, -90};
    static const float starts360[] = {-90, 0, 90, 180};
    const int o = std::clamp(fillOrigin, 0, 3);
    float range = 360, start = starts360[o];
    Vec2 centre{0.5f, 0.5f};
    if (fillMethod == FillMethod::Radial90) range = 90, start = starts90[o], centre = centres90[o];
    if (fillMethod == FillMethod::Radial180) range = 180, start = starts180[o], centre = centres180[o];
    const float sweep = range * fill;
    // Clockwise fills grow from the start angle downwards; the others grow from the far end (Radial360: from
    // the same side) upwards.
    if (fillClockwise) return sector(centre, start - sweep, sweep);
    return sector(centre, range == 360 ? start : start - range, sweep);
}

namespace {

// A texture (or a part of it) copied into a rectangle, tinted; the texture's own tint is left as it was.
void copyTinted(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect* to,
                SDL_Color tint) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyF(renderer, texture, from, to);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

}  // namespace

void Image::paint(const PaintContext& context, const RectFrame& frame) {
    const float a = color.a * context.alpha;
    if (a <= 0) return;
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); };
    const SDL_Color tint{byte(color.r), byte(color.g), byte(color.b), byte(a)};
    if (type == ImageType::Sliced && sprite && sprite->border().any()) {
        paintSliced(context, frame, tint);
        return;
    }
    const std::vector<Vec2> poly = fillPolygon();
    if (poly.size() < 3) return;
    const Rect r = frame.screenRect();
    SDL_Texture* texture = sprite
                               ? sprite->textureAt(context.renderer, static_cast<int>(std::lround(r.width)),
                                                   static_cast<int>(std::lround(r.height)))
                               : nullptr;
    if (texture && type == ImageType::Simple) {
        // The whole picture is copied into its rectangle, which SDL's software renderer does exactly (its
        // textured triangles slip on large pictures).
        const SDL_FRect to{r.x, static_cast<float>(context.screenHeight) - (r.y + r.height), r.width,
                           r.height};
        copyTinted(context.renderer, texture, nullptr, &to, tint);
        return;
    }
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(poly.size());
    for (Vec2 p : poly) {
        vertices.push_back(
            {{r.x + p.x * r.width, static_cast<float>(context.screenHeight) - (r.y + p.y * r.height)},
             tint,
             {p.x, 1 - p.y}});
    }
    std::vector<int> indices;
    for (size_t i = 1; i + 1 < vertices.size(); ++i) indices.insert(indices.end(), {0, int(i), int(i + 1)});
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(context.renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(context.renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// Nine pieces, each copied: the corners at their own size, the edges stretched along, the middle both ways. A
// border pixel of a sprite at 100 pixels per unit is one canvas unit; a vector picture is rasterised at that
// scale. A rectangle smaller than the borders shrinks them alike.
void Image::paintSliced(const PaintContext& context, const RectFrame& frame, SDL_Color tint) {
    const Rect r = frame.screenRect();
    if (r.width <= 0 || r.height <= 0) return;
    const SpriteBorder& b = sprite->border();
    const float unit = 100 / sprite->pixelsPerUnit();
    float sx = std::fabs(frame.scale.x) * unit, sy = std::fabs(frame.scale.y) * unit;
    if ((b.left + b.right) * sx > r.width) sx = r.width / (b.left + b.right);
    if ((b.bottom + b.top) * sy > r.height) sy = r.height / (b.bottom + b.top);
    SDL_Texture* texture =
        sprite->textureAt(context.renderer, static_cast<int>(std::lround(sprite->width() * sx)),
                          static_cast<int>(std::lround(sprite->height() * sy)));
    int tw = 0, th = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return;
    // Screen x from the left and y from the top, and texture pixels, at the four cuts of each axis.
    const float kx = tw / static_cast<float>(sprite->width()), ky = th / static_cast<float>(sprite->height());
    auto at = [](float v) { return static_cast<int>(std::lround(v)); };
    const float xs[4] = {r.x, r.x + b.left * sx, r.x + r.width - b.right * sx, r.x + r.width};
    const int us[4] = {0, at(b.left * kx), at(tw - b.right * kx), tw};
    const float top = static_cast<float>(context.screenHeight) - (r.y + r.height);
    const float ys[4] = {top, top + b.top * sy, top + r.height - b.bottom * sy, top + r.height};
    const int vs[4] = {0, at(b.top * ky), at(th - b.bottom * ky), th};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] < 1e-3f || ys[j + 1] - ys[j] < 1e-3f || us[i + 1] <= us[i] ||
                vs[j + 1] <= vs[j])
                continue;
            const SDL_Rect from{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            const SDL_FRect to{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            copyTinted(context.renderer, texture, &from, &to, tint);
        }
    }
}

void Image::reflect(TypeBuilder<Image>& t) {
    t.base<Graphic>();
    t.field("sprite", &Image::sprite);
    t.field("type", &Image::type);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillAmount", &Image::fillAmount);
    t.field("fillClockwise", &Image::fillClockwise);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::Graphic, "Graphic")
ENGINE_REGISTER_COMPONENT_AS(engine::Image, "Image")
