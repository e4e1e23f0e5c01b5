// ControlSchemeSwitch: lets the walk demo be played both ways on the desktop. The scene starts in the scheme
// it names, and the Tab key switches the player controllers between the keyboard scheme and the touch
// scheme (the progress record's IsPc for this run only; the switch saves nothing).
#pragma once

#include "engine/core/registry.h"

class ControlSchemeSwitch : public engine::Component {
  public:
    bool keyboard = true;  // the scheme in use; the scene starts in the one it names

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<ControlSchemeSwitch>& t);
};
