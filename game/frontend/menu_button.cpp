// The main menu's controller.
#include "game/frontend/menu_button.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/scene_instance.h"
#include "game/foundation/localised/localised_hooks.h"
#include "game/foundation/localised/text_language.h"

engine::Handle<MenuButton> MenuButton::script() {
    static engine::SceneInstance<MenuButton> lookup;
    return lookup.get();
}

namespace {
// Every per-language label of the menu scene registers with the menu.
bool joinMenu(TextLanguage& label) {
    engine::Handle<MenuButton> menu = MenuButton::script();
    if (!menu) return false;
    menu->totalTextLanguge.emplace_back(&label);
    return true;
}

[[maybe_unused]] const bool installed = (LocalisedHooks::joinMenu = joinMenu, true);
}  // namespace

ENGINE_REGISTER_COMPONENT(MenuButton)
