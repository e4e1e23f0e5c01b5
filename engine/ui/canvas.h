// Canvases and what they hold: the Canvas (overlay or camera, sorting order), its CanvasScaler (reference
// resolution), CanvasGroups (alpha, interactable, pointer blocking) and the CanvasSystem that paints every
// canvas after the world and finds the interface elements under a screen point.
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/overlay.h"
#include "engine/runtime/engine.h"

namespace engine {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
ENGINE_ENUM_NAMES(RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera")

// The root of an interface: it covers the screen, or, rendered through a camera, that camera's rectangle
// (drawn and hit only there). Camera canvases are drawn under overlay canvases, by sorting layer (in the
// project's order) then sorting order; overlay canvases by sorting order. Later is in front. A canvas
// below another canvas is part of it.
class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;  // a camera canvas's camera; without one it covers the screen
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    bool isRootCanvas() const;
    // The camera this canvas lays itself out in, or nullptr.
    Camera* layoutCamera() const;
    // The screen rectangle a root canvas covers, pixels from the bottom left.
    Rect screenArea() const;
    // Screen pixels per canvas unit (the CanvasScaler's factor for the area covered; 1 without one).
    float scaleFactor() const;

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Canvas>& t);
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
ENGINE_ENUM_NAMES(ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")

// Scales a canvas: by a constant, or so that the reference resolution fills the screen, matching the width
// (0), the height (1) or a blend of the two on a logarithmic scale.
class CanvasScaler : public Component {
  public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;

    float factorFor(Vec2 screenSize) const;
    static void reflect(TypeBuilder<CanvasScaler>& t);
};

// Fades and switches off a whole subtree: its alpha multiplies the graphics' alpha; when not interactable the
// buttons and sliders below ignore input; when it does not block raycasts the pointer goes through its
// graphics.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the groups from this object up (to the first that ignores its parents) allow interaction.
    static bool allowsInteraction(const GameObject& object);
    static void reflect(TypeBuilder<CanvasGroup>& t);
};

struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    Handle<Canvas> canvas;
    Vec2 screenPosition;
};

class CanvasSystem : public EngineSystem, public ScreenPainter {
  public:
    // The running engine's canvas system (nullptr without an engine).
    static CanvasSystem* current();
    // The screen the canvases cover, pixels: the screen's size, or what the last painting was given.
    static Vec2 screenSize();
    void setScreenSize(int width, int height);

    // Root canvases in painting order (back to front).
    std::vector<Canvas*> canvases() const;
    // The graphics under a screen point that take the pointer, front to back; only those of one canvas (and
    // the canvases inside it) when `only` is given.
    std::vector<RaycastResult> raycast(Vec2 screenPoint, const Canvas* only = nullptr) const;

    void beginFrame() override;
    int overlayOrder() const override { return 100; }
    void paintOverlay(SDL_Renderer* renderer, int width, int height) override;

  private:
    friend class Canvas;
    std::vector<Canvas*> canvases_;
    Vec2 size_;  // until the first frame or painting: ask the screen
};

}  // namespace engine
