// MenuButton: the main menu's controller. For now it holds what the language labels need: its presence marks
// the menu scene, and every label of the menu registers with it.
#pragma once

#include <vector>

#include "engine/core/registry.h"

class TextLanguage;

class MenuButton : public engine::Component {
  public:
    // The current scene's main menu, or nullptr in a scene without one.
    static engine::Handle<MenuButton> script();

    std::vector<engine::Handle<TextLanguage>> totalTextLanguge;

    static void reflect(engine::TypeBuilder<MenuButton>&) {}
};
