// The main menu's opening, pointer hover and level gate.
#include "game/frontend/menu_companions.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/save/data_manager.h"
#include "game/frontend/menu_button.h"

// ---- openMenuText
// -------------------------------------------------------------------------------------------

void openMenuText::openText() {
    if (menuButton) menuButton->OpenGroups(menuButton->currentGroup);
}

// Runs at the end of the short opening, or by an animation event in the long one, so MenuStart
// does not call it on its second path.
void openMenuText::StartBGM() {
    if (BGM) BGM->play();
}

void openMenuText::start() {
    startRoutine(MenuStart());
}

engine::Routine openMenuText::MenuStart() {
    engine::Handle<Fade> fade = Fade::instance();
    auto* animator = getComponent<engine::Animator>();
    if (!DataManager::playData.sceneToHere) {
        // Back from a language change or a story scene: the short opening.
        if (animator) animator->play("cameraMove_");
        if (fade) fade->FadeIn(1);
        // The group opens and the music starts after this wait, so neither begins while the scene
        // fade is still running.
        co_await Fade::physicsStepsWhileFading(fade);
        openText();
        StartBGM();
    } else {
        // From the boot: the zoom-out opens the menu and starts the music by its events.
        co_await Fade::physicsStepsWhileFading(fade);
        if (animator) animator->play("cameraMove_ZoomOut");
    }
}

void openMenuText::reflect(engine::TypeBuilder<openMenuText>& t) {
    t.field("menuButton", &openMenuText::menuButton).field("BGM", &openMenuText::BGM);
    t.method("openText", &openMenuText::openText).method("StartBGM", &openMenuText::StartBGM);
}

// ---- MouseSelect
// --------------------------------------------------------------------------------------------

void MouseSelect::awake() {
    // The menu's controller is looked up first and wins in onPointerEnter; the journal's buttons
    // are used only where no MenuButton exists.
    menuButton = MenuButton::script();
    noteButton = NoteButton::current();
}

// This component sits on a child of the button, so the button is fetched from the parent. The
// highlight is placed in screen space and therefore need not share a parent with the button.
void MouseSelect::onPointerEnter(engine::PointerEventData&) {
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    auto* button = parent->gameObject().getComponent<engine::Button>();
    if (Image) Image->setScreenPosition(engine::RectTransform::of(parent->gameObject()).screenPosition());
    if (menuButton) {
        menuButton->currentButton = button;
        auto& list = menuButton->currentGroupsButton;
        auto at = std::find(list.begin(), list.end(), engine::Handle<engine::Button>(button));
        // The index moves only when the button belongs to the group on show. It has to agree with
        // currentButton, because the keyboard's next step counts from it.
        if (at != list.end()) menuButton->currentButtonInt = static_cast<int>(at - list.begin());
    } else if (noteButton) {
        noteButton->currentButton = button;
    }
}

void MouseSelect::reflect(engine::TypeBuilder<MouseSelect>& t) {
    t.field("Image", &MouseSelect::Image);
}

// ---- MenuLevelCheck
// -----------------------------------------------------------------------------------------

void MenuLevelCheck::start() {
    // The level itself counts as reached: with checkLevel 5, a save at 4 hides the entry and a
    // save at 5 keeps it. The test runs once, at start.
    if (DataManager::playData.HighestLevel < checkLevel) gameObject().setActive(false);
}

void MenuLevelCheck::reflect(engine::TypeBuilder<MenuLevelCheck>& t) {
    t.field("checkLevel", &MenuLevelCheck::checkLevel);
}

// ---- MenuColumn
// ---------------------------------------------------------------------------------------------

void MenuColumn::lateUpdate() {
    // y is the distance already used, and is negated because anchored positions grow upwards. With
    // a spacing of 52 and the second of three entries inactive, the first lands at 0 and the third
    // at -52. Inactive entries keep their old position.
    float y = 0;
    for (engine::Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        engine::RectTransform::of(child->gameObject()).anchoredPosition.y = -y;
        y += spacing;
    }
}

void MenuColumn::reflect(engine::TypeBuilder<MenuColumn>& t) {
    t.field("spacing", &MenuColumn::spacing);
}

ENGINE_REGISTER_COMPONENT(openMenuText)
ENGINE_REGISTER_COMPONENT(MouseSelect)
ENGINE_REGISTER_COMPONENT(MenuLevelCheck)
ENGINE_REGISTER_COMPONENT(MenuColumn)
