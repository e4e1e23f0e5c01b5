// The computer adjusters.
#include "game/foundation/display/pc_adjusters.h"

#include "game/foundation/display/screen_shape.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/util/pose.h"

// Both components act once, in start(), so a later change of the values they read has no effect.
// The transform adjuster reads DataManager::playData.IsPc first, which therefore has to be settled
// before the object starts. Position and scale go to any object, while the anchored values and the
// font size need a RectTransform or a Text beside the component and are skipped without one.
engine::RectTransform* Pc_TransformAdjust::rectTrans() {
    return _rectTrans.get();
}

engine::Text* Pc_TransformAdjust::text() {
    return _text.get();
}

void Pc_TransformAdjust::start() {
    if (!DataManager::playData.IsPc) return;
    using screen_shape::isSet;
    if (isSet(adjustedPosition)) pose::setLocalPosition(gameObject(), adjustedPosition);
    if (isSet(localScale)) trans()->setLocalScale(localScale);
    if (engine::RectTransform* rect = rectTrans()) {
        if (isSet(anchoredPosition)) rect->anchoredPosition = anchoredPosition;
        if (isSet(sizeDelta)) rect->sizeDelta = sizeDelta;
        // Min and max are tested separately. A min of (0, 0) counts as not set and leaves the
        // authored anchor, while (0, 0.5) has a squared length of 0.25 and is applied.
        if (isSet(anchors_Min)) rect->anchorMin = anchors_Min;
        if (isSet(anchors_Max)) rect->anchorMax = anchors_Max;
    }
    if (fontSize != 0)
        if (engine::Text* t = text()) {
            t->fontSize = fontSize;
            // The size is written straight into a field, so the text has to be told that it
            // changed.
            t->markDirty();
        }
}

void Pc_TransformAdjust::reflect(engine::TypeBuilder<Pc_TransformAdjust>& t) {
    t.field("adjustedPosition", &Pc_TransformAdjust::adjustedPosition)
        .field("localScale", &Pc_TransformAdjust::localScale)
        .field("anchoredPosition", &Pc_TransformAdjust::anchoredPosition)
        .field("sizeDelta", &Pc_TransformAdjust::sizeDelta)
        .field("anchors_Min", &Pc_TransformAdjust::anchors_Min)
        .field("anchors_Max", &Pc_TransformAdjust::anchors_Max)
        .field("fontSize", &Pc_TransformAdjust::fontSize);
}

void PC_GameOjbectSwitch::start() {
    gameObject().setActive(mobileEnable);
}

void PC_GameOjbectSwitch::reflect(engine::TypeBuilder<PC_GameOjbectSwitch>& t) {
    t.field("pcEnable", &PC_GameOjbectSwitch::pcEnable)
        .field("mobileEnable", &PC_GameOjbectSwitch::mobileEnable)
        .field("switchEnable", &PC_GameOjbectSwitch::switchEnable);
}

ENGINE_REGISTER_COMPONENT(Pc_TransformAdjust)
ENGINE_REGISTER_COMPONENT(PC_GameOjbectSwitch)
