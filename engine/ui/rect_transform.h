// Rectangles of interface elements: a RectTransform sits next to an object's Transform and places the
// object's rectangle inside its parent's, by anchors, pivot, anchored position and size. Rectangles are
// computed on demand from the canvas down, in screen pixels with the origin at the bottom left.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

// Where an element's local space (origin at its pivot, canvas units) lands on the screen.
struct RectFrame {
    Vec2 origin;            // the pivot, screen pixels
    Vec2 scale{1, 1};       // screen pixels per local unit (the canvas's scale times the objects' scales)
    float canvasScale = 1;  // the canvas scaler's part of `scale`
    Vec2 size;              // local units
    Vec2 pivot{0.5f, 0.5f};
    Vec2 toScreen(Vec2 local) const { return {origin.x + local.x * scale.x, origin.y + local.y * scale.y}; }
    Rect screenRect() const;
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The RectTransform of the object, added when it has none.
    static RectTransform& of(GameObject& object);

    RectFrame frame() const;
    Rect screenRect() const { return frame().screenRect(); }
    // The size in canvas units.
    Vec2 size() const { return frame().size; }
    // The pivot's screen position; setting it moves the element there (it keeps its anchors).
    Vec2 screenPosition() const { return frame().origin; }
    void setScreenPosition(Vec2 screenPoint);
    // The parent's RectTransform, or nullptr at a root canvas (whose rectangle is the screen, or its
    // camera's).
    RectTransform* parentRect() const;

    static void reflect(TypeBuilder<RectTransform>& t);
};

}  // namespace engine
