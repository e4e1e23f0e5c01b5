// A headless test harness: an engine with null backends, scenes loaded by name or file, time stepped exactly,
// objects found by name, and the log captured.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"

namespace engine::test {

class Harness {
  public:
    Harness();
    ~Harness();

    Engine& engine() { return engine_; }
    const LogCapture& log() const { return log_; }
    Time& time() { return engine_.time(); }

    // Loads at once; false (and the reason in the log) when the scene cannot be loaded.
    bool loadScene(std::string_view name);
    bool loadSceneFile(const std::filesystem::path& file);

    // One frame of dt real seconds (default: one physics step, so each frame runs exactly one step).
    void frame(double dt = Time::kPhysicsStep);
    void frames(int count, double dt = Time::kPhysicsStep);
    // Runs frames until this much real time has passed.
    void runFor(double seconds, double dt = Time::kPhysicsStep);
    // Runs frames until the condition holds or the time runs out; true when it held.
    bool runUntil(const std::function<bool()>& condition, double maxSeconds, double dt = Time::kPhysicsStep);
    // A click of the primary button where the pointer is: pressed in one frame, released in the next.
    void click();

    GameObject* find(std::string_view nameOrPath) const { return engine_.find(nameOrPath); }
    // Finds inactive objects too.
    GameObject* findAny(std::string_view name) const;
    Scene* activeScene() const { return engine_.scenes().activeScene(); }

  private:
    LogCapture log_;
    Engine engine_;
};

}  // namespace engine::test
