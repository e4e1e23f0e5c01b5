// The area trigger.
#include "game/exploration/sorting/area_trigger.h"

#include "engine/physics/physics.h"
#include "game/foundation/util/misc.h"

// Calls triggerEvent for the first entering collider whose layer passes the mask, then ignores
// later ones through the isTriggered latch.
void AreaTrigger::onTriggerEnter2D(engine::Collider2D& other) {
    if (isTriggered) return;
    using Orvanne::Miscellaneous::Misc;
    if (Misc::IsntCotainLayerMask(entererLayer, other.gameObject().layer)) return;
    // Latched before the call, so an entry while the listeners run can't fire it again.
    isTriggered = true;
    triggerEvent.invoke(*this);
}

void AreaTrigger::reflect(engine::TypeBuilder<AreaTrigger>& t) {
    t.field("entererLayer", &AreaTrigger::entererLayer)
        .field("triggerEvent", &AreaTrigger::triggerEvent)
        .field("isTriggered", &AreaTrigger::isTriggered);
}

ENGINE_REGISTER_COMPONENT(AreaTrigger)
