// The render system: the output, the frame's drawing (cameras, sorting, masks, lights, post effects,
// overlays) and captures.
#include "engine/render/render_system.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/overlay.h"
#include "engine/render/renderable.h"
#include "engine/render/renderer_life.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/vector_art.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
// One layout is shared by the off-screen surface, the drawing targets and the pixels read back,
// with alpha in the top byte. drawMasked and lightFalloff shift by 24 to reach alpha, so another
// format here would break both.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
// Caps the additive copies per point light: intensity 20 is drawn like intensity 8.
constexpr int kMaxLightPasses = 8;
// Vector pictures rasterised per frame at sizes new to them (while a camera zooms, say), and their pixels:
// a few milliseconds' worth. A picture that has a raster of another size and would go beyond scales that
// one until its size settles.
constexpr int kNewRastersPerFrame = 4;
constexpr long long kNewRasterPixelsPerFrame = 640LL * 360;

// Runs one drawing callback and logs what it throws instead of passing it on, so a failing
// renderable, post effect or overlay does not end the frame for the others.
template <class F>
void guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log::error("Exception while drawing {0}: {1}", what, e.what());
    } catch (...) {
        log::error("Exception while drawing {0}", what);
    }
}
}  // namespace

static RegisterSystem<RenderSystem> registerRenderSystem;

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    destroyOutput();
}

RenderSystem* RenderSystem::find() {
    // Engine::current() is asked only once an engine exists, so callers may use this at any time
    // but must handle nullptr.
    return Engine::exists() ? Engine::current().system<RenderSystem>() : nullptr;
}

// ---- Output -----------------------------------------------------------------------------------------------

bool RenderSystem::ensureOutput() {
    // A window's renderer counts as output too, so the off-screen picture is made only while no
    // renderer exists.
    if (renderer_) return true;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, headlessWidth_, headlessHeight_, 32, kFormat);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // If the surface failed, renderer_ is still null, so this one test covers both failures.
    // SDL_FreeSurface accepts the null surface of the first case.
    if (!renderer_) {
        log::error("No off-screen picture of {0} x {1}: {2}", headlessWidth_, headlessHeight_,
                   SDL_GetError());
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    return true;
}

// Tears down in order of dependence: textures belong to the renderer, and the renderer draws into
// the surface or window, so each goes before what it rests on. Every pointer is nulled, so a
// second call does nothing and ensureOutput can start afresh.
void RenderSystem::destroyOutput() {
    // The slots are taken by address so that each is nulled as well. targetTexture and
    // lightFalloff would otherwise hand out textures of a renderer that is gone.
    for (SDL_Texture** t : {&worldTarget_, &maskTarget_, &lightTarget_, &falloff_}) {
        if (*t) SDL_DestroyTexture(*t);
        *t = nullptr;
    }
    // Not destroyed here: it is only an alias, for worldTarget_ or for the output itself (null).
    currentTarget_ = nullptr;
    if (renderer_) {
        // Called while the renderer still exists, before its pointer becomes invalid.
        rendererDestroyed(renderer_);
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    vsync_ = false;
}

bool RenderSystem::openWindow(const std::string& title, int width, int height) {
    // Failing here leaves the present output untouched, because nothing has been destroyed yet.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error("No window: video cannot start: {0}", SDL_GetError());
        return false;
    }
    // From here on the old output is gone. If the window or its renderer then fails, window_ ends
    // up null, the system is headless again, and the next use makes a new off-screen picture.
    destroyOutput();
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        log::error("No window: {0}", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(
        window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // The second try drops acceleration and vsync, so a machine without a usable graphics driver
    // can still get a window.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        log::error("No renderer for the window: {0}", SDL_GetError());
        destroyOutput();
        return false;
    }
    // Asks the renderer what it really got, since the software fallback was not asked for vsync.
    // If the query fails, vsync_ stays false from destroyOutput.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

void RenderSystem::setOutputSize(int width, int height) {
    // Zero and negative sizes become 1, as a surface without pixels could not carry a renderer.
    width = std::max(1, width);
    height = std::max(1, height);
    if (window_) {
        // The headless size is left alone, so an off-screen picture made later still uses the
        // earlier one.
        SDL_SetWindowSize(window_, width, height);
        return;
    }
    if (width == headlessWidth_ && height == headlessHeight_) return;
    // A surface cannot grow in place, so the picture is dropped, along with the last drawn frame,
    // and made again at the new size on next use. The early return above keeps the frame when the
    // size is unchanged.
    destroyOutput();
    headlessWidth_ = width;
    headlessHeight_ = height;
}

bool RenderSystem::fullScreen() const {
    if (!window_) return headlessFullScreen_;
    // SDL's desktop full-screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test also
    // holds for the mode setFullScreen enters.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void RenderSystem::setFullScreen(bool on) {
    if (!window_) {
        headlessFullScreen_ = on;
        return;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::error("Full screen cannot be {0}: {1}", on ? "entered" : "left", SDL_GetError());
}

SDL_Renderer* RenderSystem::renderer() {
    return ensureOutput() ? renderer_ : nullptr;
}

int RenderSystem::width() {
    // The headless width is the answer when no output can be made. Otherwise the renderer's size
    // in pixels replaces it, which may differ from the window's size on high-density displays.
    int w = headlessWidth_, h = 0;
    if (ensureOutput()) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int RenderSystem::height() {
    int w = 0, h = headlessHeight_;
    if (ensureOutput()) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

Picture RenderSystem::capture() {
    // Only the headless output has a surface_ to read from. Past this check and ensureOutput,
    // surface_ is not null.
    if (!headless()) {
        log::error("Frames are captured headless only");
        return {};
    }
    if (!ensureOutput()) return {};
    Picture p{surface_->w, surface_->h,
              std::vector<std::uint8_t>(static_cast<size_t>(surface_->w) * surface_->h * 4)};
    // Reorders ARGB values into bytes R, G, B, A and packs the rows: the surface's pitch may
    // include padding, while the picture's rows are exactly width * 4 bytes.
    SDL_ConvertPixels(p.width, p.height, kFormat, surface_->pixels, surface_->pitch, SDL_PIXELFORMAT_RGBA32,
                      p.rgba.data(), p.width * 4);
    return p;
}

bool RenderSystem::screenshot(const std::filesystem::path& file) {
    Picture p = capture();
    // A failed capture has width 0, which stops an empty picture from being written.
    return p.width > 0 && writePng(p, file);
}

std::optional<Picture> readPng(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        log::error("{0}: cannot be read as a picture: {1}", file.string(), IMG_GetError());
        return std::nullopt;
    }
    // Whatever layout the file had, the pixels become bytes in the order R, G, B, A that Picture
    // promises, on machines of either byte order.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    Picture p{s->w, s->h, std::vector<std::uint8_t>(static_cast<size_t>(s->w) * s->h * 4)};
    // Copied row by row because the surface's pitch may be larger than width * 4.
    for (int y = 0; y < s->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, s->w * 4,
                    &p.rgba[y * s->w * 4]);
    SDL_FreeSurface(s);
    return p;
}

bool writePng(const Picture& picture, const std::filesystem::path& file) {
    // The surface borrows the picture's pixels instead of copying them. The const_cast is there
    // because SDL takes a plain pointer; saving only reads, and freeing the surface leaves the
    // pixels to the picture.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok) log::error("{0}: the picture cannot be written: {1}", file.string(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// ---- The frame --------------------------------------------------------------------------------------------

bool RenderSystem::isLiveIn(const Component& c, const std::vector<Scene*>& scenes) const {
    // A component can still be registered while its object is marked destroyed, so that is checked
    // apart from its enabled state.
    if (!c.isActiveAndEnabled() || c.gameObject().destroyed()) return false;
    return std::find(scenes.begin(), scenes.end(), c.gameObject().scene()) != scenes.end();
}

bool RenderSystem::isLive(const Component& c) const {
    return isLiveIn(c, engine().scenes().loadedScenes());
}

// Keeps one texture per slot and replaces it only when the wanted size differs, for example after
// a window resize. A reused texture still holds its last drawing, so callers must clear what they
// use.
SDL_Texture* RenderSystem::targetTexture(SDL_Texture*& slot, int width, int height) {
    if (slot) {
        int w = 0, h = 0;
        SDL_QueryTexture(slot, nullptr, nullptr, &w, &h);
        if (w == width && h == height) return slot;
        SDL_DestroyTexture(slot);
    }
    // The slot is overwritten even on failure, so it becomes null and never points at the texture
    // destroyed above.
    slot = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!slot)
        log::error("No drawing target of {0} x {1}: {2}", width, height, SDL_GetError());
    else
        SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
    return slot;
}

void RenderSystem::render() {
    // Reading the request also clears it, so several drawNextFrame() calls before one render give
    // one frame. With a window, or without drawing on demand, the exchange is not reached and the
    // request stays.
    if (drawOnDemand_ && headless() && !std::exchange(drawNext_, false)) return;
    if (!ensureOutput()) return;
    VectorPicture::beginFrame(kNewRastersPerFrame, kNewRasterPixelsPerFrame);
    // A copy held for the whole frame, so every camera, mask and light is checked against the same
    // scenes even if drawing code changes the loaded ones.
    const std::vector<Scene*> scenes = engine().scenes().loadedScenes();
    SDL_SetRenderTarget(renderer_, nullptr);
    currentTarget_ = nullptr;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Black remains wherever no camera's rectangle reaches.
    SDL_RenderClear(renderer_);

    std::vector<Camera*> cameras;
    for (Camera* c : cameras_)
        if (isLiveIn(*c, scenes)) cameras.push_back(c);
    // Lower depths draw first and so lie underneath. The stable sort keeps cameras of equal depth
    // in registration order, which stops them from swapping between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras) drawCamera(*c, scenes);

    std::vector<ScreenPainter*> painters;
    for (auto& s : engine().systems())
        if (auto* p = dynamic_cast<ScreenPainter*>(s.get())) painters.push_back(p);
    std::stable_sort(painters.begin(), painters.end(), [](ScreenPainter* a, ScreenPainter* b) {
        return a->overlayOrder() < b->overlayOrder();
    });
    int w = width(), h = height();
    for (ScreenPainter* p : painters) {
        // Target and blend mode are set again for each painter, as the one before may have changed
        // them.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        guarded("the overlay", [&] { p->paintOverlay(renderer_, w, h); });
    }
    SDL_RenderPresent(renderer_);
}

// SDL does not carry the clip rectangle over to a texture target, so it is set again with each
// switch. The blend mode is not touched; callers set what they need.
void RenderSystem::restoreTarget() {
    SDL_SetRenderTarget(renderer_, currentTarget_);
    const SDL_Rect clip{clip_.x, clip_.y, clip_.w, clip_.h};
    SDL_RenderSetClipRect(renderer_, &clip);
}

// Draws one camera in a fixed order: the context first, since it sets clip_, then background,
// sorted renderables, lights and post effect. Lights come after the renderables because they
// multiply finished pixels.
void RenderSystem::drawCamera(Camera& camera, const std::vector<Scene*>& scenes) {
    DrawContext context;
    if (!cameraContext(camera, context)) return;
    const bool post = static_cast<bool>(camera.postEffect);
    // Without a post effect the camera draws straight onto the output, over what earlier cameras
    // left. With one it draws into worldTarget_, which has the output's size so that pixel
    // positions are the same in both.
    SDL_Texture* target = post ? targetTexture(worldTarget_, context.width, context.height) : nullptr;
    if (post && !target) return;
    const bool solid = clearCamera(camera, target);
    gatherVisible(camera, scenes);
    sortVisible();

    std::vector<SpriteMask*> masks;
    for (SpriteMask* m : masks_)
        if (isLiveIn(*m, scenes) && m->sprite) masks.push_back(m);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const Item& item : items_) drawItem(*item.renderable, context, masks);

    std::vector<Light2D*> lights;
    for (Light2D* l : lights_)
        if (isLiveIn(*l, scenes)) lights.push_back(l);
    // With no live light the picture keeps full brightness. With at least one, whatever no light
    // reaches turns black, unless a global light lifts it.
    if (!lights.empty()) applyLights(context, lights);

    if (post) {
        // The effect draws from the target onto the output, so the output becomes current again,
        // still clipped to this camera's rectangle.
        currentTarget_ = nullptr;
        restoreTarget();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        PostEffectFrame frame{renderer_, target, context.width, context.height, solid};
        guarded("a post effect", [&] { camera.postEffect(frame); });
    }
    // Overlays are drawn after the last camera and must not be cut to its rectangle.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool RenderSystem::cameraContext(Camera& camera, DrawContext& context) {
    context.renderer = renderer_;
    context.camera = &camera;
    context.width = width();
    context.height = height();
    // The rectangle in whole pixels from the top left, as SDL clips.
    const Rect area = camera.pixelRect();
    // Rounds both edges rather than the width, so neighbouring cameras meet without a gap: in a
    // picture 1281 wide, a left half ending at 640.5 and a right half starting there both round to
    // 641.
    const int x0 = static_cast<int>(std::lround(area.x)),
              x1 = static_cast<int>(std::lround(area.x + area.width));
    // The camera measures y from the bottom, SDL from the top. In a picture 720 high, a rectangle
    // with y 0 and height 360 gives y0 = 360 and y1 = 720, the lower half.
    const int y0 = context.height - static_cast<int>(std::lround(area.y + area.height));
    const int y1 = context.height - static_cast<int>(std::lround(area.y));
    if (x1 <= x0 || y1 <= y0) return false;
    clip_ = {x0, y0, x1 - x0, y1 - y0};
    context.pixelsPerUnit = camera.pixelsPerUnit();
    context.viewCenter = camera.transform().position().xy();
    // Uses the unrounded rectangle, so the view's centre may fall between pixels and does not jump
    // as the edges round.
    context.viewCenterPixel = {area.x + area.width * 0.5f, context.height - (area.y + area.height * 0.5f)};
    SDL_RendererInfo info;
    context.software =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return true;
}

// Prepares the target and reports whether the background is solid, which the post effect is told.
// Without a solid background, a direct camera keeps the earlier cameras' picture and a post-effect
// camera starts transparent.
bool RenderSystem::clearCamera(const Camera& camera, SDL_Texture* target) {
    currentTarget_ = target;
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // A skybox camera is filled with its background colour too.
    const bool solid =
        camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox;
    const bool whole = clip_.x == 0 && clip_.y == 0 && clip_.w == width() && clip_.h == height();
    if (target && !(solid && whole)) {
        // Nothing of the last post-effect camera may show outside this one's rectangle (a solid fill of the
        // whole picture covers it anyway).
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
    }
    restoreTarget();
    if (solid) {
        const Color bg = camera.backgroundColor;
        SDL_SetRenderDrawColor(renderer_, toChannel(bg.r), toChannel(bg.g), toChannel(bg.b), 255);
        // A clear ignores the clip rectangle; a fill keeps to it.
        SDL_RenderFillRect(renderer_, nullptr);
    }
    return solid;
}

// What the camera sees, each with its sort key: the sorting groups it is in (outermost first), then itself.
void RenderSystem::gatherVisible(const Camera& camera, const std::vector<Scene*>& scenes) {
    // Collects into items_ and keys_, which keep their memory from camera to camera and hold only
    // the latest camera's view.
    const WorldRect view = camera.viewRect();
    items_.clear();
    keys_.clear();
    std::vector<SortingGroup*> groups;
    for (Renderable* r : renderables_) {
        if (!isLiveIn(*r, scenes)) continue;
        WorldRect bounds;
        // A renderable that reports no bounds is never culled.
        if (r->worldBounds(bounds) && !bounds.overlaps(view)) continue;
        int first = static_cast<int>(keys_.size());
        // The walk up the parents is skipped when no sorting group is registered at all.
        if (sortingGroups_ > 0) {
            groups.clear();
            // Starts at the renderable's own object, so a group on that same object counts as
            // well. The walk meets the innermost group first.
            for (Transform* t = &r->transform(); t; t = t->parent())
                for (SortingGroup* g : t->gameObject().getComponents<SortingGroup>())
                    if (g->isActiveAndEnabled()) groups.push_back(g);
            // Reversed, because comparison must begin with the outermost group.
            for (auto g = groups.rbegin(); g != groups.rend(); ++g)
                keys_.push_back({(*g)->sortingLayerIndex(), (*g)->sortingOrder,
                                 (*g)->transform().position().z, (*g)->creationIndex()});
        }
        keys_.push_back(
            {r->sortingLayerIndex(), r->sortingOrder, r->transform().position().z, r->creationIndex()});
        // Refers to the keys by index, since keys_ may move in memory as it grows. A sprite inside
        // one group has two keys: the group's, then its own.
        items_.push_back({r, first, static_cast<int>(keys_.size()) - first});
    }
}

// By sorting layer, order in layer, distance (farther first) and creation, group keys before their own.
void RenderSystem::sortVisible() {
    auto entryLess = [](const SortEntry& a, const SortEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther from the camera first
        // The creation index settles ties, so overlapping renderables that are otherwise equal do
        // not flicker between frames.
        return a.creation < b.creation;
    };
    // Comparing whole key lists keeps a group together. For a sprite of order -10 in a group of
    // order 5, on one layer, the lists compare 5 first: loose sprites of order 3 draw before it
    // and those of order 6 after it, while -10 counts only among the group's members.
    std::sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
        const SortEntry* ka = &keys_[a.firstKey];
        const SortEntry* kb = &keys_[b.firstKey];
        return std::lexicographical_compare(ka, ka + a.keyCount, kb, kb + b.keyCount, entryLess);
    });
}

void RenderSystem::drawItem(Renderable& r, const DrawContext& context,
                            const std::vector<SpriteMask*>& masks) {
    guarded(r.name().c_str(), [&] {
        if (r.maskInteraction() == MaskInteraction::None)
            r.draw(context);
        else
            drawMasked(r, context, masks);
    });
}

// A masked renderable is drawn alone into a scratch picture; its pixels are kept where the masks say and
// the result is drawn in its place.
void RenderSystem::drawMasked(Renderable& r, const DrawContext& context,
                              const std::vector<SpriteMask*>& masks) {
    const bool inside = r.maskInteraction() == MaskInteraction::VisibleInsideMask;
    WorldRect bounds;
    const bool bounded = r.worldBounds(bounds);
    struct Shape {
        const SpriteMask* mask;
        Affine2 toLocal;
    };
    std::vector<Shape> shapes;
    const int layer = r.sortingLayerIndex();
    for (SpriteMask* m : masks) {
        WorldRect mb;
        if (!m->affects(layer, r.sortingOrder)) continue;
        // A mask that misses the bounds cannot cover any of the renderable's pixels, so dropping
        // it is right for both kinds of interaction.
        if (bounded && m->worldBounds(mb) && !mb.overlaps(bounds)) continue;
        // The inverse is worked out once per mask here, not for each pixel in the loop below.
        shapes.push_back({m, m->transform().localToWorld().inverse()});
    }
    // With no mask in play, a renderable visible inside masks shows nowhere, and one visible
    // outside them is drawn the normal way without the costly read-back.
    if (shapes.empty()) {
        if (!inside) r.draw(context);
        return;
    }

    SDL_Rect rect{0, 0, context.width, context.height};
    if (bounded) {
        // The top left pixel comes from min x and max y, because world y goes up and pixel y goes
        // down. Edges widen to whole pixels: 10.3 to 20.2 becomes 10 to 21, a width of 11.
        Vec2 a = context.toPixel(Vec3(bounds.min.x, bounds.max.y)),
             b = context.toPixel(Vec3(bounds.max.x, bounds.min.y));
        int x0 = std::max(0, static_cast<int>(std::floor(a.x))),
            y0 = std::max(0, static_cast<int>(std::floor(a.y)));
        int x1 = std::min(context.width, static_cast<int>(std::ceil(b.x)));
        int y1 = std::min(context.height, static_cast<int>(std::ceil(b.y)));
        rect = {x0, y0, x1 - x0, y1 - y0};
    }
    if (rect.w <= 0 || rect.h <= 0) return;

    // As large as the whole target, so that r.draw(context) lands on the same pixels as it would
    // without a mask.
    SDL_Texture* scratch = targetTexture(maskTarget_, context.width, context.height);
    if (!scratch) return;
    SDL_SetRenderTarget(renderer_, scratch);
    // Blending must be off here: a transparent fill that blends would leave the last renderable's
    // pixels in place. Only rect is cleared, as nothing outside it is read.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &rect);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    r.draw(context);
    std::vector<Uint32> pixels(static_cast<size_t>(rect.w) * rect.h);
    // Reads from the current target, so it must come before restoreTarget().
    SDL_RenderReadPixels(renderer_, &rect, kFormat, pixels.data(), rect.w * 4);
    restoreTarget();

    for (int y = 0; y < rect.h; ++y) {
        for (int x = 0; x < rect.w; ++x) {
            Uint32& p = pixels[static_cast<size_t>(y) * rect.w + x];
            Uint32 a = p >> 24;
            if (a == 0) continue;
            // Adding 0.5 tests the pixel's centre rather than its corner.
            Vec2 world = context.toWorld({rect.x + x + 0.5f, rect.y + y + 0.5f});
            // One covering mask is enough, so several masks act as their union.
            bool covered = std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) {
                return s.mask->coversLocal(s.toLocal.point(world).xy());
            });
            // Drops uncovered pixels when the renderable shows inside masks, and covered ones when
            // it shows outside.
            if (covered != inside) {
                p = 0;
                continue;
            }
            // Drawn over a clear picture, colours come out multiplied by alpha: undo that.
            if (a < 255) {
                // At alpha 128 a colour of 200 is stored as about 100, and (100 * 255 + 64) / 128
                // gives 199 again. The limit of 255 keeps a rounding excess from spilling into the
                // next channel.
                auto un = [&](int shift) {
                    return std::min<Uint32>(255, (((p >> shift) & 255) * 255 + a / 2) / a) << shift;
                };
                p = a << 24 | un(16) | un(8) | un(0);
            }
        }
    }
    SDL_Texture* result = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STATIC, rect.w, rect.h);
    if (!result) return;
    SDL_UpdateTexture(result, nullptr, pixels.data(), rect.w * 4);
    SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
    // The target and clip are the camera's again, so the result is cut to its rectangle.
    SDL_RenderCopy(renderer_, result, nullptr, &rect);
    SDL_DestroyTexture(result);
}

// Builds the point light's picture once per renderer: white, with alpha fading from the centre to
// nothing at the rim. destroyOutput drops it with the renderer.
SDL_Texture* RenderSystem::lightFalloff() {
    if (falloff_) return falloff_;
    constexpr int kSize = 128;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, kFormat);
    if (!s) return nullptr;
    auto* pixels = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Distance from the centre, 1 at the rim. Halfway out k is 0.5 and its square a
            // quarter of full strength; in the corners d exceeds 1 and the limit keeps k at 0.
            float d = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
            float k = std::max(0.0f, 1 - d);
            pixels[y * (s->pitch / 4) + x] = Uint32(toChannel(k * k)) << 24 | 0xffffff;
        }
    }
    falloff_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    return falloff_;
}

// Builds a light map the size of the output, starting from the summed global lights and adding
// each point light, then multiplies the camera's picture by it.
void RenderSystem::applyLights(const DrawContext& context, const std::vector<Light2D*>& lights) {
    SDL_Texture* map = targetTexture(lightTarget_, context.width, context.height);
    SDL_Texture* falloff = lightFalloff();
    if (!map || !falloff) return;
    Color ambient{0, 0, 0, 1};
    for (Light2D* l : lights) {
        if (l->lightType != LightType::Global) continue;
        ambient.r += l->color.r * l->intensity;
        ambient.g += l->color.g * l->intensity;
        ambient.b += l->color.b * l->intensity;
    }
    SDL_SetRenderTarget(renderer_, map);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, toChannel(ambient.r), toChannel(ambient.g), toChannel(ambient.b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(falloff, SDL_BLENDMODE_ADD);
    for (Light2D* l : lights) {
        if (l->lightType != LightType::Point || l->intensity <= 0 || l->radius <= 0) continue;
        Vec2 c = context.toPixel(l->transform().position());
        float r = l->radius * context.pixelsPerUnit;
        // A square of twice the radius around the light: radius 2 at 100 pixels per unit covers
        // 400 x 400 pixels.
        SDL_FRect dst{c.x - r, c.y - r, 2 * r, 2 * r};
        // Intensities above 1 add the light several times, so a strong light saturates further out.
        int passes = std::clamp(static_cast<int>(std::ceil(l->intensity)), 1, kMaxLightPasses);
        SDL_SetTextureColorMod(falloff, toChannel(l->color.r), toChannel(l->color.g), toChannel(l->color.b));
        // Splits the intensity evenly over the passes: 2.5 takes 3 passes of about 0.83 each.
        SDL_SetTextureAlphaMod(falloff, toChannel(std::min(l->intensity, float(kMaxLightPasses)) / passes));
        for (int i = 0; i < passes; ++i) SDL_RenderCopyF(renderer_, falloff, nullptr, &dst);
    }
    // Brings back the camera's target and clip, so the multiplication below leaves other cameras'
    // areas alone.
    restoreTarget();
    // Multiplies colours: white in the map leaves a pixel as it is and black blackens it. The
    // target's alpha stays unchanged, which keeps a post-effect picture's transparent parts
    // transparent.
    SDL_SetTextureBlendMode(map, SDL_BLENDMODE_MOD);
    SDL_RenderCopy(renderer_, map, nullptr, nullptr);
    SDL_SetTextureBlendMode(map, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
