// Meshes built at run time: vertices in the object's local space, a colour per vertex, and triangles as
// index triples. Both windings are drawn (no back-face culling). The renderer's colour tints every vertex.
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

class MeshRenderer : public Renderable {
  public:
    Mesh mesh;
    Color color = Color::white();

    bool worldBounds(WorldRect& out) const override;
    void draw(const DrawContext& context) override;

    static void reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace engine
