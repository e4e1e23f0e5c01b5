// Engine systems: the facilities (input, physics, animation, rendering, sound, ...) that take part in each
// frame at fixed phases. Each registers a factory once; every Engine makes its own instances.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class Engine;
class Scene;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Lower runs first within a phase.
    virtual int order() const { return 0; }
    virtual void beginFrame() {}           // phase 1: poll input
    virtual void physicsStep(float dt) {}  // phase 2, after every behaviour's physics step
    virtual void afterPhysicsStep() {}     // phase 2, trigger and contact callbacks
    virtual void pointerEvents() {}        // phase 3
    virtual void animate(float dt) {}      // phase 6
    virtual void render() {}               // phase 8
    virtual void endFrame() {}             // after deferred destruction
    virtual void sceneUnloading(Scene& scene) {}

    Engine& engine() const { return *engine_; }

  private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

struct SystemFactory {
    std::type_index type;
    std::function<std::unique_ptr<EngineSystem>()> make;
};

std::vector<SystemFactory>& systemFactories();

// Registers a system type from a static initialiser: `static engine::RegisterSystem<PhysicsSystem> reg;`
template <class T>
struct RegisterSystem {
    RegisterSystem() {
        systemFactories().push_back({typeid(T), [] { return std::make_unique<T>(); }});
    }
};

}  // namespace engine
