// The once-only trigger area.
#include "game/chase/framework/chase_trigger_area.h"

#include "engine/physics/physics.h"

// Sets isTrigger on the first contact tagged "Player" and only then calls the derived class's
// Fire, so a contact during Fire changes nothing.
void ChaseTriggerArea::onTriggerEnter2D(engine::Collider2D& other) {
    if (isTrigger || !other.gameObject().compareTag("Player")) return;
    isTrigger = true;
    Fire();
}

void ChaseTriggerArea::reflect(engine::TypeBuilder<ChaseTriggerArea>& t) {
    t.field("isTrigger", &ChaseTriggerArea::isTrigger);
}

ENGINE_REGISTER_COMPONENT(ChaseTriggerArea)
