// Cameras: world <-> screen <-> viewport conversions for a moved camera on a non-square output, and for
// cameras given part of the output; drawing only into that part; the main camera, and the screen size the
// conversions follow.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "render_fixture.h"

using namespace engine;

namespace {

struct CameraTest : test::RenderFixture {
    // A camera at (3, -2) seeing 10 units high on a 200 x 100 output: 10 pixels per unit, 20 units wide.
    Camera* camera = nullptr;
    CameraTest() {
        render.setOutputSize(200, 100);
        camera = makeCamera({3, -2, -10}, 5);
    }
};

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

}  // namespace

TEST_F(CameraTest, ConvertsBetweenWorldScreenAndViewport) {
    struct Case {
        Vec3 world, screen, viewport;
    } cases[] = {
        {{3, -2, 0}, {100, 50, 10}, {0.5f, 0.5f, 10}},      // the middle
        {{-7, -7, 0}, {0, 0, 10}, {0, 0, 10}},              // bottom left
        {{13, 3, 0}, {200, 100, 10}, {1, 1, 10}},           // top right
        {{4, 0, 5}, {110, 70, 15}, {0.55f, 0.7f, 15}},      // z: distance in front of the camera
        {{-17, 8, 0}, {-100, 150, 10}, {-0.5f, 1.5f, 10}},  // outside the view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y);
        expectNear(camera->worldToScreenPoint(c.world), c.screen);
        expectNear(camera->worldToViewportPoint(c.world), c.viewport);
        expectNear(camera->screenToWorldPoint(c.screen), c.world);
        expectNear(camera->viewportToWorldPoint(c.viewport), c.world);
        expectNear(camera->screenToViewportPoint(c.screen), c.viewport);
    }
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 10);
    WorldRect view = camera->viewRect();
    EXPECT_EQ(view.min, Vec2(-7, -7));
    EXPECT_EQ(view.max, Vec2(13, 3));
}

TEST_F(CameraTest, ConvertsWithinTheCamerasRectangle) {
    struct Case {
        const char* what;
        Rect rect;
        float pixelsPerUnit;
        Vec3 world, screen, viewport;
    } cases[] = {
        // the right half, 100 x 100 pixels: 10 units high and wide
        {"right half, middle", {0.5f, 0, 0.5f, 1}, 10, {3, -2, 0}, {150, 50, 10}, {0.5f, 0.5f, 10}},
        {"right half, bottom left", {0.5f, 0, 0.5f, 1}, 10, {-2, -7, 0}, {100, 0, 10}, {0, 0, 10}},
        {"right half, top right", {0.5f, 0, 0.5f, 1}, 10, {8, 3, 0}, {200, 100, 10}, {1, 1, 10}},
        {"right half, left of it", {0.5f, 0, 0.5f, 1}, 10, {-7, -2, 5}, {50, 50, 15}, {-0.5f, 0.5f, 15}},
        // the top half, 200 x 50 pixels: 10 units high, 40 wide
        {"top half, middle", {0, 0.5f, 1, 0.5f}, 5, {3, -2, 0}, {100, 75, 10}, {0.5f, 0.5f, 10}},
        {"top half, bottom left", {0, 0.5f, 1, 0.5f}, 5, {-17, -7, 0}, {0, 50, 10}, {0, 0, 10}},
        {"top half, top right", {0, 0.5f, 1, 0.5f}, 5, {23, 3, 0}, {200, 100, 10}, {1, 1, 10}},
        // reaching past the right edge: cut to the last quarter, 50 x 100 pixels
        {"cut by the edge", {0.75f, 0, 0.5f, 1}, 10, {3, -2, 0}, {175, 50, 10}, {0.5f, 0.5f, 10}},
        {"cut by the edge, top right", {0.75f, 0, 0.5f, 1}, 10, {5.5f, 3, 0}, {200, 100, 10}, {1, 1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->rect = c.rect;
        EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), c.pixelsPerUnit);
        expectNear(camera->worldToScreenPoint(c.world), c.screen);
        expectNear(camera->worldToViewportPoint(c.world), c.viewport);
        expectNear(camera->screenToWorldPoint(c.screen), c.world);
        expectNear(camera->viewportToWorldPoint(c.viewport), c.world);
        expectNear(camera->screenToViewportPoint(c.screen), c.viewport);
        expectNear(camera->viewportToScreenPoint(c.viewport), c.screen);
        const WorldRect view = camera->viewRect();
        expectNear(camera->worldToViewportPoint(view.min), {0, 0, 10});
        expectNear(camera->worldToViewportPoint(view.max), {1, 1, 10});
    }
}

TEST_F(CameraTest, DrawsOnlyIntoItsRectangle) {
    // Under a full-screen red camera, a green one clearing to blue draws the green square far away: large
    // enough to cover its whole view, so it shows wherever that camera draws.
    camera->backgroundColor = {1, 0, 0};
    Camera* front = makeCamera({1000, 0, -10}, 5, {0, 0, 1});
    front->depth = 1;
    makeSprite("Square", "Art/Test/Square", {1000, 0, 0}, {0, 1, 0}, 0, "Default", 300);
    const Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    struct Case {
        const char* what;
        Rect rect;
        CameraClearFlags clear;
        bool postEffect;
        Vec2 inside, outside;  // screen points
        Rgba8 shown;
    } cases[] = {
        {"right half", {0.5f, 0, 0.5f, 1}, CameraClearFlags::SolidColor, false, {150, 50}, {50, 50}, green},
        {"bottom left quarter",
         {0, 0, 0.5f, 0.5f},
         CameraClearFlags::SolidColor,
         false,
         {20, 20},
         {20, 80},
         green},
        {"top band", {0, 0.8f, 1, 0.2f}, CameraClearFlags::SolidColor, false, {100, 95}, {100, 70}, green},
        {"through a post effect",
         {0.5f, 0, 0.5f, 1},
         CameraClearFlags::SolidColor,
         true,
         {150, 50},
         {50, 50},
         green},
        {"depth only", {0.5f, 0.5f, 0.5f, 0.5f}, CameraClearFlags::Depth, false, {180, 80}, {120, 20}, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        front->rect = c.rect;
        front->clearFlags = c.clear;
        front->postEffect = nullptr;
        if (c.postEffect) front->postEffect = [](PostEffectFrame& f) { f.copySource(); };
        h.frame();
        const Picture p = render.capture();
        auto at = [&](Vec2 s) { return p.at(static_cast<int>(s.x), p.height - 1 - static_cast<int>(s.y)); };
        EXPECT_EQ(at(c.inside), c.shown);
        EXPECT_EQ(at(c.outside), red);
    }
    // Without the square, the front camera's own background fills its rectangle.
    h.engine().destroyImmediate(h.engine().find("Square"));
    front->rect = {0.5f, 0, 0.5f, 1};
    front->clearFlags = CameraClearFlags::SolidColor;
    front->postEffect = nullptr;
    h.frame();
    const Picture p = render.capture();
    EXPECT_EQ(p.at(150, 50), blue);
    EXPECT_EQ(p.at(50, 50), red);
    EXPECT_EQ(p.at(99, 50), red) << "the rectangle's edge";
    EXPECT_EQ(p.at(100, 50), blue);
}

TEST_F(CameraTest, FollowsTheCameraAndTheOutputSize) {
    camera->transform().setPosition({0, 0, -10});
    camera->orthographicSize = 2.5f;
    expectNear(camera->worldToScreenPoint({1, 1, 0}), {120, 70, 10});
    Screen::setResolution(400, 200, false);
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 200);
    expectNear(camera->worldToScreenPoint({1, 1, 0}), {240, 140, 10});
    expectNear(camera->screenToWorldPoint({0, 0, 0}), {-5, -2.5f, -10});
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
    camera->gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* inactive = makeCamera();
    inactive->gameObject().setActive(false);
    Camera* disabled = makeCamera();
    disabled->setEnabled(false);
    Camera* live = makeCamera();
    Camera* later = makeCamera();
    EXPECT_EQ(Camera::main(), live);
    live->setEnabled(false);
    EXPECT_EQ(Camera::main(), later);
    h.engine().destroyImmediate(&later->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    disabled->setEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
}
