// Renderable: the base of every component drawn in the world (sprites, meshes, particles, world text).
// Each frame the render system gathers the live renderables that a camera sees, sorts them by sorting
// layer (in the order data/project.json lists them), then by order in layer, then farther z first, then
// creation order, and asks each to draw itself. Sorting groups make a subtree sort as one item.
//
// A new kind of renderable derives from Renderable, registers `t.base<engine::Renderable>()` in its
// reflect() (to take over the sortingLayerName and sortingOrder fields) and implements draw().
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Camera;
class RenderSystem;

// How a sprite reacts to sprite masks.
enum class MaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };
ENGINE_ENUM_NAMES(MaskInteraction, "None", "VisibleInsideMask", "VisibleOutsideMask")

struct WorldRect {
    Vec2 min, max;
    bool overlaps(const WorldRect& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

// What a renderable draws with: the renderer (its target set), and the camera's mapping from the world to
// the target's pixels (top-left origin, y down, as SDL draws).
struct DrawContext {
    SDL_Renderer* renderer = nullptr;
    const Camera* camera = nullptr;
    int width = 0, height = 0;  // target size in pixels
    float pixelsPerUnit = 1;    // target pixels per world unit
    Vec2 viewCenter;            // world point at the middle of the camera's rectangle
    Vec2 viewCenterPixel;       // where it lands in the target
    bool software = false;      // SDL's software renderer: scaling, tinting and flipping are best done ahead

    Vec2 toPixel(Vec3 world) const {
        return {(world.x - viewCenter.x) * pixelsPerUnit + viewCenterPixel.x,
                viewCenterPixel.y - (world.y - viewCenter.y) * pixelsPerUnit};
    }
    Vec2 toWorld(Vec2 pixel) const {
        return {(pixel.x - viewCenterPixel.x) / pixelsPerUnit + viewCenter.x,
                (viewCenterPixel.y - pixel.y) / pixelsPerUnit + viewCenter.y};
    }
    // Draws a texture (or, with nullptr, a plain colour) over the local rectangle [localMin, localMax] of a
    // transform, tinted; flips mirror the picture inside the rectangle.
    void drawQuad(SDL_Texture* texture, const Affine2& localToWorld, Vec2 localMin, Vec2 localMax, Color tint,
                  bool flipX = false, bool flipY = false) const;
};

class Renderable : public Component {
  public:
    Renderable();
    ~Renderable() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Index of sortingLayerName among the project's sorting layers; an unknown name sorts as the first
    // layer (an error names it once).
    int sortingLayerIndex() const;
    // The world box it covers, for culling; false when it cannot tell (always drawn).
    virtual bool worldBounds(WorldRect& out) const { return false; }
    virtual MaskInteraction maskInteraction() const { return MaskInteraction::None; }
    virtual void draw(const DrawContext& context) = 0;

    std::uint64_t creationIndex() const { return creationIndex_; }

    static void reflect(TypeBuilder<Renderable>& t);

  private:
    RenderSystem* system_ = nullptr;
    std::uint64_t creationIndex_;
    mutable std::string cachedLayerName_;
    mutable int cachedLayer_ = -2;
};

// Index of a sorting layer by name; -1 when the project has no such layer.
int sortingLayerIndexOf(std::string_view name);
// The same, reporting an unknown name once (naming the object) and answering 0 for it.
int sortingLayerIndexFor(std::string_view name, const GameObject& owner);

// Creation numbers shared by renderables and sorting groups, the last tie-break of the sort.
std::uint64_t nextCreationIndex();

}  // namespace engine
