// PrefabDialog's starts.
#include "game/foundation/story/prefab_dialog.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "game/foundation/text/text_tables.h"

// Starts one dialogue on the scene's hub. Editor flag, trigger areas, presses and scene-bound
// calls all end in startDialogue(), which hands dialogLV to `main`, or to the scene's hub when
// that is unset. It then clears One, which update() and the trigger-area callbacks test before
// starting.
void PrefabDialog::startDialogue() {
    engine::Handle<GameMain> hub = main ? main : GameMain::instance();
    if (hub)
        hub->ObjDialogSet(dialogLV);
    else
        engine::log::error("PrefabDialog on {0}: no dialogue hub for \"{1}\"", name(), dialogLV);
    // Cleared even when no hub was found, so update() logs that error once and not on every frame.
    One = false;
}

void PrefabDialog::TriggerDialog() {
    startDialogue();
}

void PrefabDialog::update() {
    // Not while time stands still (under the paused menu): the dialogue waits for the game to go on.
    if ((status == Status::PlayOnAwake || Trigger) && engine::Engine::current().time().timeScale == 1 && One)
        startDialogue();
}

// `when` names the calling callback's event. The start comes before destroy() because it still
// reads this object's fields.
void PrefabDialog::enteredOrLeft(engine::Collider2D& other, Status when) {
    if (!other.gameObject().compareTag("Player") || status != when || !One) return;
    startDialogue();
    if (OnlyOnce) engine::Engine::current().destroy(&gameObject());
}

void PrefabDialog::onTriggerEnter2D(engine::Collider2D& other) {
    enteredOrLeft(other, Status::OnTriggerEnter);
}

void PrefabDialog::onTriggerExit2D(engine::Collider2D& other) {
    enteredOrLeft(other, Status::OnTriggerExit);
}

// One is not tested here, so without OnlyOnce each press asks the hub again.
void PrefabDialog::onMouseDown() {
    if (status != Status::OnMouseDown) return;
    startDialogue();
    if (OnlyOnce) engine::Engine::current().destroy(&gameObject());
}

void PrefabDialog::reflect(engine::TypeBuilder<PrefabDialog>& t) {
    t.field("dialogLV", &PrefabDialog::dialogLV).names(engine::NameKind::Key, StoryDialogue::kPath);
    t.field("status", &PrefabDialog::status);
    t.field("OnlyOnce", &PrefabDialog::OnlyOnce);
    t.field("One", &PrefabDialog::One);
    t.field("Trigger", &PrefabDialog::Trigger);
    t.field("main", &PrefabDialog::main);
    t.method("TriggerDialog", &PrefabDialog::TriggerDialog);
}

ENGINE_REGISTER_COMPONENT(PrefabDialog)
