// The position tracking.
#include "game/foundation/util/transform_tracking.h"

// Copies the target's world position outright, without smoothing, for both the physics step and
// the late update; when switched off or without a target it leaves the object where it is.
void TransformTracking::Track() {
    if (tracking && trackingTransform) transform().setPosition(trackingTransform->transform().position());
}

void TransformTracking::reflect(engine::TypeBuilder<TransformTracking>& t) {
    t.field("tracking", &TransformTracking::tracking)
        .field("trackingTransform", &TransformTracking::trackingTransform)
        .field("trackingInLateUpdate", &TransformTracking::trackingInLateUpdate);
}

ENGINE_REGISTER_COMPONENT(TransformTracking)
