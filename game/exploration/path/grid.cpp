// The guide lines: one thin quad per line, horizontal lines from the upper bound down, vertical ones from
// the left bound across, each bound widened by 0.51.
#include "game/exploration/path/grid.h"

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"

namespace {

// Half of a line's thickness in the object's local units, so a line is 0.03 thick before the
// object's scale applies.
constexpr float kHalfWidth = 0.015f;

void addQuad(engine::Mesh& mesh, engine::Vec3 from, engine::Vec3 to, engine::Color colour) {
    const engine::Vec3 along = (to - from).normalized();
    // The direction turned by 90 degrees: a line running right along (1, 0) gets the side offset
    // (0, 0.015).
    const engine::Vec3 side{-along.y * kHalfWidth, along.x * kHalfWidth, 0};
    const int first = static_cast<int>(mesh.vertices.size());
    for (engine::Vec3 v : {from - side, from + side, to + side, to - side}) {
        mesh.vertices.push_back(v);
        mesh.colors.push_back(colour);
    }
    // Two triangles share the diagonal from corner 0 to corner 2; first shifts the indices past
    // the quads already in the mesh.
    for (int i : {0, 1, 2, 0, 2, 3}) mesh.triangles.push_back(first + i);
}

}  // namespace

void Grid::start() {
    if (!displayGrid) return;
    if (gridDown < gridUp || gridLeft > gridRight) {
        engine::log::info("Grid Limit Error!!");
        return;
    }
    // A step of zero or less would never reach the far bound.
    if (!(SquareSize > 0)) return;
    const float down = gridDown + 0.51f, up = gridUp - 0.51f, left = gridLeft - 0.51f,
                right = gridRight + 0.51f;
    auto* renderer = getComponent<engine::MeshRenderer>();
    if (!renderer) renderer = gameObject().addComponent<engine::MeshRenderer>();
    engine::Mesh& mesh = renderer->mesh;
    // A renderer that was already there may hold a mesh, which the lines replace.
    mesh.clear();
    auto line = [&](engine::Vec3 from, engine::Vec3 to) {
        // The bounds are world coordinates; converting them keeps the lines in place wherever the
        // object stands.
        addQuad(mesh, transform().inverseTransformPoint(from), transform().inverseTransformPoint(to),
                gridLineColor);
    };
    // With the default bounds and a step of 1, y runs from 3.51 down to -3.49, eight lines. The
    // far bound at -3.51 leaves 0.02 of slack, so rounding in the repeated subtraction does not
    // drop the last line.
    for (float y = down; y >= up; y -= SquareSize) line({left, y, 0}, {right, y, 0});
    for (float x = left; x <= right; x += SquareSize) line({x, down, 0}, {x, up, 0});
}

void Grid::reflect(engine::TypeBuilder<Grid>& t) {
    t.field("displayGrid", &Grid::displayGrid)
        .field("gridLeft", &Grid::gridLeft)
        .field("gridRight", &Grid::gridRight)
        .field("gridUp", &Grid::gridUp)
        .field("gridDown", &Grid::gridDown)
        .field("SquareSize", &Grid::SquareSize)
        .field("gridLineColor", &Grid::gridLineColor);
}

ENGINE_REGISTER_COMPONENT(Grid)
