// The error screen. When a scene cannot load (a broken or missing scene file, build list or data folder)
// the game cannot go on, and the last picture (often a fade's black) would stay for good. Instead every
// scene is unloaded and a plain screen says what failed, with the file and the place, until the player
// closes the window.
#pragma once

#include <string>

#include "engine/core/registry.h"

namespace engine {
class Engine;
}

class ErrorScreen : public engine::Component {
  public:
    // Puts the watcher in the scene that outlives scene loads: from then on, the frame after a scene load
    // fails, the error screen takes over.
    static ErrorScreen* watch(engine::Engine& engine);

    // Unloads every scene and shows the message (once; later calls change nothing).
    void show(const std::string& message);
    // What the screen shows; "" while the game runs.
    const std::string& message() const { return message_; }

    void update() override;
    static void reflect(engine::TypeBuilder<ErrorScreen>&) {}

  private:
    std::string message_;
};
