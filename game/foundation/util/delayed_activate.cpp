// The one-after-the-other activation.
#include "game/foundation/util/delayed_activate.h"

void DelayedActivate::start() {
    startRoutine(OpenSections());
}

engine::Routine DelayedActivate::OpenSections() {
    for (size_t i = 0; i < sectionsOpeningObjects.size(); ++i) {
        co_await engine::seconds(sectionsDelayedTime);
        // An object destroyed meanwhile is passed over; the ones after it still come on in their time.
        if (engine::GameObject* o = sectionsOpeningObjects[i].get(); o && !o->activeSelf())
            o->setActive(true);
    }
}

void DelayedActivate::reflect(engine::TypeBuilder<DelayedActivate>& t) {
    t.field("sectionsDelayedTime", &DelayedActivate::sectionsDelayedTime)
        .field("sectionsOpeningObjects", &DelayedActivate::sectionsOpeningObjects);
}

ENGINE_REGISTER_COMPONENT(DelayedActivate)
