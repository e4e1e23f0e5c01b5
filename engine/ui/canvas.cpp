// Canvases, scalers, groups, and the canvas system's painting and raycasts.
#include "engine/ui/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/renderable.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Keeps the enabled canvases, sizes them to the screen or a camera's rectangle, and paints and
// hit-tests their graphics. Canvases add and remove themselves in onEnable and onDisable, and
// canvases() picks out the roots and sorts them back to front. Painting and raycasts both go
// through walk, so they share one drawing order and the same group rules. Areas and scale factors
// derive from screenSize(), which must therefore be current before a canvas is measured.
RegisterSystem<CanvasSystem> registerCanvasSystem;

// Visits the graphics below an object in drawing order with the canvas groups' alpha and pointer blocking.
template <class F>
void walk(GameObject& object, float alpha, bool blocks, bool root, F&& visit) {
    // alpha and blocks are passed by value, so a group affects its own object and those below it
    // but not its siblings.
    if (!object.activeInHierarchy()) return;
    // A disabled nested canvas hides its whole subtree. The starting canvas is exempt because the
    // callers test it themselves.
    if (!root)
        if (auto* nested = object.getComponent<Canvas>(); nested && !nested->enabled()) return;
    for (CanvasGroup* group : object.getComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        // Such a group replaces the inherited values: under a parent at 0.5, a group at 0.4 gives
        // 0.4 here but 0.2 when multiplied.
        if (group->ignoreParentGroups) {
            alpha = group->alpha;
            blocks = group->blocksRaycasts;
        } else {
            alpha *= group->alpha;
            blocks = blocks && group->blocksRaycasts;
        }
    }
    // An object's own graphics come before its children's, so children are drawn in front.
    for (Graphic* g : object.getComponents<Graphic>())
        if (g->enabled()) visit(*g, alpha, blocks);
    // The child list is copied so that a visit that adds or removes children does not invalidate
    // the loop.
    for (Transform* child : std::vector<Transform*>(object.transform().children()))
        walk(child->gameObject(), alpha, blocks, false, visit);
}
}  // namespace

// ---- Canvas -----------------------------------------------------------------------------------------------

bool Canvas::isRootCanvas() const {
    // Any Canvas component above counts, even a disabled one.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

Camera* Canvas::layoutCamera() const {
    // A camera canvas with no live camera gives nullptr here, so it covers the screen, yet
    // canvases() still sorts it among the camera canvases.
    return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
}

Rect Canvas::screenArea() const {
    const Vec2 screen = CanvasSystem::screenSize();
    const Camera* camera = layoutCamera();
    return camera ? camera->pixelRectOn(screen) : Rect{0, 0, screen.x, screen.y};
}

float Canvas::scaleFactor() const {
    auto* scaler = getComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    const Rect area = screenArea();
    return scaler->factorFor({area.width, area.height});
}

void Canvas::onEnable() {
    RectTransform::of(gameObject());
    // The order of enabling is kept in the list and decides between canvases that otherwise sort
    // equal.
    if (auto* system = CanvasSystem::current()) system->canvases_.push_back(this);
}

void Canvas::onDisable() {
    if (auto* system = CanvasSystem::current()) std::erase(system->canvases_, this);
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode);
    t.field("worldCamera", &Canvas::worldCamera);
    t.field("sortingLayerName", &Canvas::sortingLayerName).names(NameKind::SortingLayer);
    t.field("sortingOrder", &Canvas::sortingOrder);
}

float CanvasScaler::factorFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Both logarithms and the divisions need positive sizes; anything else falls back to a factor
    // of 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms makes doubling and halving cancel out: against 800 x 600, a 1600 x 300
    // screen gives 1 and -1, so a match of 0.5 yields a factor of 1, where a plain average would
    // give 1.25.
    return std::exp2(lerp(logWidth, logHeight, clamp01(matchWidthOrHeight)));
}

void CanvasScaler::reflect(TypeBuilder<CanvasScaler>& t) {
    t.field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.field("scaleFactor", &CanvasScaler::scaleFactor);
    t.field("referenceResolution", &CanvasScaler::referenceResolution);
    t.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // The flag ends the climb only after every group on this object has been checked, so a
            // later one can still forbid interaction.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

void CanvasGroup::reflect(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// ---- Canvas system ----------------------------------------------------------------------------------------

CanvasSystem* CanvasSystem::current() {
    return Engine::exists() ? Engine::current().system<CanvasSystem>() : nullptr;
}

Vec2 CanvasSystem::screenSize() {
    CanvasSystem* s = current();
    // A size with a zero side counts as not set yet, and the screen is asked instead.
    if (s && s->size_.x > 0 && s->size_.y > 0) return s->size_;
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void CanvasSystem::setScreenSize(int width, int height) {
    size_ = {static_cast<float>(width), static_cast<float>(height)};
}

void CanvasSystem::beginFrame() {
    // Undoes a different size left by the last painting, so each frame starts from the real
    // screen.
    setScreenSize(Screen::width(), Screen::height());
}

std::vector<Canvas*> CanvasSystem::canvases() const {
    std::vector<Canvas*> out;
    // Nested canvases are left out because walk reaches them through their root; listing them
    // would paint them twice.
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) out.push_back(c);
    // Camera canvases come first and so lie behind the overlays. The sorting layer is compared
    // only between two camera canvases, and the stable sort keeps ties in list order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->renderMode != b->renderMode) return a->renderMode == RenderMode::ScreenSpaceCamera;
        if (a->renderMode == RenderMode::ScreenSpaceCamera) {
            const int la = sortingLayerIndexOf(a->sortingLayerName),
                      lb = sortingLayerIndexOf(b->sortingLayerName);
            if (la != lb) return la < lb;
        }
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

std::vector<RaycastResult> CanvasSystem::raycast(Vec2 point, const Canvas* only) const {
    std::vector<RaycastResult> hits;
    std::vector<Canvas*> list;
    if (only)
        list.push_back(const_cast<Canvas*>(only));
    else
        list = canvases();
    for (Canvas* canvas : list) {
        if (!canvas->isActiveAndEnabled()) continue;
        // A camera canvas is clipped to its camera's rectangle when painted, so a point outside it
        // must not hit.
        if (canvas->layoutCamera() && !canvas->screenArea().contains(point)) continue;
        std::vector<RaycastResult> inCanvas;
        // The group alpha is not consulted here; blocksRaycasts is what lets the pointer through.
        walk(canvas->gameObject(), 1, true, true, [&](Graphic& g, float, bool blocks) {
            if (blocks && g.raycastTarget && g.raycastHit(point, g.rectTransform().frame()))
                inCanvas.push_back({&g.gameObject(), &g, canvas, point});
        });
        // drawn later is in front; canvases come back to front, so prepend each canvas's hits
        std::reverse(inCanvas.begin(), inCanvas.end());
        // With a back canvas drawing a1, a2 and a front one drawing b1, the list grows from a2, a1
        // to b1, a2, a1.
        hits.insert(hits.begin(), inCanvas.begin(), inCanvas.end());
    }
    return hits;
}

void CanvasSystem::paintOverlay(SDL_Renderer* renderer, int width, int height) {
    // Must come first, since the camera areas and scale factors below are worked out from this
    // size.
    setScreenSize(width, height);
    for (Canvas* canvas : canvases()) {
        if (!canvas->isActiveAndEnabled()) continue;
        if (canvas->layoutCamera()) {
            const Rect area = canvas->screenArea();
            // Canvas areas count y from the bottom and SDL from the top: at height 600, an area at
            // y 100 and 200 high gets its clip top at 600 - 300 = 300.
            const SDL_Rect clip{static_cast<int>(std::lround(area.x)),
                                height - static_cast<int>(std::lround(area.y + area.height)),
                                static_cast<int>(std::lround(area.width)),
                                static_cast<int>(std::lround(area.height))};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(renderer, &clip);
        }
        walk(canvas->gameObject(), 1, true, true, [&](Graphic& g, float alpha, bool) {
            // Only this graphic is skipped; the walk goes on, as a group below that ignores its
            // parents can be visible again.
            if (alpha <= 0) return;
            g.paint(PaintContext{renderer, height, alpha}, g.rectTransform().frame());
        });
        // Without this reset the clip would also cut off the canvases painted next.
        SDL_RenderSetClipRect(renderer, nullptr);
    }
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::Canvas, "Canvas")
ENGINE_REGISTER_COMPONENT_AS(engine::CanvasScaler, "CanvasScaler")
ENGINE_REGISTER_COMPONENT_AS(engine::CanvasGroup, "CanvasGroup")
