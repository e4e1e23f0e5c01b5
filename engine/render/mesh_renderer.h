// Meshes built at run time: vertices in the object's local space, a colour per vertex, and triangles as
// index triples. Both windings are drawn (no back-face culling). The renderer's colour tints every vertex.
// A mesh is blended over what lies below by its alpha, or added onto it (a light: it only brightens, by the
// colour times its alpha).
#pragma once

#include <vector>

#include "engine/render/renderable.h"

namespace engine {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Color> colors;   // one per vertex; white where missing
    std::vector<int> triangles;  // three indices per triangle

    void clear() { *this = Mesh{}; }
};

enum class MeshBlend { Alpha = 0, Additive = 1 };
ENGINE_ENUM_NAMES(MeshBlend, "Alpha", "Additive")

class MeshRenderer : public Renderable {
  public:
    Mesh mesh;
    Color color = Color::white();
    MeshBlend blend = MeshBlend::Alpha;

    bool worldBounds(WorldRect& out) const override;
    void draw(const DrawContext& context) override;

    static void reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace engine
