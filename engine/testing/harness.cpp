// The headless harness.
#include "engine/testing/harness.h"

#include "engine/input/input.h"

namespace engine::test {

// Drives an engine from test code: scenes load at once, and time moves only when a helper runs a
// frame with a chosen step. The timed helpers measure against the engine's own realtime, not the
// wall clock.
Harness::Harness() = default;
Harness::~Harness() = default;

bool Harness::loadScene(std::string_view name) {
    return engine_.scenes().loadNow(name);
}

bool Harness::loadSceneFile(const std::filesystem::path& file) {
    return engine_.scenes().loadFileNow(file);
}

void Harness::frame(double dt) {
    engine_.runFrame(dt);
}

void Harness::frames(int count, double dt) {
    for (int i = 0; i < count; ++i) engine_.runFrame(dt);
}

void Harness::runFor(double seconds, double dt) {
    // The tiny allowance absorbs rounding in the summed steps, which could otherwise cost one
    // extra frame.
    const double end = engine_.time().realtime + seconds - 1e-9;
    while (engine_.time().realtime < end) engine_.runFrame(dt);
}

bool Harness::runUntil(const std::function<bool()>& condition, double maxSeconds, double dt) {
    const double end = engine_.time().realtime + maxSeconds;
    // The condition is tested before the time limit, so one that already holds runs no frame.
    while (!condition()) {
        if (engine_.time().realtime >= end) return false;
        engine_.runFrame(dt);
    }
    return true;
}

void Harness::click() {
    InputInjector::mouseDown(0);
    frame();
    InputInjector::mouseUp(0);
    frame();
}

GameObject* Harness::findAny(std::string_view name) const {
    GameObject* found = nullptr;
    engine_.forEachObject([&](GameObject& o) {
        if (!found && o.name == name) found = &o;
    });
    return found;
}

}  // namespace engine::test
