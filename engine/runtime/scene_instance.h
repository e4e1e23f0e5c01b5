// SceneInstance<T>: the one T of the loaded scenes (the scene's fade, its dialogue hub, its journal), looked
// up on first use and again once the one found is gone. It hands out a handle, so a routine that keeps it
// across a wait finds it empty once the object has gone rather than pointing at freed memory:
//   engine::Handle<Fade> Fade::instance() { static engine::SceneInstance<Fade> lookup; return lookup.get(); }
#pragma once

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace engine {

template <class T>
class SceneInstance {
  public:
    // The instance among the active objects (or among all objects), or an empty handle when there is none.
    Handle<T> get(bool includeInactive = false) {
        if (!cached_) cached_ = Engine::current().findObjectOfType<T>(includeInactive);
        return cached_;
    }
    // The same, and an information line with this text in the log when there is none.
    Handle<T> getOrSay(const char* missing, bool includeInactive = false) {
        Handle<T> found = get(includeInactive);
        if (!found) log::info("{0}", missing);
        return found;
    }

  private:
    Handle<T> cached_;
};

}  // namespace engine
