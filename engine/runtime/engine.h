// The engine: owns the clocks, the routine scheduler, the systems and the loaded scenes, and runs the frame.
//
// One frame, in order: input; physics steps of 0.02 s of scaled time (each: every component's physics step,
// the physics world, trigger and contact callbacks, routines waiting for the step); pointer events; Start for
// components enabled since the last frame, then every frame step; routines waiting for a frame, for seconds
// or for a condition, and delayed calls; animators; late steps; rendering; end-of-frame routines; deferred
// destruction, then the scene loads requested during the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/host.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/runtime/engine_system.h"

namespace engine {

class SceneManager;
class Resources;

class Engine : public ObjectHost {
  public:
    Engine();
    ~Engine() override;

    // The engine of this run; exactly one exists at a time. The engine is the only object host, so the
    // running host is the running engine.
    static Engine& current() {
        ObjectHost* host = ObjectHost::current();
        if (!host) noEngine();
        return static_cast<Engine&>(*host);
    }
    static bool exists() { return ObjectHost::current() != nullptr; }

    Time& time() { return time_; }
    SceneManager& scenes() const { return *scenes_; }
    Resources& resources() const { return *resources_; }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }
    template <class T>
    T* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Runs one frame covering this many real seconds.
    void runFrame(double realDelta);
    // Game time as a waiting routine sees it (physics time inside a step).
    double gameTimeNow() const { return time_.inPhysicsStep ? time_.physicsTime : time_.time; }

    // Objects. A created object belongs to the active scene (or the given one) and wakes inside the call.
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // Makes an object from a template in data/templates/, at a world position and rotation, optionally under
    // a parent; nullptr (and an error logged) if the template cannot be made.
    GameObject* instantiate(std::string_view templateName, Vec3 position = {}, float rotation = 0,
                            Transform* parent = nullptr);
    // Makes an object from a template under a parent, placed as the template places its root, relative to the
    // parent.
    GameObject* instantiateUnder(std::string_view templateName, Transform* parent);
    // Destroys at the end of this frame, or once the delay (game seconds) has passed.
    void destroy(GameObject* object, float delay = 0);
    void destroy(Component* component, float delay = 0);
    void destroyImmediate(GameObject* object) override;
    void dontDestroyOnLoad(GameObject* object);

    // Finds among the active objects of every loaded scene.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject([&](GameObject& o) {
            if (found || (!includeInactive && !o.activeInHierarchy())) return;
            found = o.getComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (T* t : o.getComponents<T>()) out.push_back(t);
        });
        return out;
    }
    void forEachObject(const std::function<void(GameObject&)>& fn) const;

    // Delayed named calls (Component::invoke and friends end up here).
    void addInvoke(Component& target, std::string_view method, float delay, float period) override;
    void cancelInvokes(Component& target, std::string_view method) override;
    bool isInvoking(const Component& target, std::string_view method) const override;

    // Lifecycle plumbing used by objects, components and scene loading.
    void wakeObject(GameObject& object) override;
    void wakeObjects(const std::vector<GameObject*>& roots) override;
    void onActiveChanged(GameObject& object, bool nowActive) override;
    void onEnabledChanged(Component& component) override;
    void componentAdded(Component& component) override;
    void sceneUnloading(Scene& scene) override {
        for (auto& s : systems_) s->sceneUnloading(scene);
    }

  private:
    struct Invocation {
        Handle<Component> target;
        std::string method;
        double next;
        double period;  // below 0: once
    };
    struct DelayedDestroy {
        Handle<GameObject> object;
        Handle<Component> component;
        double when;
    };

    void wakeTree(GameObject& object);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void registerHooks(Component& c);
    void unregisterHooks(Component& c);
    void runStarts();
    void runInvokes();
    void processDestroys();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void tearDown(GameObject& object);
    void compactHooks();
    void physicsStep();

    [[noreturn]] static void noEngine();

    Time time_;
    double physicsAccumulator_ = 0;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Resources> resources_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<Component*> hooks_[3];  // update, fixed update, late update; nullptr where removed
    bool hooksDirty_ = false;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<GameObject>> pendingDestroy_;
    std::vector<Handle<Component>> pendingComponentDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<Invocation> invokes_;
};

}  // namespace engine
