// Pointer and button events for the interface, in the order the controls expect them.
#include "engine/ui/event_system.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

// Turns a pointer position and a held flag into interface events. Each look casts a ray through
// the canvases, then runs press or release, then the enter and exit changes, then the drag, all
// sharing the one pointer_ record that handlers receive. Presses and releases are found by
// comparing with held_ from the look before. Events go either to one known object through
// execute(), or to the nearest ancestor with a handler through executeHierarchy(). Submit and
// cancel bypass the pointer and go to the selected object alone.
RegisterSystem<EventSystem> registerEventSystem;

bool takes(Component* c) {
    return c && c->isActiveAndEnabled();
}

// Sends an event to the object's own handlers; true when one heard it. A handler that throws is logged and
// the others still hear the event.
template <class H, class F>
bool execute(GameObject* object, F&& call) {
    if (!object || !object->activeInHierarchy()) return false;
    // Handles are gathered before any call, because a handler may add or remove components and so
    // upset a loop over the live list.
    std::vector<Handle<Component>> list;
    for (auto& c : object->components()) list.emplace_back(c.get());
    bool heard = false;
    for (auto& handle : list) {
        Component* c = handle.get();
        // Checked just before each call, so a component that an earlier handler disabled no longer
        // hears this event.
        if (!takes(c)) continue;
        if (auto* handler = dynamic_cast<H*>(c)) {
            heard = true;
            try {
                call(*handler);
            } catch (const std::exception& e) {
                log::error("Exception in an interface event on {0}: {1}", c->name(), e.what());
            }
        }
    }
    return heard;
}

// The object itself or its nearest ancestor that has a handler for the event.
template <class H>
GameObject* handlerFor(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject().components())
            if (takes(c.get()) && dynamic_cast<H*>(c.get())) return &t->gameObject();
    }
    return nullptr;
}

template <class H, class F>
GameObject* executeHierarchy(GameObject* object, F&& call) {
    GameObject* target = handlerFor<H>(object);
    execute<H>(target, call);
    return target;
}

// Leaf first, root last; empty for null.
std::vector<GameObject*> chain(GameObject* leaf) {
    std::vector<GameObject*> out;
    for (Transform* t = leaf ? &leaf->transform() : nullptr; t; t = t->parent())
        out.push_back(&t->gameObject());
    return out;
}

}  // namespace

EventSystem* EventSystem::current() {
    return Engine::exists() ? Engine::current().system<EventSystem>() : nullptr;
}

bool EventSystem::isPointerOverCanvas(const Canvas& canvas) const {
    auto* canvases = CanvasSystem::current();
    // Casts afresh at the last position, limited to this canvas, so the answer doesn't depend on
    // which element is in front overall.
    return seen_ && canvases && !canvases->raycast(pointer_.position, &canvas).empty();
}

void EventSystem::pointerEvents() {
    // The buttons come before the pointer, so they act on the selection as it stood before this
    // frame's press.
    if (Input::getButtonDown("Submit")) submit();
    if (Input::getButtonDown("Cancel")) cancel();
    processPointer(Input::mousePosition(), Input::getMouseButton(0));
}

void EventSystem::submit() {
    BaseEventData data;
    data.selectedObject = selected_;
    execute<SubmitHandler>(selected_.get(), [&](SubmitHandler& h) { h.onSubmit(data); });
}

void EventSystem::cancel() {
    BaseEventData data;
    data.selectedObject = selected_;
    execute<CancelHandler>(selected_.get(), [&](CancelHandler& h) { h.onCancel(data); });
}

void EventSystem::processPointer(Vec2 position, bool held) {
    RaycastResult hit;
    if (auto* canvases = CanvasSystem::current()) {
        auto hits = canvases->raycast(position);
        if (!hits.empty()) hit = hits.front();
    }
    // The first look has no earlier position, so its delta is zero rather than a jump from the
    // origin.
    pointer_.delta = seen_ ? position - pointer_.position : Vec2{};
    pointer_.position = position;
    pointer_.pointerCurrentRaycast = hit;
    pointer_.selectedObject = selected_;
    seen_ = true;
    const bool pressed = held && !held_, released = !held && held_;
    held_ = held;
    GameObject* over = hit.gameObject.get();
    // drag() must come last: a press has by then zeroed the delta, and a release has cleared
    // pointerDrag, so neither look also sends a drag.
    if (pressed) press(over);
    if (released) release(over);
    moveTo(over);
    drag();
}

void EventSystem::press(GameObject* over) {
    PointerEventData& p = pointer_;
    p.used = false;
    p.eligibleForClick = true;
    p.delta = {};
    p.dragging = false;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    // a press elsewhere than on the selected control deselects it (a control selects itself on its down
    // event)
    GameObject* selectable = nullptr;
    for (GameObject* o : chain(over))
        if (o->getComponent<Selectable>()) {
            selectable = o;
            break;
        }
    // Cleared before the down event, so a control that selects itself in its handler stays
    // selected. A press on empty space gives null here and clears the selection too.
    if (selectable != selected_.get()) selected_.reset();
    GameObject* pressedObject =
        executeHierarchy<PointerDownHandler>(over, [&](PointerDownHandler& h) { h.onPointerDown(p); });
    // An object that hears only clicks still has to be remembered as pressed, or release() could
    // not match it.
    if (!pressedObject) pressedObject = handlerFor<PointerClickHandler>(over);
    p.clickCount = pressedObject && pressedObject == p.pointerPress.get() ? p.clickCount + 1 : 1;
    p.pointerPress = pressedObject;
    p.rawPointerPress = over;
    // Looked up separately from the press: for a button inside a draggable list, the button is
    // pressed while the list is what drags.
    p.pointerDrag = handlerFor<DragHandler>(over);
}

void EventSystem::release(GameObject* over) {
    PointerEventData& p = pointer_;
    GameObject* pressed = p.pointerPress.get();
    execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(p); });
    // Compares click handlers, not the objects hit, so letting go over a button's child label
    // still clicks the button.
    if (pressed && pressed == handlerFor<PointerClickHandler>(over) && p.eligibleForClick)
        execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.onPointerClick(p); });
    if (p.pointerDrag && p.dragging) {
        // the drop target hears it first, so that the dragged object's end of drag sees where it was dropped
        executeHierarchy<DropHandler>(over, [&](DropHandler& h) { h.onDrop(p); });
        execute<EndDragHandler>(p.pointerDrag.get(), [&](EndDragHandler& h) { h.onEndDrag(p); });
    }
    p.eligibleForClick = false;
    p.pointerPress.reset();
    p.rawPointerPress.reset();
    p.pointerDrag.reset();
    p.dragging = false;
}

void EventSystem::moveTo(GameObject* over) {
    PointerEventData& p = pointer_;
    if (over == p.pointerEnter.get()) return;
    // Only the difference between the two ancestor chains hears anything. Moving from a label in
    // button A to button B on the same panel sends exits to the label and A and an enter to B; the
    // panel hears nothing.
    const std::vector<GameObject*> before = chain(p.pointerEnter.get()), after = chain(over);
    std::vector<Handle<GameObject>> exits, enters;
    for (GameObject* o : before)
        if (std::find(after.begin(), after.end(), o) == after.end()) exits.emplace_back(o);
    for (GameObject* o : after)
        if (std::find(before.begin(), before.end(), o) == before.end()) enters.emplace_back(o);
    // Set before the calls, so a handler asking what the pointer is over gets the new object.
    p.pointerEnter = over;
    for (auto& o : exits)
        execute<PointerExitHandler>(o.get(), [&](PointerExitHandler& h) { h.onPointerExit(p); });
    for (auto& o : enters)
        execute<PointerEnterHandler>(o.get(), [&](PointerEnterHandler& h) { h.onPointerEnter(p); });
}

void EventSystem::drag() {
    PointerEventData& p = pointer_;
    if (!p.pointerDrag || p.delta == Vec2{}) return;
    // Squares are compared to avoid a root: with the threshold at 10, a move of (6, 8) gives 36 +
    // 64 = 100 and begins the drag.
    if (!p.dragging && held_ &&
        (p.position - p.pressPosition).sqrMagnitude() >= pixelDragThreshold * pixelDragThreshold) {
        execute<BeginDragHandler>(p.pointerDrag.get(), [&](BeginDragHandler& h) { h.onBeginDrag(p); });
        // Set after onBeginDrag, which therefore still sees dragging as false.
        p.dragging = true;
        p.eligibleForClick = false;  // a drag is not a click
    }
    if (!p.dragging) return;
    if (p.pointerPress.get() != p.pointerDrag.get()) {
        // what was pressed is let go when something else is dragged
        execute<PointerUpHandler>(p.pointerPress.get(), [&](PointerUpHandler& h) { h.onPointerUp(p); });
        // Forgetting the press keeps release() from sending a second up event or a click to it.
        p.pointerPress.reset();
        p.rawPointerPress.reset();
    }
    execute<DragHandler>(p.pointerDrag.get(), [&](DragHandler& h) { h.onDrag(p); });
}

}  // namespace engine
