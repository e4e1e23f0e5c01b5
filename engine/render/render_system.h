// The render system: owns the output (a window, or an off-screen picture on SDL's software renderer when
// headless, the default) and draws each frame in the render phase: every live camera by depth (clear,
// the renderables it sees in sorting order, masks, lights, post effect), then every engine system that
// is a ScreenPainter by overlay order, then presents. Headless frames can be captured and written as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/placeholder_art.h"
#include "engine/runtime/engine_system.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Camera;
class Component;
class Light2D;
class Renderable;
class Scene;
class SortingGroup;
class SpriteMask;
struct DrawContext;

// Pixels as bytes R, G, B, A, row by row from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    Rgba8 at(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// PNG files of pictures; nullopt (and an error naming the file) when it cannot be read.
std::optional<Picture> readPng(const std::filesystem::path& file);
bool writePng(const Picture& picture, const std::filesystem::path& file);

class RenderSystem : public EngineSystem {
  public:
    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;

    RenderSystem();
    ~RenderSystem() override;

    // After the other systems' render-phase work (layout), so the picture shows this frame's state.
    int order() const override { return 1000; }
    void render() override;

    // The running engine's render system, or nullptr.
    static RenderSystem* find();

    // Switches the output to a resizable window (SDL's video must be initialised); false, and the reason
    // logged, when no window can be made. The headless picture is dropped.
    bool openWindow(const std::string& title, int width, int height);
    bool headless() const { return window_ == nullptr; }
    SDL_Window* window() const { return window_; }
    bool vsync() const { return vsync_; }
    // Resizes the window, or the off-screen picture.
    void setOutputSize(int width, int height);
    bool fullScreen() const;
    // A window covers the desktop (its size follows the desktop's); headless, only the flag is kept.
    void setFullScreen(bool on);
    // The output, made on first use.
    SDL_Renderer* renderer();
    int width();
    int height();

    // Headless runs that look at only some frames skip drawing the others: on demand, a headless frame is
    // drawn only when drawNextFrame() asked for it. A window draws every frame.
    void setDrawOnDemand(bool onDemand) { drawOnDemand_ = onDemand; }
    void drawNextFrame() { drawNext_ = true; }

    // The last drawn frame (headless only; an empty picture otherwise).
    Picture capture();
    // Writes the last drawn frame as PNG; false, and the reason logged, when it cannot.
    bool screenshot(const std::filesystem::path& file);

    // Live: active and enabled, in a loaded scene (not one waiting for activation), not being destroyed.
    bool isLive(const Component& component) const;
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Registration, done by the components themselves.
    void add(Renderable* r) { renderables_.push_back(r); }
    void remove(Renderable* r) { std::erase(renderables_, r); }
    void add(Camera* c) { cameras_.push_back(c); }
    void remove(Camera* c) { std::erase(cameras_, c); }
    void add(Light2D* l) { lights_.push_back(l); }
    void remove(Light2D* l) { std::erase(lights_, l); }
    void add(SpriteMask* m) { masks_.push_back(m); }
    void remove(SpriteMask* m) { std::erase(masks_, m); }
    void add(SortingGroup*) { ++sortingGroups_; }
    void remove(SortingGroup*) { --sortingGroups_; }

  private:
    struct SortEntry {
        int layer, order;
        float z;
        std::uint64_t creation;
    };
    struct Item {
        Renderable* renderable;
        int firstKey, keyCount;
    };

    bool ensureOutput();
    void destroyOutput();
    bool isLiveIn(const Component& c, const std::vector<Scene*>& scenes) const;
    void drawCamera(Camera& camera, const std::vector<Scene*>& scenes);
    // The steps of drawing one camera: where it draws (false: nowhere), its background (true: a solid one),
    // what it sees, in which order.
    bool cameraContext(Camera& camera, DrawContext& context);
    bool clearCamera(const Camera& camera, SDL_Texture* target);
    void gatherVisible(const Camera& camera, const std::vector<Scene*>& scenes);
    void sortVisible();
    void drawItem(Renderable& r, const DrawContext& context, const std::vector<SpriteMask*>& masks);
    void drawMasked(Renderable& r, const DrawContext& context, const std::vector<SpriteMask*>& masks);
    void applyLights(const DrawContext& context, const std::vector<Light2D*>& lights);
    SDL_Texture* targetTexture(SDL_Texture*& slot, int width, int height);
    // Back to the camera's target, clipped to the camera's rectangle.
    void restoreTarget();
    SDL_Texture* lightFalloff();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless picture
    int headlessWidth_ = kDefaultWidth, headlessHeight_ = kDefaultHeight;
    bool vsync_ = false;
    bool headlessFullScreen_ = false;
    bool drawOnDemand_ = false, drawNext_ = false;
    SDL_Texture* worldTarget_ = nullptr;  // a post-effect camera's picture
    SDL_Texture* maskTarget_ = nullptr;
    SDL_Texture* lightTarget_ = nullptr;
    SDL_Texture* falloff_ = nullptr;
    SDL_Texture* currentTarget_ = nullptr;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } clip_;  // the drawing camera's rectangle, target pixels from the top left

    std::vector<Renderable*> renderables_;
    std::vector<Camera*> cameras_;
    std::vector<Light2D*> lights_;
    std::vector<SpriteMask*> masks_;
    int sortingGroups_ = 0;

    std::vector<Item> items_;
    std::vector<SortEntry> keys_;
};

}  // namespace engine
