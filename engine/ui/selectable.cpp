// Selectables, buttons and sliders.
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {

// Pointer and submit events end here, and each handler tests isInteractable() before it acts.
// Button sends both the click and the submit through click(), which raises onClick. Slider turns a
// pointer position into a fraction in follow(), which passes through setNormalizedValue() and
// setValue() to set(). There the value is limited, stored, shown by moving anchors and then
// announced, in that order.
bool Selectable::isInteractable() const {
    return interactable && CanvasGroup::allowsInteraction(gameObject());
}

void Selectable::onPointerDown(PointerEventData& data) {
    // With no current event system the press still counts but selects nothing.
    if (data.button != 0 || !isInteractable()) return;
    if (auto* events = EventSystem::current()) events->setSelectedGameObject(&gameObject());
}

void Selectable::reflect(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable);
}

void Button::click() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke(*this);
}

void Button::onPointerClick(PointerEventData& data) {
    if (data.button == 0) click();
}

void Button::onSubmit(BaseEventData&) {
    click();
}

void Button::reflect(TypeBuilder<Button>& t) {
    t.base<Selectable>();
    t.field("onClick", &Button::onClick);
}

// ---- Slider -----------------------------------------------------------------------------------------------

float Slider::normalizedValue() const {
    // A range of no width would divide by zero, so it reads as 0. A reversed range works: from 10
    // to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    if (std::abs(maxValue - minValue) < 1e-6f) return 0;
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::set(float v, bool notify) {
    // std::clamp needs its lower bound first, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Leaving here keeps a drag within one whole step from raising the event again, and ends the
    // loop when a listener sets the same value back.
    if (v == value_) return;
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged.invoke(*this, value_);
}

void Slider::updateVisuals() {
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float t = normalizedValue();
    const int axis = horizontal ? 0 : 1;
    auto setAxis = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (RectTransform* fill = fillRect.get()) {
        // At t = 0.25 the fill covers 0 to 0.25, or 0.75 to 1 when reversed. The anchors of the
        // other axis are left alone.
        setAxis(fill->anchorMin, reversed ? 1 - t : 0);
        setAxis(fill->anchorMax, reversed ? 1 : t);
    }
    if (RectTransform* handle = handleRect.get()) {
        setAxis(handle->anchorMin, reversed ? 1 - t : t);
        setAxis(handle->anchorMax, reversed ? 1 - t : t);
    }
}

void Slider::follow(Vec2 point) {
    // the area the handle (or the fill) moves in
    RectTransform* area = handleRect ? handleRect->parentRect() : fillRect ? fillRect->parentRect() : nullptr;
    const Rect r = area ? area->screenRect() : RectTransform::of(gameObject()).screenRect();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float length = horizontal ? r.width : r.height;
    // An area without length has no position to measure and would divide by zero, so the value
    // stays.
    if (length <= 0) return;
    // With the area at x 100 and 200 wide, a pointer at 150 gives 0.25, which becomes 0.75 when
    // reversed.
    float t = clamp01(horizontal ? (point.x - r.x) / length : (point.y - r.y) / length);
    setNormalizedValue(reversed ? 1 - t : t);
}

void Slider::onPointerDown(PointerEventData& data) {
    // The base handler selects the slider; overriding it without this call would lose that.
    Selectable::onPointerDown(data);
    if (data.button == 0 && isInteractable()) follow(data.position);
}

void Slider::onDrag(PointerEventData& data) {
    if (data.button == 0 && isInteractable()) follow(data.position);
}

void Slider::reflect(TypeBuilder<Slider>& t) {
    t.base<Selectable>();
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("direction", &Slider::direction);
    // This field is value_ itself rather than setValue(); onEnable() then places the fill and
    // handle from it.
    t.field("value", &Slider::value_);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::Selectable, "Selectable")
ENGINE_REGISTER_COMPONENT_AS(engine::Button, "Button")
ENGINE_REGISTER_COMPONENT_AS(engine::Slider, "Slider")
