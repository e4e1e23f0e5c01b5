// Cameras: world <-> screen <-> viewport conversions for a moved camera on a non-square output, the main
// camera, and the screen size the conversions follow.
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
