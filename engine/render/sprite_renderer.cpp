// Sprite renderers, sorting groups and sprite masks.
#include "engine/render/sprite_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/render_system.h"

namespace engine {

// Places sprites in the world, draws them and tests mask coverage. A rectangle is built around the
// pivot in local units, mirrored for flips where the renderer asks for it, and carried through the
// object's transform to give a world box or a quad. Drawing tries the software renderer's prepared
// path first and falls back to a general textured quad when that path declines. Sorting groups and
// masks look up the render system on construction, join it if there is one, and leave it on
// destruction.
void spriteLocalRect(const Sprite& sprite, Vec2& min, Vec2& max) {
    Vec2 size = sprite.worldSize();
    min = {-sprite.pivot().x * size.x, -sprite.pivot().y * size.y};
    max = {min.x + size.x, min.y + size.y};
}

// Takes the extremes of all four corners, since a turn can make any of them the outermost.
// Starting from a real corner, not zero, keeps the origin out of the box.
WorldRect transformedBounds(const Affine2& m, Vec2 min, Vec2 max) {
    const Vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    WorldRect r{m.point(corners[0]).xy(), m.point(corners[0]).xy()};
    for (Vec2 c : corners) {
        Vec2 p = m.point(c).xy();
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    }
    return r;
}

// ---- SpriteRenderer ---------------------------------------------------------------------------------------

// Flipping mirrors the picture around its pivot, as a negative scale would.
void SpriteRenderer::localRect(Vec2& min, Vec2& max) const {
    spriteLocalRect(*sprite, min, max);
    // The pair is built from the old values before either is assigned. With a width of 4 and a
    // pivot at 0.25, -1..3 becomes -3..1. The sprite must be set, which both callers check.
    if (flipX) std::tie(min.x, max.x) = std::pair(-max.x, -min.x);
    if (flipY) std::tie(min.y, max.y) = std::pair(-max.y, -min.y);
}

bool SpriteRenderer::worldBounds(WorldRect& out) const {
    if (!sprite) return false;
    Vec2 min, max;
    localRect(min, max);
    out = transformedBounds(transform().localToWorld(), min, max);
    return true;
}

void SpriteRenderer::draw(const DrawContext& context) {
    if (!sprite || color.a <= 0) return;
    Vec2 min, max;
    localRect(min, max);
    const Affine2 m = transform().localToWorld();
    if (context.software && drawPrepared(context, m)) return;
    // A vector picture is rasterised at the size it covers on the screen.
    const Vec2 size = sprite->worldSize();
    // The hypotenuse is the length of a transformed axis, so turning does not change the size: 2
    // units at scale 1.5 and 100 pixels per unit ask for 300 pixels.
    const long w = std::lround(size.x * std::hypot(m.a, m.b) * context.pixelsPerUnit),
               h = std::lround(size.y * std::hypot(m.c, m.d) * context.pixelsPerUnit);
    context.drawQuad(sprite->textureAt(context.renderer, static_cast<int>(std::clamp(w, 1L, 8192L)),
                                       static_cast<int>(std::clamp(h, 1L, 8192L))),
                     m, min, max, color, flipX, flipY);
}

// On the software renderer: the sprite scaled, tinted and flipped ahead (and kept), then copied pixel for
// pixel, or turned by SDL when the object is turned. False for skewed transforms, left to the general path.
bool SpriteRenderer::drawPrepared(const DrawContext& context, const Affine2& m) const {
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    // The dot product of the axes, relative to their lengths, is the cosine of the angle between
    // them, near zero when there is no skew.
    if (sx * sy < 1e-6f || std::fabs(m.a * m.c + m.b * m.d) > 1e-4f * sx * sy) return false;
    const Vec2 size = sprite->worldSize();
    const long w = std::lround(size.x * sx * context.pixelsPerUnit),
               h = std::lround(size.y * sy * context.pixelsPerUnit);
    // True means handled: a side that rounds to zero pixels draws nothing, and the general path,
    // which would raise it to one pixel, is not tried.
    if (w < 1 || h < 1) return true;
    if (w > 8192 || h > 8192) return false;
    // A mirroring transform is a turn plus a flip across x or across y: take the one with the smaller turn.
    bool fx = flipX, fy = flipY;
    float angle = std::atan2(m.b, m.a) * kRad2Deg;
    if (m.a * m.d - m.b * m.c < 0) {
        // A scale of (-1, 1) gives an angle of 180 but 0 here, so x is flipped without a turn; (1,
        // -1) keeps angle 0 and flips y.
        float acrossX = std::atan2(-m.b, -m.a) * kRad2Deg;  // the picture's x axis reversed
        if (std::fabs(acrossX) <= std::fabs(angle)) {
            angle = acrossX;
            fx = !fx;
        } else {
            fy = !fy;
        }
    }
    // Half a turn is a flip across both axes.
    if (std::fabs(angle) > 90) {
        // 170 degrees becomes -10 with both flips toggled, and an object turned by exactly 180
        // needs no turn at all.
        angle -= angle > 0 ? 180 : -180;
        fx = !fx;
        fy = !fy;
    }
    SDL_Texture* texture = sprite->preparedTexture(context.renderer, static_cast<int>(w), static_cast<int>(h),
                                                   toRgba8(color), fx, fy);
    if (!texture) return true;
    // Where the pivot lands, and where it sits in the (flipped) picture.
    const Vec2 at = context.toPixel(m.point(Vec3(0, 0)));
    const float px = (fx ? 1 - sprite->pivot().x : sprite->pivot().x) * w;
    // Pixel rows run downwards while the pivot is measured from the bottom, hence the opposite
    // choice to x. An unflipped pivot of 0 gives py = h, so the picture stands above the point.
    const float py = (fy ? sprite->pivot().y : 1 - sprite->pivot().y) * h;
    // A turn this small moves a point 1000 pixels away by less than a fifth of a pixel, so a copy
    // at whole pixels serves.
    if (std::fabs(angle) < 0.01f) {
        SDL_Rect dst{static_cast<int>(std::lround(at.x - px)), static_cast<int>(std::lround(at.y - py)),
                     static_cast<int>(w), static_cast<int>(h)};
        SDL_RenderCopy(context.renderer, texture, nullptr, &dst);
    } else {
        // SDL turns clockwise, hence the negated angle, about a centre relative to dst. The flips
        // are already in the texture.
        SDL_FRect dst{at.x - px, at.y - py, static_cast<float>(w), static_cast<float>(h)};
        SDL_FPoint centre{px, py};
        SDL_RenderCopyExF(context.renderer, texture, nullptr, &dst, -angle, &centre, SDL_FLIP_NONE);
    }
    return true;
}

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& t) {
    t.base<Renderable>();
    t.field("sprite", &SpriteRenderer::sprite);
    t.field("color", &SpriteRenderer::color);
    t.field("flipX", &SpriteRenderer::flipX);
    t.field("flipY", &SpriteRenderer::flipY);
    t.field("maskInteraction", &SpriteRenderer::maskInteractionMode);
}

// ---- SortingGroup -----------------------------------------------------------------------------------------

SortingGroup::SortingGroup() : system_(RenderSystem::find()), creationIndex_(nextCreationIndex()) {
    // Without a render system the pointer stays null and the destructor skips the removal too.
    if (system_) system_->add(this);
}

SortingGroup::~SortingGroup() {
    if (system_) system_->remove(this);
}

int SortingGroup::sortingLayerIndex() const {
    return sortingLayerIndexFor(sortingLayerName, gameObject());
}

void SortingGroup::reflect(TypeBuilder<SortingGroup>& t) {
    t.field("sortingLayerName", &SortingGroup::sortingLayerName).names(NameKind::SortingLayer);
    t.field("sortingOrder", &SortingGroup::sortingOrder);
}

// ---- SpriteMask -------------------------------------------------------------------------------------------

SpriteMask::SpriteMask() : system_(RenderSystem::find()) {
    if (system_) system_->add(this);
}

SpriteMask::~SpriteMask() {
    if (system_) system_->remove(this);
}

bool SpriteMask::affects(int layerIndex, int order) const {
    if (!isCustomRangeActive) return true;
    auto key = [](int layer, int o) { return std::pair(layer, o); };
    auto at = key(layerIndex, order);
    // Pairs compare by layer first, then by order. From back (0, 5) to front (1, 2), (0, 6) and
    // (1, 2) are affected but (0, 5) and (1, 3) are not. Equal ends, as in the defaults, make an
    // empty range.
    return key(sortingLayerIndexFor(backSortingLayerName, gameObject()), backSortingOrder) < at &&
           at <= key(sortingLayerIndexFor(frontSortingLayerName, gameObject()), frontSortingOrder);
}

bool SpriteMask::coversLocal(Vec2 local) const {
    if (!sprite) return false;
    Vec2 size = sprite->worldSize();
    float u = local.x / size.x + sprite->pivot().x;  // 0..1 from the left
    float v = local.y / size.y + sprite->pivot().y;  // 0..1 from the bottom
    int x = static_cast<int>(std::floor(u * sprite->width()));
    // Rows count from the top, so v is inverted. Rounding down, not towards zero, keeps a point
    // just outside the edge at -1 instead of moving it into row 0.
    int y = static_cast<int>(std::floor((1 - v) * sprite->height()));
    // The comparison is strict: a cutoff of 0.2 is 51, so alpha 52 covers and 51 does not, and a
    // cutoff of 0 still leaves out fully transparent pixels.
    return sprite->alphaAt(x, y) > alphaCutoff * 255;
}

bool SpriteMask::worldBounds(WorldRect& out) const {
    if (!sprite) return false;
    Vec2 min, max;
    spriteLocalRect(*sprite, min, max);
    out = transformedBounds(transform().localToWorld(), min, max);
    return true;
}

void SpriteMask::reflect(TypeBuilder<SpriteMask>& t) {
    t.field("sprite", &SpriteMask::sprite);
    t.field("alphaCutoff", &SpriteMask::alphaCutoff);
    t.field("isCustomRangeActive", &SpriteMask::isCustomRangeActive);
    t.field("frontSortingLayerName", &SpriteMask::frontSortingLayerName).names(NameKind::SortingLayer);
    t.field("frontSortingOrder", &SpriteMask::frontSortingOrder);
    t.field("backSortingLayerName", &SpriteMask::backSortingLayerName).names(NameKind::SortingLayer);
    t.field("backSortingOrder", &SpriteMask::backSortingOrder);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::SpriteRenderer, "SpriteRenderer")
ENGINE_REGISTER_COMPONENT_AS(engine::SortingGroup, "SortingGroup")
ENGINE_REGISTER_COMPONENT_AS(engine::SpriteMask, "SpriteMask")
