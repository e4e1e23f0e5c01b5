// Picture tests: known scenes drawn headless on the software renderer and compared with the golden PNGs
// in golden/ (a few pixels may differ by a few levels). To write the golden pictures anew, run with
// TESSALOOM_UPDATE_GOLDEN=1, look at every changed picture, and commit them:
//   TESSALOOM_UPDATE_GOLDEN=1 build/debug/tests/engine_tests --gtest_filter='PictureTest.*'
// A failing comparison writes the picture it got into the system's temporary folder and names it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/mesh_renderer.h"
#include "render_fixture.h"
#include "support/folders.h"

using namespace engine;

namespace {

const std::filesystem::path kGolden = std::filesystem::path(TESSALOOM_TESTS_DIR) / "engine/render/golden";

struct PictureTest : test::RenderFixture {
    void expectMatchesGolden(const std::string& name) {
        h.frame();
        Picture got = render.capture();
        auto file = kGolden / (name + ".png");
        if (std::getenv("TESSALOOM_UPDATE_GOLDEN")) {
            ASSERT_TRUE(writePng(got, file));
            return;
        }
        auto golden = readPng(file);
        ASSERT_TRUE(golden) << file;
        ASSERT_EQ(golden->width, got.width);
        ASSERT_EQ(golden->height, got.height);
        int off = 0;
        for (size_t i = 0; i < got.rgba.size(); i += 4) {
            int worst = 0;
            for (size_t k = 0; k < 4; ++k)
                worst = std::max(worst, std::abs(got.rgba[i + k] - golden->rgba[i + k]));
            if (worst > 3) ++off;
        }
        // A few pixels (0.02 %) may differ by more than 3 levels: edges of turned or scaled art.
        if (off > got.width * got.height / 5000) {
            auto actual = support::failureFile(name + ".actual.png");
            writePng(got, actual);
            ADD_FAILURE() << name << ": " << off << " pixels differ from " << file << "; got " << actual;
        }
    }

    MeshRenderer* makeMesh(const std::string& name, int order) {
        auto* m = h.engine().createObject(name)->addComponent<MeshRenderer>();
        m->sortingOrder = order;
        return m;
    }
};

}  // namespace

TEST_F(PictureTest, SortingLayersOrdersGroupsFlipsAndAlpha) {
    ASSERT_TRUE(loadTestScene("Sorting"));
    expectMatchesGolden("sorting");
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "Unknown sorting layer \"Nope\""));
}

// A fan like a guard's field of view (white at the apex, fading to nothing at the rim, its triangles
// wound one way) and a triangle wound the other way with a colour per corner, between two sprites.
TEST_F(PictureTest, VertexColouredMeshesSortWithSprites) {
    makeCamera({0, 0, -10}, 4.5f, {0.1f, 0.1f, 0.15f});
    makeSprite("Under", "Art/Test/Square", {-3, 0, 0}, {0.8f, 0.2f, 0.2f, 1}, 0, "Default", 3);
    makeSprite("Over", "Art/Test/Square", {-3.5f, 0.3f, 0}, {0.2f, 0.3f, 0.9f, 1}, 2);

    MeshRenderer* fan = makeMesh("Fan", 1);
    fan->transform().setPosition({-7, 0, 0});
    const float range = 6;
    Mesh& m = fan->mesh;
    m.vertices.push_back({0, 0, 0});
    m.colors.push_back(Color::white());
    for (int i = 0; i <= 8; ++i) {
        float a = (-30 + 60 * i / 8.0f) * kDeg2Rad;
        float reach = i == 4 ? range * 0.6f : range;  // one ray stopped short by an obstacle
        m.vertices.push_back({std::cos(a) * reach, std::sin(a) * reach, 0});
        float fade = (range - reach) / range;
        m.colors.push_back({fade, fade, fade, fade});
    }
    for (int k = 0; k < 8; ++k) m.triangles.insert(m.triangles.end(), {0, k + 2, k + 1});

    MeshRenderer* tri = makeMesh("Triangle", 1);
    tri->transform().setPosition({4, 0, 0});
    tri->mesh.vertices = {{-3, -3, 0}, {3, -3, 0}, {0, 3, 0}};
    tri->mesh.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    tri->mesh.triangles = {0, 2, 1};
    tri->color = {1, 1, 1, 0.8f};

    expectMatchesGolden("mesh");
}

TEST_F(PictureTest, BadTriangleIndicesAreReportedAndDrawNothing) {
    makeCamera();
    MeshRenderer* bad = makeMesh("Bad mesh", 0);
    bad->mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bad->mesh.triangles = {0, 1, 3};
    EXPECT_EQ(frameAndPixelAt({0.2f, 0.2f}), (Rgba8{0, 0, 0, 255}));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "Bad mesh"));
}

// A mesh in the additive look lights what lies below by its colour times its alpha, and never darkens it;
// the alpha look mixes the two.
TEST_F(PictureTest, AdditiveMeshesLightWhatLiesBelow) {
    struct Case {
        MeshBlend blend;
        Color colour;
        int expected;  // each channel, over a background of 0.2
    };
    const Case cases[] = {{MeshBlend::Additive, {1, 1, 1, 0.5f}, 178},
                          {MeshBlend::Additive, {0, 0, 0, 1}, 51},
                          {MeshBlend::Alpha, {1, 1, 1, 0.5f}, 153}};
    makeCamera({0, 0, -10}, 4.5f, {0.2f, 0.2f, 0.2f});
    MeshRenderer* quad = makeMesh("Quad", 0);
    quad->mesh.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    quad->mesh.triangles = {0, 1, 2, 0, 2, 3};
    for (const Case& c : cases) {
        quad->blend = c.blend;
        quad->mesh.colors.assign(4, c.colour);
        const Rgba8 got = frameAndPixelAt({0.1f, 0.2f});
        EXPECT_NEAR(got.r, c.expected, 2);
        EXPECT_NEAR(got.g, c.expected, 2);
        EXPECT_NEAR(got.b, c.expected, 2);
    }
}

TEST_F(PictureTest, SpriteMasksShowAndHide) {
    ASSERT_TRUE(loadTestScene("Mask"));
    expectMatchesGolden("mask");
}

TEST_F(PictureTest, LightsLightTheWorld) {
    ASSERT_TRUE(loadTestScene("Lights"));
    expectMatchesGolden("lights");
}

TEST_F(PictureTest, PlaceholderArt) {
    ASSERT_TRUE(loadTestScene("Placeholders"));
    expectMatchesGolden("placeholders");
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "Art/Test/Nowhere"));
}

TEST_F(PictureTest, VectorPicturesAndSheetFrames) {
    ASSERT_TRUE(loadTestScene("Vector"));
    expectMatchesGolden("vector");
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "Truncated.svg:3:5"));
}
