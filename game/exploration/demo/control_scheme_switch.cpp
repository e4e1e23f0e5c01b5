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

void ControlSchemeSwitch::update() {
    if (!engine::Input::getKeyDown(engine::KeyCode::Tab)) return;
    DataManager::playData.IsPc = !DataManager::playData.IsPc;
    announce();
}

void ControlSchemeSwitch::reflect(engine::TypeBuilder<ControlSchemeSwitch>& t) {
    t.field("keyboard", &ControlSchemeSwitch::keyboard);
}

ENGINE_REGISTER_COMPONENT(ControlSchemeSwitch)
