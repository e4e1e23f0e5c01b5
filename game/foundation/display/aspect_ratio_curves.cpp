// The ratio-curve adapters.
#include "game/foundation/display/aspect_ratio_curves.h"

#include "game/foundation/display/screen_shape.h"

// Sets a camera's orthographic size or an interface element's size by evaluating curves at the
// current screen ratio. Each component does this once, when it starts, on a sibling fetched
// through its accessor, and does nothing if that sibling is absent. A later change of the screen's
// shape is therefore not followed.
engine::Camera* AspectRatioCurve_Camera::Camera() {
    return _camera.get();
}

void AspectRatioCurve_Camera::start() {
    if (engine::Camera* camera = Camera())
        camera->orthographicSize = aspectRatioCurve_OrthographicSize.evaluate(screen_shape::ratio());
}

void AspectRatioCurve_Camera::reflect(engine::TypeBuilder<AspectRatioCurve_Camera>& t) {
    t.field("aspectRatioCurve_OrthographicSize", &AspectRatioCurve_Camera::aspectRatioCurve_OrthographicSize);
}

engine::Camera* MutilPlatformAspectRatioCurve_Camera::Camera() {
    return _camera.get();
}

// The platform is not consulted here: the mobile curve sets the size wherever this runs, replacing
// the value the camera had.
void MutilPlatformAspectRatioCurve_Camera::start() {
    if (engine::Camera* camera = Camera())
        camera->orthographicSize = aspectRatioCurve_Mobile_OrthographicSize.evaluate(screen_shape::ratio());
}

void MutilPlatformAspectRatioCurve_Camera::reflect(
    engine::TypeBuilder<MutilPlatformAspectRatioCurve_Camera>& t) {
    t.field("aspectRatioCurve_StandaloneConsole_OrthographicSize",
            &MutilPlatformAspectRatioCurve_Camera::aspectRatioCurve_StandaloneConsole_OrthographicSize)
        .field("aspectRatioCurve_Mobile_OrthographicSize",
               &MutilPlatformAspectRatioCurve_Camera::aspectRatioCurve_Mobile_OrthographicSize);
}

engine::RectTransform* AspectRatioCurve_RectTransform::RectTransform() {
    return _rectTransform.get();
}

void AspectRatioCurve_RectTransform::start() {
    engine::RectTransform* rect = RectTransform();
    if (!rect) return;
    const float r = screen_shape::ratio();
    // Both axes are read at the same ratio and scaled together: curve values of 1.92 and 1.08 give
    // a sizeDelta of 1920 by 1080.
    rect->sizeDelta =
        engine::Vec2{aspectRatioCurve_SizeDeltaX.evaluate(r), aspectRatioCurve_SizeDeltaY.evaluate(r)} *
        1000.0f;
}

void AspectRatioCurve_RectTransform::reflect(engine::TypeBuilder<AspectRatioCurve_RectTransform>& t) {
    t.field("aspectRatioCurve_SizeDeltaX", &AspectRatioCurve_RectTransform::aspectRatioCurve_SizeDeltaX)
        .field("aspectRatioCurve_SizeDeltaY", &AspectRatioCurve_RectTransform::aspectRatioCurve_SizeDeltaY);
}

ENGINE_REGISTER_COMPONENT(AspectRatioCurve_Camera)
ENGINE_REGISTER_COMPONENT(MutilPlatformAspectRatioCurve_Camera)
ENGINE_REGISTER_COMPONENT(AspectRatioCurve_RectTransform)
