// Rectangles from anchors, pivot, anchored position and size, inside parents, scaled canvases and the
// rectangles of camera canvases' cameras.
#include <gtest/gtest.h>

#include "engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

// Checks the pixel rectangles that come out of anchors, pivot, anchored position and size, with
// the origin at the bottom left and y pointing up. The tests build a small tree on a canvas, write
// the layout fields directly and read screenRect() with no frame run in between, so a change must
// show at once. The later tests add what lies between canvas units and pixels: the scaler's
// factor, a camera's part of the screen and object scales. Each row of this type is one set of
// layout fields and the rectangle expected from it.
struct RectCase {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // screen pixels, inside a parent covering (100, 50, 400, 300)
};

using RectTransformTest = UiFixture;

// Compares within a thousandth of a pixel, since the scale factors and anchor fractions are
// floats; the label tells which case failed.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

}  // namespace

// The size is the anchors' span of the parent plus sizeDelta, and the pivot sits at the anchor
// point plus anchoredPosition. In the second row the anchor point is (300, 200), the pivot lands
// on (310, 180), and half of 100 x 40 taken off gives the corner (260, 160).
TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    GameObject* root = canvas("Canvas");
    GameObject* parent = element("Parent", root, {100, 50, 400, 300});
    const RectCase cases[] = {
        // a point anchor in the middle, pivot in the middle
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 180, 100, 40}},
        // the same, moved
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 40}, {260, 160, 100, 40}},
        // anchored at the top right, pivot at its own top right
        {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 30}, {450, 320, 50, 30}},
        // stretched over the parent, less a margin of 10 on each side
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60, 380, 280}},
        // stretched horizontally along the bottom, 20 high
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 20}, {100, 55, 400, 20}},
        // the right half
        {{0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {300, 50, 200, 300}},
    };
    for (const RectCase& c : cases) {
        GameObject* o = h.engine().createObject("Child", &parent->transform());
        auto& rt = RectTransform::of(*o);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        expectRect(rt.screenRect(), c.expected, "case with size " + std::to_string(c.sizeDelta.x));
        // Removed at once, which also ends the life of rt; the next row starts from a new object
        // with default fields.
        h.engine().destroyImmediate(o);
    }
}

TEST_F(RectTransformTest, TheScalerScalesTheWholeCanvas) {
    GameObject* root = canvas("Canvas");
    auto* scaler = root->addComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {400, 200};  // the screen is 800 x 600
    struct Case {
        float match, factor;
    };
    // The width ratio is 800 / 400 = 2 and the height ratio 600 / 200 = 3. A match of 0.5 blends
    // them geometrically, giving the square root of 6, about 2.449, and not the plain mean 2.5.
    for (Case c : {Case{0, 2}, Case{1, 3}, Case{0.5f, std::sqrt(6.0f)}}) {
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(root->getComponent<Canvas>()->scaleFactor(), c.factor, 1e-4) << c.match;
    }
    scaler->matchWidthOrHeight = 0;
    // the canvas is 400 units wide; a centred 100 x 50 box is 200 x 100 pixels in the middle
    GameObject* box = h.engine().createObject("Box", &root->transform());
    auto& rt = RectTransform::of(*box);
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = {100, 50};
    // The root's size is in canvas units: 800 pixels over the factor 2.
    EXPECT_NEAR(RectTransform::of(*root).size().x, 400, 1e-3);
    expectRect(rt.screenRect(), {300, 250, 200, 100}, "scaled box");
    // In this mode the reference resolution no longer counts. The box shrinks to 100 x 0.5 = 50 by
    // 25 pixels and stays centred on (400, 300), hence the corner (375, 287.5).
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 0.5f;
    expectRect(rt.screenRect(), {375, 287.5f, 50, 25}, "constant factor");
}

// The scaler must take its ratio from the camera's rectangle, not from the screen. For the right
// half the area is 400 pixels wide, so the factor is 400 / 200 = 2, and the box at 5 units starts
// at 400 + 5 x 2 = 410.
TEST_F(RectTransformTest, ACameraCanvasLaysItselfOutInItsCamerasRectangle) {
    GameObject* root = canvas("Canvas", 0, RenderMode::ScreenSpaceCamera);
    Canvas* c = root->getComponent<Canvas>();
    auto* scaler = root->addComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {200, 150};
    Camera* camera = h.engine().createObject("Camera")->addComponent<Camera>();
    // stretched over the canvas less 10 units each side, and a 20 x 20 box at (5, 5) from its bottom left
    GameObject* fill = element("Fill", root, {0, 0, 0, 0});
    auto& fillRect = RectTransform::of(*fill);
    fillRect.anchorMax = {1, 1};
    fillRect.pivot = {0.5f, 0.5f};
    fillRect.sizeDelta = {-20, -20};
    GameObject* box = element("Box", root, {5, 5, 20, 20});
    struct Case {
        const char* what;
        RenderMode mode;
        bool withCamera;
        Rect cameraRect;
        float factor;
        Rect canvas, fill, box;  // screen pixels
    } cases[] = {
        {"the right half",
         RenderMode::ScreenSpaceCamera,
         true,
         {0.5f, 0, 0.5f, 1},
         2,
         {400, 0, 400, 600},
         {420, 20, 360, 560},
         {410, 10, 40, 40}},
        {"the top left quarter",
         RenderMode::ScreenSpaceCamera,
         true,
         {0, 0.5f, 0.5f, 0.5f},
         2,
         {0, 300, 400, 300},
         {20, 320, 360, 260},
         {10, 310, 40, 40}},
        {"a rectangle past the edge is cut",
         RenderMode::ScreenSpaceCamera,
         true,
         {0.75f, 0, 0.5f, 0.5f},
         1,
         {600, 0, 200, 300},
         {610, 10, 180, 280},
         {605, 5, 20, 20}},
        {"no camera: the screen",
         RenderMode::ScreenSpaceCamera,
         false,
         {0.5f, 0, 0.5f, 1},
         4,
         {0, 0, 800, 600},
         {40, 40, 720, 520},
         {20, 20, 80, 80}},
        {"an overlay ignores the camera",
         RenderMode::ScreenSpaceOverlay,
         true,
         {0.5f, 0, 0.5f, 1},
         4,
         {0, 0, 800, 600},
         {40, 40, 720, 520},
         {20, 20, 80, 80}},
    };
    // The rounds share one canvas and one camera, so each sets all three inputs again, and a
    // layout kept from the round before would fail. In the cut case the rectangle would span 600
    // to 1000; 200 pixels remain on the screen, and the factor is 1.
    for (const Case& k : cases) {
        c->renderMode = k.mode;
        c->worldCamera = k.withCamera ? camera : nullptr;
        camera->rect = k.cameraRect;
        EXPECT_NEAR(c->scaleFactor(), k.factor, 1e-4) << k.what;
        expectRect(c->screenArea(), k.canvas, k.what);
        // The root's own rectangle must agree with the canvas's area, as the children are placed
        // from it.
        expectRect(RectTransform::of(*root).screenRect(), k.canvas, k.what);
        expectRect(fillRect.screenRect(), k.fill, k.what);
        expectRect(RectTransform::of(*box).screenRect(), k.box, k.what);
    }
}

TEST_F(RectTransformTest, ObjectScalesShrinkTheSubtreeAboutThePivot) {
    GameObject* root = canvas("Canvas");
    GameObject* panel = element("Panel", root, {100, 100, 200, 100});
    GameObject* child = element("Child", panel, {50, 20, 40, 40});
    // Sizes and offsets below the panel shrink alike: the child's corner is at 100 + 50 x 0.5 =
    // 125 and 100 + 20 x 0.5 = 110, and its 40 units become 20 pixels.
    panel->transform().setLocalScale({0.5f, 0.5f, 1});  // the pivot is the panel's bottom left
    expectRect(RectTransform::of(*panel).screenRect(), {100, 100, 100, 50}, "panel");
    expectRect(RectTransform::of(*child).screenRect(), {125, 110, 20, 20}, "child");
}

TEST_F(RectTransformTest, SettingTheScreenPositionMovesThePivotThere) {
    GameObject* root = canvas("Canvas");
    root->addComponent<CanvasScaler>()->scaleFactor = 2;
    GameObject* panel = element("Panel", root, {10, 10, 100, 100});
    GameObject* block = element("Block", panel, {5, 5, 20, 20});
    auto& rt = RectTransform::of(*block);
    // Set before the position, because setScreenPosition() places the pivot; changing it
    // afterwards would shift the rectangle.
    rt.pivot = {0.5f, 0.5f};
    // Has to be converted back through the canvas factor and the panel's offset: 400 / 2 - 10 =
    // 190 and 300 / 2 - 10 = 140 in the panel's units.
    rt.setScreenPosition({400, 300});
    EXPECT_NEAR(rt.screenPosition().x, 400, 1e-3);
    EXPECT_NEAR(rt.screenPosition().y, 300, 1e-3);
    expectRect(rt.screenRect(), {380, 280, 40, 40}, "block");
}
