// Calling a component's hook so that what it throws is logged ("Exception in Type.hook on name: what") and
// the caller goes on with the next one.
#pragma once

#include <exception>

#include "engine/core/object.h"

namespace engine {

namespace detail {
void logHookException(const Component& c, const char* hook, const char* what);
}

template <class F>
void guarded(const Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        detail::logHookException(c, hook, e.what());
    } catch (...) {
        detail::logHookException(c, hook, nullptr);
    }
}

// Calls a hook on every component of an object, each guarded, while the object lives; nothing once the
// object is being destroyed.
template <class F>
void sendToComponents(GameObject* object, const char* hook, F&& call) {
    Handle<GameObject> alive(object);
    if (object->destroyed()) return;
    for (size_t i = 0; alive && i < object->components().size(); ++i) {
        Component& c = *object->components()[i];
        guarded(c, hook, [&] { call(c); });
    }
}

}  // namespace engine
