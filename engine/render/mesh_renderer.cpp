// Run-time meshes with per-vertex colours.
#include "engine/render/mesh_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/color32.h"

namespace engine {

// Measures a mesh in the world and draws it with one SDL geometry call. Both paths carry the local
// vertices through the object's transform; drawing then goes on to output pixels and multiplies in
// the tint. The transform is read on each call, so nothing has to be refreshed when the object
// moves.
bool MeshRenderer::worldBounds(WorldRect& out) const {
    if (mesh.vertices.empty()) return false;
    Affine2 m = transform().localToWorld();
    Vec2 p = m.point(mesh.vertices[0]).xy();
    // Starting from the first vertex rather than from zero keeps the world origin out of the box.
    out = {p, p};
    for (const Vec3& v : mesh.vertices) {
        p = m.point(v).xy();
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
    }
    return true;
}

void MeshRenderer::draw(const DrawContext& context) {
    const int count = static_cast<int>(mesh.vertices.size());
    if (count == 0 || mesh.triangles.size() < 3) return;
    // The indices go to SDL as they are, so they are checked first. Dropping the triangles makes a
    // bad mesh log once instead of every frame, until new ones are set.
    if (mesh.triangles.size() % 3 != 0 || std::any_of(mesh.triangles.begin(), mesh.triangles.end(),
                                                      [&](int i) { return i < 0 || i >= count; })) {
        log::error("Mesh on {0}: triangle indices must come in threes within the {1} vertices", name(),
                   count);
        mesh.triangles.clear();
        return;
    }
    Affine2 m = transform().localToWorld();
    std::vector<SDL_Vertex> vertices(count);
    for (int i = 0; i < count; ++i) {
        Vec2 p = context.toPixel(m.point(mesh.vertices[i]));
        Color c = i < static_cast<int>(mesh.colors.size()) ? mesh.colors[i] : Color::white();
        // The product is clamped to 0..1 before scaling: 0.5 x 0.5 gives 0.25, stored as 64.
        vertices[i] = {{p.x, p.y},
                       {toChannel(c.r * color.r), toChannel(c.g * color.g), toChannel(c.b * color.b),
                        toChannel(c.a * color.a)},
                       {0, 0}};
    }
    SDL_SetRenderDrawBlendMode(context.renderer,
                               blend == MeshBlend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(context.renderer, nullptr, vertices.data(), count, mesh.triangles.data(),
                       static_cast<int>(mesh.triangles.size()));
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.base<Renderable>();
    t.field("color", &MeshRenderer::color).field("blend", &MeshRenderer::blend);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::MeshRenderer, "MeshRenderer")
