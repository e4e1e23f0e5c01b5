// SceneSlot: stands in a build-list row whose scene is not built yet. It shows the scene's name and where the
// row leaves to, and leaves there after a few seconds or on a key: Space or Return takes the first exit, the
// digit keys 1 to 9 pick an exit by number. No exit listed means the next build index. The engineer who
// builds the real scene replaces the slot's scene file; nothing else names the slot.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace engine {
class Text;
}

class SceneSlot : public engine::Component {
  public:
    std::vector<std::string> exits;  // scene names; empty: the next build index
    float waitSeconds = 3;           // after the fade-in
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> exitText;

    // Leaves by exit number (0 for the first); a number without an exit is ignored.
    void Leave(int exit);

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<SceneSlot>& t);

  private:
    engine::Routine LeaveAfterWaiting();
    bool leaving_ = false;
};
