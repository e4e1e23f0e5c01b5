// ObjectHost: what the scene graph asks of the engine that runs it (the lifecycle calls, the routine
// scheduler and the delayed named calls). The engine implements it; core code reaches the running one here
// and never the engine itself, so the layers above core may include core and not the other way round.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;
class GameObject;
class Scene;

class ObjectHost {
  public:
    ObjectHost(const ObjectHost&) = delete;
    ObjectHost& operator=(const ObjectHost&) = delete;

    // The host of this run, or nullptr when none runs; exactly one exists at a time.
    static ObjectHost* current() { return current_; }

    // The routines of this run.
    Scheduler& scheduler() { return scheduler_; }
    // Wakes an object made outside the frame (a loaded scene's roots): Awake, then OnEnable, down the tree.
    virtual void wakeObject(GameObject& object) = 0;
    // Wakes several new objects as one world: all of them can be found from the first wake-up on.
    virtual void wakeObjects(const std::vector<GameObject*>& roots) = 0;
    virtual void destroyImmediate(GameObject* object) = 0;
    // A scene is about to go: the facilities forget what they hold of it.
    virtual void sceneUnloading(Scene& scene) = 0;
    // An object or component came alive, changed its active state or its enabled flag.
    virtual void componentAdded(Component& component) = 0;
    virtual void onActiveChanged(GameObject& object, bool nowActive) = 0;
    virtual void onEnabledChanged(Component& component) = 0;
    // Delayed named calls (Component::invoke and friends).
    virtual void addInvoke(Component& target, std::string_view method, float delay, float period) = 0;
    virtual void cancelInvokes(Component& target, std::string_view method) = 0;
    virtual bool isInvoking(const Component& target, std::string_view method) const = 0;

  protected:
    ObjectHost();
    virtual ~ObjectHost();

  private:
    static inline ObjectHost* current_ = nullptr;
    ObjectHost* previous_ = nullptr;
    Scheduler scheduler_;
};

namespace detail {
// Moves an object and its descendants into another scene; a reparented object follows its new parent's
// scene. The scene module installs it.
inline void (*moveToScene)(GameObject& object, Scene& scene) = nullptr;
}  // namespace detail

}  // namespace engine
