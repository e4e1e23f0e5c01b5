// EventTrigger: calls bound in the scene when the pointer goes down on an interface element and when that
// press is let go (wherever the pointer is then), for controls that act while they are held, such as the
// left and right buttons of a touch screen. A disabled trigger hears nothing.
#pragma once

#include "engine/ui/events.h"
#include "engine/ui/ui_event.h"

namespace engine {

class EventTrigger : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    UiEvent<> pointerDown;
    UiEvent<> pointerUp;

    void onPointerDown(PointerEventData& data) override;
    void onPointerUp(PointerEventData& data) override;
    static void reflect(TypeBuilder<EventTrigger>& t);
};

}  // namespace engine
