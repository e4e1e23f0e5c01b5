// DelayedActivate: switches on a list of objects one after the other, one every sectionsDelayedTime game
// seconds from the component's start.
#pragma once

#include <vector>

#include "engine/core/registry.h"

class DelayedActivate : public engine::Component {
  public:
    float sectionsDelayedTime = 0;
    std::vector<engine::Handle<engine::GameObject>> sectionsOpeningObjects;

    void start() override;
    static void reflect(engine::TypeBuilder<DelayedActivate>& t);

  private:
    engine::Routine OpenSections();
};
