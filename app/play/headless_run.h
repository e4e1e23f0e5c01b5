// A headless run: frames of kFrameTime each, drawn only when a picture is taken, the trace written as one
// JSON object a line, and a play script's steps played between the frames.
//
// A trace line is {"frame": F, "time": T, "event": KIND, FIELD: VALUE ...}: the frame it happened in (0
// before the first), the game time at that frame's start, then the event's fields (engine/core/trace.h). The
// run ends with {"event": "end", "status": S, "message": M}.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/play/play_script.h"

namespace engine {
class Engine;
}

namespace play {

struct RunSettings {
    const Script* script = nullptr;    // none: the run only counts its frames
    std::FILE* trace = nullptr;        // where the JSON lines go, or nullptr
    std::optional<long long> frames;   // the hard limit (without a script, the run's length: default 1)
    std::filesystem::path screenshot;  // the last frame as PNG, or empty
    // Adds wall times to the trace: `load-time` (scene, ms) after each frame that loaded a scene, and
    // `slowest-frame` (scene, frame, ms) before the end for the slowest of the other frames. Off by
    // default, so that a run's trace repeats exactly.
    bool timing = false;
    // Runs once the trace listens, before the first frame (settings the run sets, the first scene's request).
    std::function<void()> beforeFirstFrame;
};

// Runs the engine. Returns the exit status: 0 when the script ran
// to its end (or the frames were run), 1 when a step failed or the frame limit came first; the reason goes
// to standard error with the script's file and line and the last events.
int runHeadless(engine::Engine& engine, const RunSettings& settings);

}  // namespace play
