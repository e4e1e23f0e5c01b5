// Rectangle layout: each element's frame from its parent's, up to the root canvas that covers the screen
// (or its camera's rectangle).
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine {

// Computes where interface rectangles lie on the screen. frame() recurses through the parents to
// the root canvas, or to the bare screen when no rectangle lies above, and places each child by
// its anchors, pivot and offsets. Nothing is cached here, so a changed field shows in the next
// call. setScreenPosition() works the other way, turning a screen distance into a change of
// anchoredPosition.
Rect RectFrame::screenRect() const {
    Vec2 a = toScreen({-pivot.x * size.x, -pivot.y * size.y});
    Vec2 b = toScreen({(1 - pivot.x) * size.x, (1 - pivot.y) * size.y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

RectTransform& RectTransform::of(GameObject& object) {
    if (auto* r = object.getComponent<RectTransform>()) return *r;
    return *object.addComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    // A root canvas takes its area from the canvas, so whatever lies above it is ignored.
    if (auto* canvas = getComponent<Canvas>(); canvas && canvas->isRootCanvas()) return nullptr;
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
}

RectFrame RectTransform::frame() const {
    Vec2 screen = CanvasSystem::screenSize();
    if (auto* canvas = getComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        float s = canvas->scaleFactor();
        const Rect area = canvas->screenArea();
        RectFrame root;
        root.origin = area.min();
        root.scale = {s, s};
        root.canvasScale = s;
        // Size in canvas units: an area 1920 pixels wide at scale 2 is 960 units.
        root.size = Vec2{area.width, area.height} / s;
        root.pivot = {0, 0};
        return root;
    }
    RectFrame parent;
    if (RectTransform* p = parentRect()) {
        parent = p->frame();
    } else {
        parent.size = screen;
        parent.pivot = {0, 0};
    }
    // Local points are measured from the parent's pivot, so its lower left corner is at minus
    // pivot times size.
    const Vec2 parentMin{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
    const Vec2 aMin{parentMin.x + anchorMin.x * parent.size.x, parentMin.y + anchorMin.y * parent.size.y};
    const Vec2 aMax{parentMin.x + anchorMax.x * parent.size.x, parentMin.y + anchorMax.y * parent.size.y};
    RectFrame f;
    // sizeDelta adds to the anchors' span: anchors 0 to 1 in an 800 wide parent with -20 give 780,
    // while equal anchors leave sizeDelta as the whole size.
    f.size = aMax - aMin + sizeDelta;
    f.pivot = pivot;
    const Vec2 local{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                     aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    f.origin = parent.toScreen(local);
    const Vec3 s = transform().localScale();
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    f.canvasScale = parent.canvasScale;
    return f;
}

void RectTransform::setScreenPosition(Vec2 screenPoint) {
    const Vec2 now = screenPosition();
    RectFrame parent;
    if (RectTransform* p = parentRect()) parent = p->frame();
    // Pixels become parent units, so 30 pixels under scale 2 move it by 15. A zero scale counts as
    // 1 to avoid dividing by zero.
    const float sx = parent.scale.x != 0 ? parent.scale.x : 1, sy = parent.scale.y != 0 ? parent.scale.y : 1;
    anchoredPosition += Vec2{(screenPoint.x - now.x) / sx, (screenPoint.y - now.y) / sy};
}

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::RectTransform, "RectTransform")
