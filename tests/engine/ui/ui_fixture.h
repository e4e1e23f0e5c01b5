// A headless interface for tests: an 800 x 600 screen, canvases and elements placed by their screen
// rectangle, and a probe component that journals every interface event it hears and the named calls bound to
// it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine::test {

struct UiProbe : Component,
                 PointerEnterHandler,
                 PointerExitHandler,
                 PointerDownHandler,
                 PointerUpHandler,
                 PointerClickHandler,
                 BeginDragHandler,
                 DragHandler,
                 EndDragHandler,
                 DropHandler,
                 SubmitHandler,
                 CancelHandler {
    static std::vector<std::string>& journal();
    void note(const std::string& what) { journal().push_back(name() + ":" + what); }

    void onPointerEnter(PointerEventData&) override { note("enter"); }
    void onPointerExit(PointerEventData&) override { note("exit"); }
    void onPointerDown(PointerEventData&) override { note("down"); }
    void onPointerUp(PointerEventData&) override { note("up"); }
    void onPointerClick(PointerEventData&) override { note("click"); }
    void onBeginDrag(PointerEventData&) override { note("beginDrag"); }
    void onDrag(PointerEventData&) override { note("drag"); }
    void onEndDrag(PointerEventData&) override { note("endDrag"); }
    void onDrop(PointerEventData& data) override {
        note("drop " + (data.pointerDrag ? data.pointerDrag->name : std::string("nothing")));
    }
    void onSubmit(BaseEventData&) override { note("submit"); }
    void onCancel(BaseEventData&) override { note("cancel"); }

    // Named methods for bound calls.
    void Hit() { note("Hit"); }
    void HitWith(int n) { note("HitWith " + std::to_string(n)); }
    void Volume(float v) { note("Volume " + std::to_string(static_cast<int>(std::lround(v * 100)))); }
    static void reflect(TypeBuilder<UiProbe>& t);
};

class UiFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 800, kHeight = 600;

    UiFixture();
    ~UiFixture() override;

    GameObject* canvas(const char* name, int sortingOrder = 0,
                       RenderMode mode = RenderMode::ScreenSpaceOverlay);
    // An element whose rectangle covers (x, y, w, h) in its parent's space from the parent's bottom left.
    GameObject* element(const char* name, GameObject* parent, Rect r);
    Image* image(const char* name, GameObject* parent, Rect r, Color color = Color::white());
    UiProbe* probe(GameObject* object) { return object->addComponent<UiProbe>(); }

    // One pointer look through the event system, and a whole click.
    void pointer(Vec2 p, bool held) { events->processPointer(p, held); }
    void clickAt(Vec2 p) {
        pointer(p, false);
        pointer(p, true);
        pointer(p, false);
    }
    std::vector<std::string>& journal() { return UiProbe::journal(); }

    Harness h;
    CanvasSystem* canvases;
    EventSystem* events;
};

}  // namespace engine::test
