// The event system: each frame it reads the pointer (the mouse) and the "Submit" and "Cancel" buttons, finds
// the interface element under the pointer (canvases front to back) and sends pointer enter/exit, down, up,
// click, begin drag, drag, drop and end drag (the drop before the end of the drag), and submit and cancel to
// the selected object. Tests feed the pointer directly through processPointer().
#pragma once

#include "engine/runtime/engine.h"
#include "engine/ui/events.h"

namespace engine {

class EventSystem : public EngineSystem {
  public:
    // The running engine's event system (nullptr without an engine).
    static EventSystem* current();

    // How far (pixels) a pressed pointer moves before a drag begins.
    float pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void setSelectedGameObject(GameObject* object) { selected_ = object; }

    // Whether the pointer, where it was last seen, is over an interface element that takes it.
    bool isPointerOverGameObject() const { return pointer_.pointerEnter.get() != nullptr; }
    // Whether the pointer, where it was last seen, is over an element of this canvas (or a canvas inside it).
    bool isPointerOverCanvas(const Canvas& canvas) const;
    const PointerEventData& pointer() const { return pointer_; }

    // One look at the pointer: where it is and whether its left button is held. Presses and releases are the
    // changes of `held` from the previous look.
    void processPointer(Vec2 position, bool held);
    void submit();
    void cancel();

    // Before the pointer picking of colliders, so that their handlers can ask what the pointer is over.
    int order() const override { return -10; }
    void pointerEvents() override;

  private:
    void press(GameObject* over);
    void release(GameObject* over);
    void moveTo(GameObject* over);
    void drag();

    PointerEventData pointer_;
    bool held_ = false;
    bool seen_ = false;
    Handle<GameObject> selected_;
};

}  // namespace engine
