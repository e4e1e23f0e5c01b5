// The vision cone: its points and triangles in open space and against a wall, the way it turns with the
// guard, when it is rebuilt, moved, hidden and shown, and its bounded point buffer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "game/exploration/stealth/view_system.h"
#include "game/exploration/stealth_world.h"

namespace {

using engine::Vec3;

constexpr Vec3 kGuardAt{5.5f, 6.5f, 0};

struct ConeTest : ::testing::Test {
    engine::test::Harness h;
    engine::Camera* camera = player_world::camera(h, {5, 5, -10});
    engine::GameObject* guard = h.engine().createObject("Guard");
    engine::GameObject* vision = h.engine().createObject("Vision", &guard->transform());
    ViewSystem* cone = nullptr;

    ConeTest() {
        guard->transform().setPosition(kGuardAt);
        cone = vision->addComponent<ViewSystem>();
        cone->ViewDistance = 4;
        cone->ViewAngleRate = 60;
        cone->OneAngleRate = 1;
        cone->PerAngleCut = 10;
        cone->DisplayViewDis = 10;
        cone->obsLayer = 1 << 8;
    }
    // The point of slot i as an angle (degrees, 0 to 360) and a distance from the apex.
    std::pair<float, float> polar(int i) const {
        const Vec3 d = cone->HitPoints[i] - cone->HitPoints[0];
        float degrees = std::atan2(d.y, d.x) * engine::kRad2Deg;
        if (degrees < 0) degrees += 360;
        return {degrees, d.magnitude()};
    }
    const engine::Mesh& mesh() const { return cone->viewer()->mesh; }
};

}  // namespace

TEST_F(ConeTest, InOpenSpaceTheFanHasItsRimPointsTheTwoEdgesAndTheApex) {
    h.frame();
    ASSERT_EQ(cone->PointsCount, 9);
    EXPECT_EQ(h.find("Guard_Viewer"), &cone->viewer()->gameObject());
    // Facing down: from 240 degrees (the start edge) through the rim points every 10 degrees to 300.
    const float angles[] = {240, 240, 250, 260, 270, 280, 290, 300};
    for (int i = 1; i < 9; ++i) {
        const auto [angle, distance] = polar(i);
        EXPECT_NEAR(angle, angles[i - 1], 0.01f) << "slot " << i;
        EXPECT_NEAR(distance, 4, 1e-4f) << "slot " << i;
    }
    ASSERT_EQ(mesh().vertices.size(), 9u);
    const std::vector<int> fan = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 5, 4, 0, 6, 5, 0, 7, 6, 0, 8, 7};
    EXPECT_EQ(mesh().triangles, fan);  // 7 triangles
    EXPECT_EQ(mesh().colors[0], engine::Color::white());
    EXPECT_NEAR(mesh().colors[4].a, 0, 1e-5f);  // nothing left at the edge of the range
    EXPECT_EQ(cone->viewer()->sortingOrder, cone->ViewerSortingLayer_Int);
    EXPECT_EQ(cone->viewer()->blend, engine::MeshBlend::Additive);
}

TEST_F(ConeTest, TheFanTurnsWithTheVisionChild) {
    struct Case {
        int code;
        float centre;  // degrees
    };
    const Case cases[] = {{0, 270}, {1, 0}, {2, 90}, {3, 180}};
    for (const Case& c : cases) {
        vision->transform().setLocalRotation(90.0f * c.code);
        h.frame();
        const float start = std::fmod(c.centre - 30 + 360, 360), end = std::fmod(c.centre + 30, 360);
        EXPECT_NEAR(polar(1).first, start, 0.01f) << "code " << c.code;
        EXPECT_NEAR(polar(cone->PointsCount - 1).first, end, 0.01f) << "code " << c.code;
    }
}

TEST_F(ConeTest, AWallAcrossTheFanBendsItsOutlineAlongTheWall) {
    // The wall's left face stands 1 right of the guard, from 0.5 below it to 4.5 below: the rays from 44.5
    // degrees into the sweep meet it.
    stealth_world::wall(h, kGuardAt + Vec3{2, -2.5f, 0}, "Untagged", {2, 4});
    h.frame();
    ASSERT_EQ(cone->PointsCount, 12);
    int pairs = 0;
    for (int i = 1; i < cone->PointsCount; ++i) {
        const auto [angle, distance] = polar(i);
        if (distance < 4 - 1e-3f) {
            EXPECT_NEAR(cone->HitPoints[i].x, kGuardAt.x + 1, 1e-3f) << "slot " << i << " at " << angle;
        }
        if (i > 1 && polar(i - 1).second > 4 - 1e-3f && distance < 4 - 1e-3f) ++pairs;
    }
    EXPECT_EQ(pairs, 1);                                // where the rays pass from open space to the wall
    EXPECT_LT(polar(cone->PointsCount - 1).second, 4);  // the end edge lies on the wall
    EXPECT_EQ(mesh().triangles.size(), 3u * 10);
}

TEST_F(ConeTest, RebuiltOnlyWhenItTurnsOrItsPointsChangeAndMovedOtherwise) {
    h.frame();
    EXPECT_TRUE(cone->Spawning);  // the first update builds it
    h.frame();
    h.frame();
    EXPECT_FALSE(cone->Spawning);  // nothing changed
    vision->transform().setLocalRotation(90);
    h.frame();
    EXPECT_TRUE(cone->Spawning);  // turned: rebuilt in the same frame
    h.frame();
    const Vec3 before = cone->viewer()->transform().position();
    guard->transform().translate({1, 0, 0});
    h.frame();
    EXPECT_FALSE(cone->Spawning);  // every ray as long as before: the fan is only moved
    EXPECT_TRUE(engine::nearlyEqual(cone->viewer()->transform().position(), before + Vec3{1, 0, 0}));
    stealth_world::wall(h, kGuardAt + Vec3{3.5f, 0, 0});
    guard->transform().translate({0.5f, 0, 0});
    h.frame();
    EXPECT_TRUE(cone->Spawning);  // moved, and some rays now meet the wall
}

TEST_F(ConeTest, HiddenWhileTheCameraIsFarAndShownAgainWithoutARebuild) {
    h.frames(3);
    camera->transform().setPosition({30, 5, -10});
    h.frame();
    EXPECT_FALSE(cone->viewer()->gameObject().activeSelf());
    camera->transform().setPosition({5, 5, -10});
    h.frame();
    EXPECT_TRUE(cone->viewer()->gameObject().activeSelf());
    EXPECT_FALSE(cone->Spawning);
}

TEST_F(ConeTest, AFanNeedingMoreThanFiftyPointsStopsAtFiftyAndSaysSoOnce) {
    cone->PerAngleCut = 1;  // a rim point at every degree: 60 of them
    h.frame();
    EXPECT_EQ(cone->PointsCount, ViewSystem::kPoints);
    EXPECT_EQ(mesh().vertices.size(), 50u);
    EXPECT_EQ(mesh().triangles.size(), 3u * 48);
    EXPECT_NEAR(polar(49).first, 300, 0.01f);  // the end edge is kept
    vision->transform().setLocalRotation(90);
    h.frames(3);
    EXPECT_EQ(h.log().count(engine::LogLevel::Warning), 1);
}

TEST_F(ConeTest, DestoryMeshRemovesTheViewerAndAStepOfZeroTurnsTheConeOff) {
    h.frame();
    ASSERT_NE(h.find("Guard_Viewer"), nullptr);
    cone->DestoryMesh();
    h.frame();
    EXPECT_EQ(h.find("Guard_Viewer"), nullptr);
    EXPECT_EQ(cone->viewer(), nullptr);

    engine::GameObject* other = h.engine().createObject("Other");
    auto* off = h.engine().createObject("Vision", &other->transform())->addComponent<ViewSystem>();
    off->OneAngleRate = 0;
    h.frames(2);
    EXPECT_EQ(off->PointsCount, 0);
}
