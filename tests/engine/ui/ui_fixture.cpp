// The headless interface fixture.
#include "engine/ui/ui_fixture.h"

#include "engine/render/screen.h"

namespace engine::test {

// Builds the canvases, elements and probes that interface tests work on. The journal is one static
// list shared by all probes, so the fixture clears it on construction and again on destruction.
std::vector<std::string>& UiProbe::journal() {
    static std::vector<std::string> entries;
    return entries;
}

void UiProbe::reflect(TypeBuilder<UiProbe>& t) {
    t.method("Hit", &UiProbe::Hit);
    t.method("HitWith", &UiProbe::HitWith);
    t.method("Volume", &UiProbe::Volume);
}

UiFixture::UiFixture() {
    journal().clear();
    Screen::setResolution(kWidth, kHeight, false);
    // The harness member is constructed before this body runs, so the systems belong to its
    // engine.
    canvases = CanvasSystem::current();
    events = EventSystem::current();
    canvases->setScreenSize(kWidth, kHeight);
}

UiFixture::~UiFixture() {
    journal().clear();
}

GameObject* UiFixture::canvas(const char* name, int sortingOrder, RenderMode mode) {
    GameObject* o = h.engine().createObject(name);
    auto* c = o->addComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->renderMode = mode;
    return o;
}

GameObject* UiFixture::element(const char* name, GameObject* parent, Rect r) {
    GameObject* o = h.engine().createObject(name, &parent->transform());
    auto& rt = RectTransform::of(*o);
    // With anchors and pivot at zero, anchoredPosition is the bottom left corner and sizeDelta the
    // plain size, so r can be copied straight in.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
    return o;
}

Image* UiFixture::image(const char* name, GameObject* parent, Rect r, Color color) {
    auto* img = element(name, parent, r)->addComponent<Image>();
    img->color = color;
    return img;
}

}  // namespace engine::test

ENGINE_REGISTER_COMPONENT_AS(engine::test::UiProbe, "UiProbe")
