// Interface events: the pointer's data and the handler interfaces a component implements to hear them. An
// event goes to the object under the pointer, or up to the nearest ancestor with a handler for it.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine {

struct BaseEventData {
    Handle<GameObject> selectedObject;
    bool used = false;
    void use() { used = true; }
};

struct PointerEventData : BaseEventData {
    int button = 0;        // 0 left
    Vec2 position, delta;  // screen pixels, origin at the bottom left
    Vec2 pressPosition;
    RaycastResult pointerCurrentRaycast, pointerPressRaycast;
    Handle<GameObject> pointerEnter;     // the object under the pointer
    Handle<GameObject> pointerPress;     // the object that took the press (its click handler)
    Handle<GameObject> rawPointerPress;  // the object hit by the press
    Handle<GameObject> pointerDrag;      // the object being dragged
    bool eligibleForClick = false;
    bool dragging = false;
    int clickCount = 0;
};

struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& data) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& data) = 0;
};
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& data) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& data) = 0;
};
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& data) = 0;
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& data) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& data) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& data) = 0;
};
// Heard by the object under the pointer when a drag ends there, before the dragged object's end of drag.
struct DropHandler {
    virtual ~DropHandler() = default;
    virtual void onDrop(PointerEventData& data) = 0;
};
struct SubmitHandler {
    virtual ~SubmitHandler() = default;
    virtual void onSubmit(BaseEventData& data) = 0;
};
struct CancelHandler {
    virtual ~CancelHandler() = default;
    virtual void onCancel(BaseEventData& data) = 0;
};

}  // namespace engine
