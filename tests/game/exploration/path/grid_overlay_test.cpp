// The grid's debug overlay: the lines it lays, and the bounds and steps for which it draws nothing.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/testing/harness.h"
#include "game/exploration/path/grid.h"

// The bounds are widened by 0.51 each way, so the case that draws spans -0.01 to 3.01 across and
// -0.01 to 2.01 in height: with a step of 1 that gives 4 vertical and 3 horizontal lines, 7 quads.
TEST(GridOverlay, LaysOneQuadPerLineWithinTheWidenedBounds) {
    struct Case {
        const char* what;
        bool display;
        // up is the lower limit and down the upper one, so up must not exceed down, nor left
        // exceed right.
        float left, right, up, down, size;
        int lines;
        bool limitError;
    };
    const Case cases[] = {
        {"three rows and four columns of lines", true, 0.5f, 2.5f, 0.5f, 1.5f, 1, 7, false},
        {"switched off", false, 0.5f, 2.5f, 0.5f, 1.5f, 1, 0, false},
        {"left beyond right", true, 3, 2.5f, 0.5f, 1.5f, 1, 0, true},
        {"lower beyond upper", true, 0.5f, 2.5f, 2, 1.5f, 1, 0, true},
        {"no step", true, 0.5f, 2.5f, 0.5f, 1.5f, 0, 0, false},
        {"a step backwards", true, 0.5f, 2.5f, 0.5f, 1.5f, -1, 0, false},
    };
    for (const Case& c : cases) {
        engine::test::Harness h;
        engine::GameObject* o = h.engine().createObject("Grid Overlay");
        o->setActive(false);
        auto* grid = o->addComponent<Grid>();
        grid->displayGrid = c.display;
        grid->gridLeft = c.left;
        grid->gridRight = c.right;
        grid->gridUp = c.up;
        grid->gridDown = c.down;
        grid->SquareSize = c.size;
        grid->gridLineColor = {1, 0, 0, 1};
        o->setActive(true);
        h.frame();
        auto* renderer = o->getComponent<engine::MeshRenderer>();
        // The renderer may be missing when nothing was drawn; that counts as no vertices.
        const size_t vertices = renderer ? renderer->mesh.vertices.size() : 0;
        EXPECT_EQ(vertices, static_cast<size_t>(c.lines) * 4) << c.what;
        EXPECT_EQ(h.log().contains("Grid Limit Error!!"), c.limitError) << c.what;
        // Also keeps the reads below away from a missing renderer or an empty mesh.
        if (c.lines == 0) continue;
        // The first line is the highest horizontal one, across the widened width.
        const auto& v = renderer->mesh.vertices;
        EXPECT_NEAR(v[0].x, c.left - 0.51f, 1e-5f) << c.what;
        EXPECT_NEAR(v[2].x, c.right + 0.51f, 1e-5f) << c.what;
        // Averaging the heights of the first two corners gives the middle of the line, so its
        // thickness drops out.
        EXPECT_NEAR((v[0].y + v[1].y) / 2, c.down + 0.51f, 1e-5f) << c.what;
        EXPECT_EQ(renderer->mesh.colors[0], (engine::Color{1, 0, 0, 1})) << c.what;
    }
}
