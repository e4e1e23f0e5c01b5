// The notch-screen adjusters.
#include "game/foundation/display/iphonex_adjusters.h"

#include "engine/ui/canvas.h"
#include "game/foundation/display/screen_shape.h"
#include "game/foundation/util/pose.h"

// Each component here acts once, in start(), and leaves the scene's authored values alone unless
// screen_shape::isNotch() holds. Animator, canvas, scaler and rect are looked up on the same
// object and tested before use, so an object without one skips that step and still gets the
// others. The reflect methods tie the public fields to the names they are described by.
engine::Animator* IPhoneX_AnimatorSwitch::anim() {
    return _anim.get();
}

void IPhoneX_AnimatorSwitch::start() {
    if (!screen_shape::isNotch()) return;
    if (engine::Animator* a = anim()) a->setController(switchedAnimator);
}

void IPhoneX_AnimatorSwitch::reflect(engine::TypeBuilder<IPhoneX_AnimatorSwitch>& t) {
    t.field("switchedAnimator", &IPhoneX_AnimatorSwitch::switchedAnimator);
}

void IPhoneX_CanvasSetting::start() {
    if (!screen_shape::isNotch()) return;
    // The canvas is about to draw through this camera, so an inactive camera object is switched on
    // first.
    if (renderCamera && !renderCamera->gameObject().activeInHierarchy())
        renderCamera->gameObject().setActive(true);
    if (auto* canvas = getComponent<engine::Canvas>()) {
        // Through the note camera, on the note layer, in front of what else is there.
        canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = renderCamera;
        canvas->sortingLayerName = "Note";
        // Added to the authored order instead of replacing it, so canvases moved this way keep
        // their order among themselves: 2 and 5 become 1002 and 1005.
        canvas->sortingOrder += 1000;
    }
    if (auto* scaler = getComponent<engine::CanvasScaler>()) {
        if (adjustScalerReferenceResolution) scaler->referenceResolution = scalerReferenceResolution;
        // A flag decides here, not a zero test, so a match of 0 can be applied too.
        if (adjustScalerMatch) scaler->matchWidthOrHeight = scalerScalerMatch;
    }
}

void IPhoneX_CanvasSetting::reflect(engine::TypeBuilder<IPhoneX_CanvasSetting>& t) {
    t.field("renderCamera", &IPhoneX_CanvasSetting::renderCamera)
        .field("adjustScalerReferenceResolution", &IPhoneX_CanvasSetting::adjustScalerReferenceResolution)
        .field("scalerReferenceResolution", &IPhoneX_CanvasSetting::scalerReferenceResolution)
        .field("adjustScalerMatch", &IPhoneX_CanvasSetting::adjustScalerMatch)
        .field("scalerScalerMatch", &IPhoneX_CanvasSetting::scalerScalerMatch);
}

engine::RectTransform* IPhoneX_TransformAdjust::rectTrans() {
    return _rectTrans.get();
}

void IPhoneX_TransformAdjust::start() {
    if (!screen_shape::isNotch()) return;
    // Each vector is tested as a whole: (0, 0, 0.5) has a squared length of 0.25, so it is applied
    // with its zero x and y included.
    if (screen_shape::isSet(adjustedPosition)) pose::setLocalPosition(gameObject(), adjustedPosition);
    if (screen_shape::isSet(localScale)) trans()->setLocalScale(localScale);
    if (screen_shape::isSet(sizeDelta))
        if (engine::RectTransform* rect = rectTrans()) rect->sizeDelta = sizeDelta;
}

void IPhoneX_TransformAdjust::reflect(engine::TypeBuilder<IPhoneX_TransformAdjust>& t) {
    t.field("adjustedPosition", &IPhoneX_TransformAdjust::adjustedPosition)
        .field("localScale", &IPhoneX_TransformAdjust::localScale)
        .field("sizeDelta", &IPhoneX_TransformAdjust::sizeDelta);
}

ENGINE_REGISTER_COMPONENT(IPhoneX_AnimatorSwitch)
ENGINE_REGISTER_COMPONENT(IPhoneX_CanvasSetting)
ENGINE_REGISTER_COMPONENT(IPhoneX_TransformAdjust)
