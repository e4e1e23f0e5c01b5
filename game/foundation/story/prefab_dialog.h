// PrefabDialog: starts one dialogue of the scene's hub from an editor flag, a trigger area the player enters
// or leaves, or a press on its object.
#pragma once

#include <string>

#include "engine/core/registry.h"
#include "game/foundation/story/game_main.h"

class PrefabDialog : public engine::Component {
  public:
    enum class Status { Normal = 0, PlayOnAwake = 1, OnTriggerEnter = 2, OnTriggerExit = 3, OnMouseDown = 4 };

    std::string dialogLV;
    Status status = Status::Normal;
    bool OnlyOnce = false;          // destroy the object after a trigger-area or press start
    bool One = true;                // the dialogue may still start
    bool Trigger = false;           // set by the scene or an animation to start it
    engine::Handle<GameMain> main;  // the scene's hub when unset

    // Starts the dialogue whatever the state (bound in scenes).
    void TriggerDialog();

    void update() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    void onMouseDown() override;
    static void reflect(engine::TypeBuilder<PrefabDialog>& t);

  private:
    void startDialogue();
    void enteredOrLeft(engine::Collider2D& other, Status when);
};
ENGINE_ENUM_NAMES(PrefabDialog::Status, "Normal", "PlayOnAwake", "OnTriggerEnter", "OnTriggerExit",
                  "OnMouseDown")
