// The main menu's controller.
#include "game/frontend/menu_button.h"

#include "engine/core/engine.h"
#include "game/foundation/language/text_language.h"

namespace {
engine::Handle<MenuButton> cached;
}

MenuButton* MenuButton::script() {
    if (!cached) cached = engine::Engine::current().findObjectOfType<MenuButton>();
    return cached.get();
}

ENGINE_REGISTER_COMPONENT(MenuButton)
