// The renderable base: registration with the render system, sorting layers, and textured quads.
#include "engine/render/renderable.h"

#include <SDL.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/render/color32.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
// Gives drawable components their place in the draw order and turns a local rectangle into two
// textured triangles. A renderable joins the render system found when it is constructed and leaves
// that same one when it is destroyed. Its layer name becomes an index into the project's layer
// list on demand, and drawQuad() takes corners from local space through the world to target
// pixels.
std::uint64_t creationCounter = 0;
}  // namespace

std::uint64_t nextCreationIndex() {
    // Counts up before returning, so the first number is 1 and a later creation has a higher one.
    return ++creationCounter;
}

int sortingLayerIndexOf(std::string_view name) {
    const auto& layers = ProjectSettings::get().sortingLayers();
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

int sortingLayerIndexFor(std::string_view name, const GameObject& owner) {
    int index = sortingLayerIndexOf(name);
    if (index >= 0) return index;
    static std::set<std::string, std::less<>> reported;
    // insert() reports true only for a name not seen before, so a bad layer name is logged once,
    // not on each sort; a second object with the same bad name stays silent.
    if (reported.insert(std::string(name)).second)
        log::error("Unknown sorting layer \"{0}\" (on {1}): drawn in the first layer", name, owner.name);
    return 0;
}

Renderable::Renderable() : system_(RenderSystem::find()), creationIndex_(nextCreationIndex()) {
    // The derived part does not exist yet at this point, so add() must not call draw() or other
    // overrides.
    if (system_) system_->add(this);
}

Renderable::~Renderable() {
    // The derived part is already gone here, so remove() may use only the base.
    if (system_) system_->remove(this);
}

int Renderable::sortingLayerIndex() const {
    // -2 means not looked up yet; a stored index is 0 or more, as unknown names become 0. The name
    // is compared because the field is public and can change at any time.
    if (cachedLayer_ == -2 || cachedLayerName_ != sortingLayerName) {
        cachedLayerName_ = sortingLayerName;
        cachedLayer_ = sortingLayerIndexFor(sortingLayerName, gameObject());
    }
    return cachedLayer_;
}

void Renderable::reflect(TypeBuilder<Renderable>& t) {
    t.field("sortingLayerName", &Renderable::sortingLayerName).names(NameKind::SortingLayer);
    t.field("sortingOrder", &Renderable::sortingOrder);
}

void DrawContext::drawQuad(SDL_Texture* texture, const Affine2& localToWorld, Vec2 localMin, Vec2 localMax,
                           Color tint, bool flipX, bool flipY) const {
    const Vec2 corners[4] = {{localMin.x, localMax.y},
                             {localMax.x, localMax.y},
                             {localMax.x, localMin.y},
                             {localMin.x, localMin.y}};  // top left, top right, bottom right, bottom left
    // A flip swaps texture coordinates and leaves the corners alone: with flipX, u0 is 1 and u1 is
    // 0, so the left corners sample the picture's right edge.
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = flipY ? 1.0f : 0.0f, v1 = 1 - v0;
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const Rgba8 c = toRgba8(tint);
    const SDL_Color color{c.r, c.g, c.b, c.a};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toPixel(localToWorld.point(corners[i]));
        vertices[i] = {{p.x, p.y}, color, uv[i]};
    }
    // Both triangles share the diagonal from top left to bottom right; the numbers rely on the
    // order of corners and uv above.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::Renderable, "Renderable")
