// The clocks: game time (scaled), real time, frame and physics-step durations, and the time scale.
#pragma once

namespace engine {

struct Time {
    static constexpr double kPhysicsStep = 0.02;

    double time = 0;         // game time at the start of this frame (physics time inside a step)
    double physicsTime = 0;  // game time of the last physics step
    double realtime = 0;     // real seconds since start, as the host reported them
    float frameDelta = 0;    // scaled duration of this frame (the step's duration inside a physics step)
    float realDelta = 0;     // real duration of this frame
    float timeScale = 1;
    float maximumDelta = 1.0f / 3;  // longest stretch of game time one frame may cover
    long long frameCount = 0;
    bool inPhysicsStep = false;

    float deltaTime() const { return inPhysicsStep ? static_cast<float>(kPhysicsStep) : frameDelta; }
    float unscaledDeltaTime() const { return realDelta; }
    float fixedDeltaTime() const { return static_cast<float>(kPhysicsStep); }
};

}  // namespace engine
