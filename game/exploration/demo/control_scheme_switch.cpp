// The demo's scheme switch.
#include "game/exploration/demo/control_scheme_switch.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/foundation/save/data_manager.h"

namespace {
void announce() {
    engine::log::info("Controls: {0}", DataManager::playData.IsPc ? "arrow keys" : "taps of the mouse");
}
}  // namespace

void ControlSchemeSwitch::start() {
    DataManager::playData.IsPc = keyboard;
    announce();
}

// A save or a load gives the desktop's record its keyboard scheme back, so the choice is applied anew
// every frame.
void ControlSchemeSwitch::update() {
    const bool toggled = engine::Input::getKeyDown(engine::KeyCode::Tab);
    if (toggled) keyboard = !keyboard;
    DataManager::playData.IsPc = keyboard;
    if (toggled) announce();
}

void ControlSchemeSwitch::reflect(engine::TypeBuilder<ControlSchemeSwitch>& t) {
    t.field("keyboard", &ControlSchemeSwitch::keyboard);
}

ENGINE_REGISTER_COMPONENT(ControlSchemeSwitch)
