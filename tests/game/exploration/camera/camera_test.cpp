// The follow camera, the camera edges and the special camera: the box from the edge lines (the lines'
// names, a missing line, the bias), the follow factor, the after-frame clamp, battles, shakes (overlapping
// and drifting), timed moves and zooms on their clocks, and the glides over the table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "game/exploration/camera/camera_edge.h"
#include "game/exploration/camera/camera_hooks.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/camera/special_camera.h"

using CameraEdgeSystem::CameraEdge;
using CameraEdgeSystem::EdgeClamper;
using CameraEdgeSystem::ReferenceEdgeLine;
using engine::Vec2;
using engine::Vec3;

namespace {

// With the 16 : 9 headless output, a view `width` wide has this orthographic size.
float sizeForWidth(float width) {
    // The orthographic size is half the view's height, so the width is 2 * size * 16 / 9; solved
    // for the size that gives width * 9 / 32. A view 10 wide has size 2.8125.
    return width * 9 / 32;
}

// A scene with a main camera, its follow camera, the edge set and a player, built by the test.
struct CameraRig {
    // Call order matters: edges() before makeCamera(), which hands its camera to the current edge
    // set, and makeCamera() with the follow camera before makePlayer(), which writes through
    // `follow`.
    engine::test::Harness h;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    PlayerCamera* follow = nullptr;
    engine::GameObject* player = nullptr;

    // A duel as the battle area would report it.
    static inline bool duel = false;
    // Keeps the hook that was installed before this rig. The initializer runs before the
    // constructor body replaces the hook, so the destructor can put the old one back and later
    // tests don't see this rig's answer.
    bool (*battleArea)() = CameraHooks::battling;
    CameraRig() {
        // The hook is a plain function pointer, so the lambda can't capture anything; that is why
        // `duel` is static, and why the destructor must reset it for the next rig.
        CameraHooks::battling = [] { return duel; };
    }
    ~CameraRig() {
        CameraHooks::battling = battleArea;
        duel = false;
    }

    // The edge set and its lines; a line's name is its slot's, after any prefix.
    CameraEdge* edges(std::initializer_list<std::pair<std::string, float>> lines, float bias = 0) {
        engine::GameObject* set = h.engine().createObject("Camera Edge");
        // Held inactive until the lines and the bias are in place, so the component doesn't wake
        // on a half-built set.
        set->setActive(false);
        for (const auto& [name, at] : lines) {
            engine::GameObject* line = h.engine().createObject(name, &set->transform());
            const bool vertical =
                name.find("Left") != std::string::npos || name.find("Right") != std::string::npos;
            // Only the coordinate across the line matters: x for a left or right line, y for the
            // others.
            line->transform().setPosition(vertical ? Vec3{at, 0, 0} : Vec3{0, at, 0});
            line->addComponent<ReferenceEdgeLine>();
        }
        auto* e = set->addComponent<CameraEdge>();
        e->edgeDetectBias = bias;
        set->setActive(true);
        return e;
    }
    void makeCamera(Vec3 at, float size, bool withFollow = true) {
        cameraObject = h.engine().createObject("Main Camera");
        cameraObject->setActive(false);
        cameraObject->tag = "MainCamera";
        cameraObject->transform().setPosition(at);
        camera = cameraObject->addComponent<engine::Camera>();
        camera->orthographicSize = size;
        if (withFollow) {
            follow = cameraObject->addComponent<PlayerCamera>();
            // A box wide enough not to hinder tests without edge lines. With an edge set, the
            // follow camera replaces it when it starts.
            follow->Min = {-100, -100};
            follow->Max = {100, 100};
        }
        cameraObject->setActive(true);
        // Without an edge set nothing is linked, and the camera keeps the box it was given by
        // hand.
        if (CameraEdge* e = CameraEdge::current()) e->defaultCamera = camera;
    }
    void makePlayer(Vec3 at) {
        player = h.engine().createObject("Player");
        player->transform().setPosition(at);
        // Fails on a null `follow` if the camera was made with withFollow false.
        follow->Player = player;
    }
    Vec3 at() const { return cameraObject->transform().position(); }
};

// Gives a test its own fresh rig. Tests that loop over cases use plain TEST and build a rig per
// case instead, so that no case inherits the objects of the one before.
struct CameraTest : ::testing::Test, CameraRig {};

// The limit of a side that has no line: clamping against it never moves the camera.
constexpr float kOpen = std::numeric_limits<float>::infinity();

}  // namespace

TEST(CameraEdges, TheEdgeLinesGiveTheBoxOfTheCameraCentreForItsViewAndBias) {
    struct Case {
        float width, bias, cameraX;
        float minX, maxX;
    };
    // With lines at 0 and 20 the centre may go from half the view to 20 minus half the view. The
    // bias takes its share of the view off both ends: for width 10 and bias 0.1 the half width 5
    // becomes 4, giving 4 to 16. Where no room is left, both limits are the camera's own x.
    const Case cases[] = {
        {10, 0, 7, 5, 15},     // a view 10 wide between lines at 0 and 20
        {24, 0, 7, 7, 7},      // wider than the space: it cannot move sideways
        {10, 0.1f, 7, 4, 16},  // the view may reach 1 past each line
        {20, 0, 3, 3, 3},      // exactly as wide: as good as wider
    };
    for (const Case& c : cases) {
        CameraRig t;
        CameraEdge* e = t.edges({{"X_Left", 0}, {"Y_Right", 20}, {"Z_Up", 12}, {"Down", 0}}, c.bias);
        t.makeCamera({c.cameraX, 5, -10}, sizeForWidth(c.width), false);
        Vec2 min, max;
        ASSERT_TRUE(e->DetectEdge(min, max));
        EXPECT_NEAR(min.x, c.minX, 1e-4f) << c.width << " " << c.bias;
        EXPECT_NEAR(max.x, c.maxX, 1e-4f) << c.width << " " << c.bias;
        const float halfH = sizeForWidth(c.width) * (1 - 2 * c.bias);
        // The two axes are judged separately. Width 20 pins x, yet its half height 5.625 still
        // leaves y the range 5.625 to 6.375; width 24 has half height 6.75, more than the 5.25
        // left above, so y is pinned to the camera's 5.
        if (12 - halfH > halfH) {
            EXPECT_NEAR(min.y, halfH, 1e-4f) << c.width;
            EXPECT_NEAR(max.y, 12 - halfH, 1e-4f) << c.width;
        } else {
            EXPECT_EQ(min.y, 5);
            EXPECT_EQ(max.y, 5);
        }
    }
}

TEST_F(CameraTest, LinesTakeTheirSlotByTheNameAfterTheFirstUnderscoreAndAMissingOneLeavesItsSideOpen) {
    // Only the part up to the first underscore is dropped: "Edge_Left" gives "Left", "A_B_Right"
    // gives "B_Right", which matches nothing, and "Right" is taken whole. The slots are in the
    // order left, right, up, down.
    CameraEdge* e = edges({{"Edge_Left", -1}, {"Edge_Left", 2}, {"A_B_Right", 9}, {"Right", 30}, {"Up", 12}});
    engine::GameObject* hidden = h.engine().createObject("Edge_Down", &e->transform());
    hidden->setActive(false);
    hidden->addComponent<ReferenceEdgeLine>();
    makeCamera({10, 5, -10}, sizeForWidth(10), false);
    const auto& lines = e->referenceEdgeLine();
    EXPECT_EQ(lines[0]->transform().position().x, 2) << "a later line of the same name replaces the first";
    EXPECT_EQ(lines[1]->transform().position().x, 30) << "\"A_B_Right\" names no slot";
    EXPECT_EQ(lines[2]->transform().position().y, 12);
    EXPECT_FALSE(lines[3]) << "an inactive line is not found";
    Vec2 min, max;
    ASSERT_TRUE(e->DetectEdge(min, max));
    EXPECT_EQ(min.y, -kOpen);
    EXPECT_NEAR(max.y, 12 - sizeForWidth(10), 1e-4f);
    // Said once, and not searched for again.
    hidden->setActive(true);
    // The line is active now, yet the side stays open, because the failed search is remembered as
    // well.
    ASSERT_TRUE(e->DetectEdge(min, max));
    EXPECT_EQ(min.y, -kOpen);
    int said = 0;
    for (const auto& entry : h.log().entries())
        said += entry.text.find("no \"Down\" edge line") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "CameraEdge on \"Camera Edge\" in scene"));
}

TEST(FollowCamera, TheFollowStepCoversSpeedTimesTwentyStepsOfTheWayPerPhysicsStep) {
    struct Case {
        float speed, fraction;
    };
    // A step of 0.02 s times 20 times the speed gives the fraction: 0.2 becomes 0.08 and 1 becomes
    // 0.4. It is held between 0 and 1, so speed 3 (1.2) lands on the target without overshooting
    // and a negative speed doesn't move away from it.
    for (const Case c : {Case{0.2f, 0.08f}, Case{1, 0.4f}, Case{3, 1}, Case{-1, 0}}) {
        CameraRig t;
        t.makeCamera({0, 0, -10}, 5);
        t.makePlayer({10, -5, 0});
        t.follow->cameraSpeed = c.speed;
        t.follow->Dis = {0, 1};
        t.h.frame();  // starts
        // The starting frame may already have moved the camera, so it is put back to measure
        // exactly one step. The target is the player plus Dis, (10, -4).
        t.cameraObject->transform().setPosition({0, 0, -10});
        t.h.frame();
        EXPECT_NEAR(t.at().x, 10 * c.fraction, 1e-4f) << c.speed;
        EXPECT_NEAR(t.at().y, -4 * c.fraction, 1e-4f) << c.speed;
        EXPECT_EQ(t.at().z, -10);
    }
}

TEST_F(CameraTest, TheCameraStaysInsideItsBoxWhetherFollowingOrMovedAndNotDuringABattle) {
    edges({{"Left", 0}, {"Right", 20}, {"Up", 12}, {"Down", 0}});
    makeCamera({10, 6, -10}, sizeForWidth(10));
    makePlayer({40, 6, 0});
    h.frame();  // starts: the box from the edges
    EXPECT_NEAR(follow->Min.x, 5, 1e-4f);
    EXPECT_NEAR(follow->Max.x, 15, 1e-4f);
    h.runFor(3);
    EXPECT_NEAR(at().x, 15, 1e-3f) << "eased only to the box's edge";
    // A scripted move past the edge stops at it.
    follow->stopTracking = true;
    // Tracking is off, so only the move drives the camera; the target -30 lies far outside the
    // box, whose left limit is 5.
    follow->MoveCameraPosition({-30, 6, 0}, 0.2f);
    h.runFor(0.5);
    EXPECT_NEAR(at().x, 5, 1e-4f);
    EXPECT_EQ(at().z, -10);
    // In a battle the hub puts the camera anywhere.
    duel = true;
    // Tracking is on again, so following and clamping would both pull the camera back if the
    // battle didn't suspend them. Even the foreign depth -3 must survive.
    follow->stopTracking = false;
    cameraObject->transform().setPosition({-50, 40, -3});
    h.runFor(0.5);
    EXPECT_EQ(at(), (Vec3{-50, 40, -3}));
    duel = false;
    // One frame after the battle is enough to bring back the depth and the box.
    h.frame();
    EXPECT_EQ(at().z, -10);
    EXPECT_GE(at().x, 5);
}

TEST_F(CameraTest, AShakeJittersOnEveryStepAndOverlappingShakesEndOnTheTrueCentre) {
    makeCamera({2, 3, -10}, 5);
    h.frame();
    follow->CameraShake(0.2f, 0.025f);
    EXPECT_TRUE(follow->shaking());
    float largest = 0;
    // 0.2 s is ten steps of 0.02 s, and the frame after them ends the shake. There is no player,
    // so nothing but the shake moves the camera.
    for (int step = 0; step < 10; ++step) {
        h.frame();
        largest = std::max({largest, std::abs(at().x - 2), std::abs(at().y - 3)});
        EXPECT_LE(std::abs(at().x - 2), 0.025f + 1e-6f);
        EXPECT_LE(std::abs(at().y - 3), 0.025f + 1e-6f);
    }
    // The bounds above would also hold for a camera that never moved; this shows that it did.
    EXPECT_GT(largest, 0);
    h.frame();
    EXPECT_FALSE(follow->shaking());
    EXPECT_EQ(at(), (Vec3{2, 3, -10}));
    // A second shake started halfway through a longer one: both end, the camera back where it was.
    follow->CameraShake(0.3f, 0.5f);
    h.frames(5);
    follow->CameraShake(0.1f, 0.5f);
    // Six frames outlast the second shake's five steps, while the first has run 11 of its 15. Had
    // the second taken the jittered position for its centre, the camera would end off (2, 3).
    h.frames(6);
    EXPECT_TRUE(follow->shaking()) << "the first one still runs";
    h.runFor(0.4);
    EXPECT_FALSE(follow->shaking());
    EXPECT_EQ(at(), (Vec3{2, 3, -10}));
}

TEST_F(CameraTest, ADriftingShakeGlidesItsCentreAfterTheFirstSecondAndEndsThere) {
    makeCamera({0, 0, -10}, 5);
    h.frame();
    follow->CameraShake(1.5f, 0.025f, {1, 0, -10});
    // 49 steps, just short of the second after which the glide begins.
    h.runFor(0.98);
    EXPECT_LE(std::abs(at().x), 0.025f + 1e-6f) << "no glide in the first second";
    h.runFor(1);
    EXPECT_FALSE(follow->shaking());
    EXPECT_NEAR(at().x, 1, 1e-5f) << "20 steps of 0.05 within the last half second";
    EXPECT_EQ(at().y, 0);
}

TEST_F(CameraTest, MovesAndZoomsRunOnRealTimeAndTheFadesOnGameTime) {
    makeCamera({0, 0, -10}, 5);
    makePlayer({0, 0, 0});
    follow->stopTracking = true;
    h.frame();
    h.time().timeScale = 0;
    follow->MoveCameraPosition({4, 2, 55}, 0.5f);
    follow->ControlOrthographicSize(3, 0.5f);
    follow->CrossFadeCameraBiasDistance({2, 2}, 0.5f);
    follow->CrossFadeCameraMoveSpeed(1, 0.5f);
    // 12 frames are 0.24 s of the 0.5 s, so the move is 48% done: x is 1.92 and y 0.96. The 20
    // frames that follow carry it past its end.
    h.frames(12);
    EXPECT_NEAR(at().x, 4 * 0.24f / 0.5f, 1e-3f);
    EXPECT_NEAR(at().y, 2 * 0.24f / 0.5f, 1e-3f);
    EXPECT_EQ(at().z, -10) << "the target's z is the camera's";
    h.frames(20);
    EXPECT_EQ(at(), (Vec3{4, 2, -10}));
    EXPECT_EQ(camera->orthographicSize, 3);
    EXPECT_EQ(follow->Dis, (Vec2{0, 0})) << "the game's clock stands still";
    EXPECT_EQ(follow->cameraSpeed, 0.2f);
    h.time().timeScale = 1;
    h.runFor(0.6);
    EXPECT_EQ(follow->Dis, (Vec2{2, 2}));
    EXPECT_EQ(follow->cameraSpeed, 1);
    // A reach time of zero or less changes nothing.
    for (float t : {0.0f, -1.0f}) {
        // The targets differ from the current values, so a jump straight to the target would show
        // up here.
        follow->MoveCameraPosition({9, 9, 0}, t);
        follow->ControlOrthographicSize(7, t, true);
        follow->CrossFadeCameraBiasDistance({5, 5}, t);
        follow->CrossFadeCameraMoveSpeed(3, t);
        h.frames(3);
        EXPECT_EQ(at(), (Vec3{4, 2, -10})) << t;
        EXPECT_EQ(camera->orthographicSize, 3) << t;
        EXPECT_EQ(follow->Dis, (Vec2{2, 2})) << t;
        EXPECT_EQ(follow->cameraSpeed, 1) << t;
    }
    // Returns to the size the camera started with, not to the one before the last zoom.
    follow->SetToOriOrthographicSize();
    EXPECT_EQ(camera->orthographicSize, 5);
}

TEST_F(CameraTest, AZoomThatRedrawsTheEdgesKeepsTheBoxRightForEverySize) {
    edges({{"Left", 0}, {"Right", 20}, {"Up", 12}, {"Down", 0}});
    makeCamera({10, 6, -10}, sizeForWidth(10));
    h.frame();
    follow->ControlOrthographicSize(sizeForWidth(16), 0.3f, true);
    for (int i = 0; i < 20; ++i) {
        h.frame();
        // Worked out from this frame's size, so a box that lagged a frame behind the zoom would
        // fail. At the end the half width is 8 and the box runs from 8 to 12.
        const float halfWidth = camera->orthographicSize * 16 / 9;
        EXPECT_NEAR(follow->Min.x, halfWidth, 1e-3f);
        EXPECT_NEAR(follow->Max.x, 20 - halfWidth, 1e-3f);
    }
    EXPECT_NEAR(follow->Min.x, 8, 1e-3f);
}

TEST_F(CameraTest, BackToThePlayerSnapsIntoTheBoxAndDoesNothingWithoutAPlayer) {
    makeCamera({1, 1, -10}, 5);
    // With no edge set in the scene, this hand-set box survives the start.
    follow->Min = {0, 0};
    follow->Max = {6, 6};
    h.frame();
    follow->ImmediatelyBackToPlayerPosition();
    EXPECT_EQ(at(), (Vec3{1, 1, -10}));
    makePlayer({9, 2, 0});
    follow->Dis = {0, 1};
    // The player plus Dis is (9, 3); x is cut to the box's 6, and the jump is complete without a
    // frame in between.
    follow->ImmediatelyBackToPlayerPosition();
    EXPECT_EQ(at(), (Vec3{6, 3, -10}));
    EXPECT_TRUE(
        h.log().contains(engine::LogLevel::Error,
                         "PlayerCamera on \"Main Camera\" in scene \"DontDestroyOnLoad\": the scene has no "
                         "camera edge set"));
}

TEST_F(CameraTest, AnEdgeClamperKeepsItsCameraInTheBoxOfItsStartAndItsOwnDepth) {
    edges({{"Left", 0}, {"Right", 20}, {"Up", 12}, {"Down", 0}});
    makeCamera({10, 6, -4}, sizeForWidth(10), false);
    auto* clamp = cameraObject->addComponent<EdgeClamper>();
    clamp->autoClampOnStart = true;
    h.frame();
    // Outside the box on both axes: x comes back to 15, and y to half the view's height, 2.8125.
    // The depth stays -4, where the follow camera would hold its own.
    cameraObject->transform().setPosition({30, -7, -4});
    h.frame();
    EXPECT_NEAR(at().x, 15, 1e-4f);
    EXPECT_NEAR(at().y, sizeForWidth(10), 1e-4f);
    EXPECT_EQ(at().z, -4);
}

TEST_F(CameraTest, AboveTheLineTheSpecialCameraGlidesToItsFramingFollowsSidewaysAndHandsBackBelowIt) {
    makeCamera({0, 0, -10}, 5);
    makePlayer({0, 0, 0});
    auto* special = cameraObject->addComponent<SpecialCamera>();
    special->PCamera = follow;
    special->player = player;
    special->Pos_Y = 2;
    special->TargetPos = {0, 3, -10};
    h.frame();  // below the line: the first frame runs a hand-back glide, already there
    EXPECT_TRUE(special->Trigger2);
    EXPECT_TRUE(follow->enabled());
    // Above Pos_Y, so the special camera takes over and switches the follow camera off; otherwise
    // both would move the same object.
    player->transform().setPosition({0, 2.5f, 0});
    h.frame();
    EXPECT_TRUE(special->Trigger);
    EXPECT_FALSE(follow->enabled());
    // Counts from 1 because the frame above already made the first glide step. The cap of 40 ends
    // the loop if the framing is never reached.
    int steps = 1;
    while (!special->tt && steps < 40) {
        h.frame();
        ++steps;
    }
    EXPECT_EQ(steps, 20) << "3 units at 0.15 a step";
    player->transform().setPosition({4, 2.5f, 0});
    h.frame();
    EXPECT_EQ(at(), (Vec3{4, 3, -10})) << "sideways only";
    // Down before the framing is reached: the glide in stops and the glide out brings the camera back.
    player->transform().setPosition({1, 1, 0});
    h.frames(3);
    EXPECT_TRUE(special->Trigger2);
    EXPECT_FALSE(special->Trigger);
    // The follow camera is switched on again only when the glide out arrives, so its state marks
    // the end. Dis is zero, so that place is the player's own x and y at the camera's depth.
    ASSERT_TRUE(h.runUntil([&] { return follow->enabled(); }, 3));
    EXPECT_EQ(at(), (Vec3{1, 1, -10}));
}
