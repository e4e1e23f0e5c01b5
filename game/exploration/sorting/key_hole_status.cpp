// The clock mechanism's state.
#include "game/exploration/sorting/key_hole_status.h"

// Exposes the clock's status to scenes as a reflected field.
void KeyHoleStatus::reflect(engine::TypeBuilder<KeyHoleStatus>& t) {
    t.field("status", &KeyHoleStatus::status);
}

ENGINE_REGISTER_COMPONENT(KeyHoleStatus)
