// The main menu's three companions: openMenuText plays the menu's opening and opens its first group,
// MouseSelect moves the cursor to the button under the pointer (in the menu, and among the journal's buttons
// in a story scene), and MenuLevelCheck hides an entry until the player has reached a given level.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/events.h"

namespace engine {
class AudioSource;
class RectTransform;
}  // namespace engine

class MenuButton;
class NoteButton;

class openMenuText : public engine::Component {
  public:
    engine::Handle<MenuButton> menuButton;
    engine::Handle<engine::AudioSource> BGM;

    // Called by the opening animation's events, and by the short opening after a reload.
    void openText();
    void StartBGM();

    void start() override;
    static void reflect(engine::TypeBuilder<openMenuText>& t);

  private:
    engine::Routine MenuStart();
};

class MouseSelect : public engine::Component, public engine::PointerEnterHandler {
  public:
    engine::Handle<engine::RectTransform> Image;  // the highlight moved onto the button
    engine::Handle<MenuButton> menuButton;
    engine::Handle<NoteButton> noteButton;

    void awake() override;
    void onPointerEnter(engine::PointerEventData& data) override;
    static void reflect(engine::TypeBuilder<MouseSelect>& t);
};

class MenuLevelCheck : public engine::Component {
  public:
    int checkLevel = 0;  // the build index the player must have reached

    void start() override;
    static void reflect(engine::TypeBuilder<MenuLevelCheck>& t);
};

// Stacks a menu group's shown entries from the top, one `spacing` apart, so that the entries a save does not
// offer leave no gaps.
class MenuColumn : public engine::Component {
  public:
    float spacing = 52;

    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<MenuColumn>& t);
};
