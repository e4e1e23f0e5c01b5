// The reference-resolution holder.
#include "game/foundation/display/adaptive.h"

// Exposes the stored reference resolution by name and registers the component.
void Adaptive::reflect(engine::TypeBuilder<Adaptive>& t) {
    t.field("ResolutionReference", &Adaptive::ResolutionReference);
}

ENGINE_REGISTER_COMPONENT(Adaptive)
