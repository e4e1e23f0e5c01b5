// Where an object stands, for the helpers that move world objects and interface elements alike: a world
// object by its transform, an interface element by its pivot's place on the screen (the engine lays
// elements out from their rectangles, not from their transforms). Angles are Euler angles in degrees, of
// which the engine turns objects about z only.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace pose {

inline engine::Vec3 position(engine::GameObject& object) {
    if (auto* rect = object.getComponent<engine::RectTransform>()) {
        engine::Vec2 p = rect->screenPosition();
        return {p.x, p.y, 0};
    }
    return object.transform().position();
}

inline void setPosition(engine::GameObject& object, engine::Vec3 p) {
    if (auto* rect = object.getComponent<engine::RectTransform>())
        rect->setScreenPosition({p.x, p.y});
    else
        object.transform().setPosition(p);
}

// The position relative to the parent: for an interface element, its pivot relative to the parent's pivot
// in the parent's units (z does not apply).
inline void setLocalPosition(engine::GameObject& object, engine::Vec3 p) {
    if (auto* rect = object.getComponent<engine::RectTransform>()) {
        engine::RectFrame parent;
        if (engine::RectTransform* r = rect->parentRect()) parent = r->frame();
        rect->setScreenPosition(parent.toScreen({p.x, p.y}));
    } else {
        object.transform().setLocalPosition(p);
    }
}

inline engine::Vec3 eulerAngles(engine::GameObject& object) {
    return {0, 0, object.transform().rotation()};
}

inline void setEulerAngles(engine::GameObject& object, engine::Vec3 euler) {
    object.transform().setRotation(euler.z);
}

}  // namespace pose
