// AreaTrigger: fires its scene event once, when the first object of one of the chosen layers enters its
// trigger area.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/ui_event.h"

namespace engine {
class Collider2D;
}

class AreaTrigger : public engine::Component {
  public:
    int entererLayer = 0;  // layer mask
    engine::UiEvent<> triggerEvent;
    bool isTriggered = false;  // never cleared

    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<AreaTrigger>& t);
};
