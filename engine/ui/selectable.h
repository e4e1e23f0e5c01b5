// Controls: Selectable (interactable, selected on press), Button (pressed by a pointer click, by "Submit"
// while selected, or from code) and Slider (a value between a minimum and a maximum, set by pointer or code).
#pragma once

#include "engine/ui/events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Selectable : public Component, public PointerDownHandler {
  public:
    bool interactable = true;

    // Its own flag and every canvas group above it.
    bool isInteractable() const;
    void onPointerDown(PointerEventData& data) override;
    static void reflect(TypeBuilder<Selectable>& t);
};

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
  public:
    UiEvent<> onClick;

    // Presses the button as a click would (nothing when it is not interactable or not active).
    void click();
    void onPointerClick(PointerEventData& data) override;
    void onSubmit(BaseEventData& data) override;
    static void reflect(TypeBuilder<Button>& t);
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ENGINE_ENUM_NAMES(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")

class Slider : public Selectable, public DragHandler {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // The fill stretches from the start to the value; the handle sits at the value.
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds, with wholeNumbers); onValueChanged hears a change.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(lerp(minValue, maxValue, t)); }

    void onEnable() override { updateVisuals(); }
    void onPointerDown(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    static void reflect(TypeBuilder<Slider>& t);

  private:
    void set(float v, bool notify);
    void updateVisuals();
    void follow(Vec2 screenPoint);
    float value_ = 0;
};

}  // namespace engine
