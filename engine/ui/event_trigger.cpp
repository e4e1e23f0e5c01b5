// The press-and-release trigger.
#include "engine/ui/event_trigger.h"

namespace engine {

// Passes left-button down and up events to the bound calls while the component is active and
// enabled, with the trigger itself as argument; reflect() registers both fields by name.
void EventTrigger::onPointerDown(PointerEventData& data) {
    if (data.button == 0 && isActiveAndEnabled()) pointerDown.invoke(*this);
}

void EventTrigger::onPointerUp(PointerEventData& data) {
    if (data.button == 0 && isActiveAndEnabled()) pointerUp.invoke(*this);
}

void EventTrigger::reflect(TypeBuilder<EventTrigger>& t) {
    t.field("pointerDown", &EventTrigger::pointerDown).field("pointerUp", &EventTrigger::pointerUp);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::EventTrigger, "EventTrigger")
