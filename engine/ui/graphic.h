// What canvases draw: Graphic (colour, pointer target) and the Image (a sprite or a plain colour, filled
// horizontally, vertically or radially by a fill amount, or sliced: a panel whose sprite border keeps its
// size while the middle stretches).
#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"

struct SDL_Color;
struct SDL_Renderer;

namespace engine {

class Canvas;

struct PaintContext {
    SDL_Renderer* renderer = nullptr;
    int screenHeight = 0;  // to turn the screen's bottom-left origin into the renderer's top-left one
    float alpha = 1;       // the canvas groups' alpha
};

class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform& rectTransform() { return RectTransform::of(gameObject()); }
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;

    void awake() override { rectTransform(); }
    virtual void paint(const PaintContext& context, const RectFrame& frame) = 0;
    // Whether a screen point hits this graphic (its rectangle).
    virtual bool raycastHit(Vec2 screenPoint, const RectFrame& frame) const {
        return frame.screenRect().contains(screenPoint);
    }

    static void reflect(TypeBuilder<Graphic>& t);
};

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
ENGINE_ENUM_NAMES(ImageType, "Simple", "Filled", "Sliced")
ENGINE_ENUM_NAMES(FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360")

class Image : public Graphic {
  public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90 (around a corner): 0 bottom left, 1
    // top left, 2 top right, 3 bottom right. Radial180 (around the middle of a side): 0 bottom, 1 left, 2
    // top, 3 right. Radial360 (around the centre, starting towards a side): 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    // The filled part of the unit square (0..1 from the bottom left), as a fan of triangles around its first
    // point; empty when nothing shows.
    std::vector<Vec2> fillPolygon() const;

    void paint(const PaintContext& context, const RectFrame& frame) override;
    static void reflect(TypeBuilder<Image>& t);

  private:
    void paintSliced(const PaintContext& context, const RectFrame& frame, SDL_Color tint);
};

}  // namespace engine
