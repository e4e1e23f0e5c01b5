// The scene-singleton accessor of every concrete chase class: `Current()` gives the scene's one object of
// that class, found on first use and again once it is gone (a new scene searches anew). A scene without one
// logs the error "Could not locate a <class> object. You have to have exactly one <class> in the scene." and
// gets an empty handle.
#pragma once

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/runtime/scene_instance.h"

template <class T>
class SceneSingleton {
  public:
    static engine::Handle<T> Current() {
        static engine::SceneInstance<T> lookup;
        engine::Handle<T> found = lookup.get();
        if (!found) {
            const engine::TypeInfo* info = engine::Registry::instance().byType(typeid(T));
            const std::string name = info ? info->name : typeid(T).name();
            engine::log::error(
                "Could not locate a {0} object. You have to have exactly one {0} in the scene.", name);
        }
        return found;
    }
};
