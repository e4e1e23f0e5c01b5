// Sprite renderers, sorting groups and sprite masks.
#pragma once

#include "engine/render/renderable.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws a sprite at its object's transform, around the sprite's pivot, tinted by colour (alpha included);
// flips mirror it around the pivot.
class SpriteRenderer : public Renderable {
  public:
    SpriteRef sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    MaskInteraction maskInteractionMode = MaskInteraction::None;

    bool worldBounds(WorldRect& out) const override;
    MaskInteraction maskInteraction() const override { return maskInteractionMode; }
    void draw(const DrawContext& context) override;

    static void reflect(TypeBuilder<SpriteRenderer>& t);

  private:
    void localRect(Vec2& min, Vec2& max) const;
    bool drawPrepared(const DrawContext& context, const Affine2& localToWorld) const;
};

// Everything drawn below this object (itself included) sorts as one item at the group's layer and order,
// and inside the group by each renderer's own layer and order. Groups nest.
class SortingGroup : public Component {
  public:
    SortingGroup();
    ~SortingGroup() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int sortingLayerIndex() const;
    std::uint64_t creationIndex() const { return creationIndex_; }

    static void reflect(TypeBuilder<SortingGroup>& t);

  private:
    RenderSystem* system_ = nullptr;
    std::uint64_t creationIndex_;
};

// A sprite's shape (its pixels with alpha above the cutoff) that shows or hides the renderers whose mask
// interaction asks for it. Without a custom range it acts on every sorting layer and order; with one,
// on those above the back (layer, order) up to and including the front.
class SpriteMask : public Component {
  public:
    SpriteMask();
    ~SpriteMask() override;

    SpriteRef sprite;
    float alphaCutoff = 0.2f;
    bool isCustomRangeActive = false;
    std::string frontSortingLayerName = "Default";
    int frontSortingOrder = 0;
    std::string backSortingLayerName = "Default";
    int backSortingOrder = 0;

    bool affects(int layerIndex, int order) const;
    // Whether the mask covers a world point, or a point in its object's local space.
    bool covers(Vec2 world) const { return coversLocal(transform().inverseTransformPoint(world).xy()); }
    bool coversLocal(Vec2 local) const;
    bool worldBounds(WorldRect& out) const;

    static void reflect(TypeBuilder<SpriteMask>& t);

  private:
    RenderSystem* system_ = nullptr;
};

// The local rectangle a sprite covers around its pivot, in world units.
void spriteLocalRect(const Sprite& sprite, Vec2& min, Vec2& max);
// The world box of a local rectangle under a transform.
WorldRect transformedBounds(const Affine2& localToWorld, Vec2 min, Vec2 max);

}  // namespace engine
