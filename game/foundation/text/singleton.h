// Singleton<T>: the generic base of scene components that exist once. `Current` finds the scene's one T, or
// makes one that is kept across scene loads. Its lock is re-entrant: a T that reads Current while it wakes
// (inside the making of it) gets the one being made.
#pragma once

#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/runtime/engine.h"

template <class T>
class Singleton : public engine::Component {
  public:
    static T* Current() {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (!_current) {
            auto& engine = engine::Engine::current();
            auto all = engine.findObjectsOfType<T>();
            if (all.size() > 1)
                engine::log::error(
                    "[Singleton] Something went really wrong - there should never be more than 1 singleton! "
                    "Reopening "
                    "the scene might fix it.");
            if (!all.empty()) {
                _current = all.front();
            } else {
                std::string typeName = engine::Registry::instance().byType(typeid(T))
                                           ? engine::Registry::instance().byType(typeid(T))->name
                                           : std::string(typeid(T).name());
                engine::GameObject* holder = engine.createObject("(singleton) " + typeName);
                _current = holder->addComponent<T>();
                engine.dontDestroyOnLoad(holder);
                engine::log::info(
                    "[Singleton] An instance of {0} is needed in the scene, so '{1}' was created and "
                    "kept across scene loads.",
                    typeName, holder->name);
            }
        }
        return _current.get();
    }

    void onDestroy() override {
        if (_current.get() == static_cast<T*>(this)) _current.reset();
    }

  private:
    static inline engine::Handle<T> _current;
    static inline std::recursive_mutex _lock;
};
