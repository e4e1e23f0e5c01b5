// The chase after the rival: Gao's lane scan and lane choice, his fade and jump, the runner's knock-back and
// death, the loss's reload and the completion's run-off.
#include <gtest/gtest.h>

#include "chase_rig.h"

#include <set>

#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "game/chase/rival/parkour_chasing_gao.h"
#include "game/foundation/boot/fade.h"

namespace {

// Used both as the obstacles' layer number and, shifted into a bit (1 << 8 = 256), as the mask
// that Gao's rays look through.
constexpr int kObstacleLayer = 8;

// Gao under a camera at x 0, in a lane of his, with his sound; obstacles 4 units ahead of him in chosen
// lanes.
struct GaoRig {
    engine::test::Harness h;
    engine::GameObject* camera = nullptr;
    ParkourEnemy_ChasingGao* gao = nullptr;
    engine::SpriteRenderer* shadow = nullptr;
    engine::AudioSource* sound = nullptr;

    // Lanes are numbered 0 to 6 and lie at x = lane - 3, so lane 3 is the middle at x 0. Gao's
    // local z of 10 cancels the camera's -10, which puts him at world z 0 with the obstacles.
    explicit GaoRig(int lane = 3) {
        camera = h.engine().createObject("Camera");
        camera->transform().setPosition({0, 0, -10});
        engine::GameObject* g = h.engine().createObject("Gao", &camera->transform());
        g->transform().setLocalPosition({static_cast<float>(lane - 3), 2, 10});
        g->addComponent<engine::SpriteRenderer>();
        shadow = h.engine().createObject("Shadow", &g->transform())->addComponent<engine::SpriteRenderer>();
        engine::GameObject* audio = h.engine().createObject("Audio Player", &g->transform());
        audio->addComponent<AudioPlayer>();
        engine::GameObject* teleport = h.engine().createObject("Teleport Sound", &audio->transform());
        sound = teleport->addComponent<engine::AudioSource>();
        // The source must be silent at the start, so that isPlaying later proves a lane choice.
        sound->playOnAwake = false;
        sound->clip = h.engine().resources().load<engine::AudioClip>("Sound/Teleport Sound");
        // Added after the sprite, the shadow and the sound exist, so anything it looks up when it
        // is added is already in place.
        gao = g->addComponent<ParkourEnemy_ChasingGao>();
        // teleportedPos and the object's x must describe the same lane; both come from the
        // constructor's argument.
        gao->teleportedPos = lane;
        gao->dodgedLayerMask = 1 << kObstacleLayer;
    }
    engine::GameObject* block(int lane, float ahead = 4, int layer = kObstacleLayer,
                              const char* tag = "SpiderObstacle") {
        engine::GameObject* o = h.engine().createObject("Obstacle");
        o->tag = tag;
        o->layer = layer;
        // A world position, as obstacles have no parent. Gao stands at y 2, so "ahead" is measured
        // from him: the default of 4 puts the box at y 6.
        o->transform().setPosition({static_cast<float>(lane - 3), 2 + ahead, 0});
        o->addComponent<engine::BoxCollider2D>();
        return o;
    }
};

}  // namespace

TEST(RivalLaneChoice, OffsetsAlternateLeftThenRightOutToFourteen) {
    // After 0 come the pairs -1, 1 to -13, 13 and a last -14, 28 entries in all. Seven lanes never
    // need more than 6 either way, so the rest fall off the track.
    const std::array<int, 28> expected{0, -1, 1, -2, 2, -3,  3,  -4,  4,  -5,  5,  -6,  6,  -7,
                                       7, -8, 8, -9, 9, -10, 10, -11, 11, -12, 12, -13, 13, -14};
    EXPECT_EQ(ParkourEnemy_ChasingGao::TeleportOffsets(), expected);
}

TEST(RivalLaneChoice, OneScanMovesGaoToTheNearestFreeLaneLowerFirst) {
    struct Case {
        int from;
        std::set<int> blocked;
        int to;
        bool sound;
    };
    // From lane 3 with 3 blocked, offset -1 finds lane 2 free; with 2 blocked as well, offset 1
    // gives 4. From lane 6 with 5 and 6 blocked, 5 is taken, 7 is off the track, and offset -2
    // gives 4. With all seven blocked he is pushed on from 4 to 5 to 6, where nothing is left to
    // choose.
    const Case cases[] = {
        {3, {3}, 2, true},
        {3, {2, 3}, 4, true},
        {3, {3, 4}, 2, true},
        // Lane 4 is still clear when lane 3's ray hits; lane 4's own ray then moves him on.
        {3, {2, 3, 4}, 5, true},
        {3, {0, 1, 2, 3, 4, 5, 6}, 6, true},
        {0, {0}, 1, true},
        {6, {5, 6}, 4, true},
        {3, {}, 3, false},
        {3, {0, 1, 2, 4, 5, 6}, 3, false},
    };
    for (const Case& c : cases) {
        GaoRig rig(c.from);
        for (int lane : c.blocked) rig.block(lane);
        // Called directly, without a frame, so only the scan and the choice run; the fade and the
        // jump that follow a choice do not disturb the result.
        rig.gao->DetectTeleport();
        std::string name = "from " + std::to_string(c.from) + ", blocked:";
        for (int lane : c.blocked) name += " " + std::to_string(lane);
        EXPECT_EQ(rig.gao->teleportedPos, c.to) << name;
        EXPECT_EQ(rig.gao->isTeloport, c.to != c.from) << name;
        EXPECT_EQ(rig.sound->isPlaying(), c.sound) << name;
        // The scan records blocked lanes for the whole track, not just for the lane Gao stands in,
        // because the choice reads its neighbours from this array.
        for (int lane = 0; lane < 7; ++lane)
            EXPECT_EQ(rig.gao->haveObstacleRoad[lane], c.blocked.count(lane) > 0);
    }
}

TEST(RivalLaneChoice, ObstaclesFarAwayOnOtherLayersOrUntaggedAreIgnored) {
    struct Case {
        const char* what;
        float ahead;
        int layer;
        const char* tag;
    };
    // Each case breaks one of the three conditions and keeps the other two, with the obstacle in
    // Gao's own lane, so a failure points to the condition that was dropped.
    for (Case c : {Case{"8 units ahead", 8, kObstacleLayer, "SpiderObstacle"},
                   Case{"on the default layer", 4, 0, "SpiderObstacle"},
                   Case{"untagged", 4, kObstacleLayer, "Untagged"}}) {
        GaoRig rig;
        rig.block(3, c.ahead, c.layer, c.tag);
        rig.gao->DetectTeleport();
        EXPECT_EQ(rig.gao->teleportedPos, 3) << c.what;
        EXPECT_FALSE(rig.sound->isPlaying()) << c.what;
    }
}

TEST(RivalLaneChoice, WithEveryLaneBlockedTheSoundIsNotRepeatedEveryFrame) {
    GaoRig rig;
    for (int lane = 0; lane < 7; ++lane) rig.block(lane);
    rig.h.frame();  // the first scan, in the frame step
    // One scan over a fully blocked track carries him from lane 3 up to 6, the last lane whose ray
    // can still move him.
    EXPECT_EQ(rig.gao->teleportedPos, 6);
    ASSERT_TRUE(rig.sound->isPlaying());
    rig.h.frames(5);
    // Five frames of 0.02 s make 0.1 s of playback. A sound started anew every frame would still
    // be near 0.
    EXPECT_GT(rig.sound->time(), 0.08f) << "the stuck lane choice plays no new sound";
    // Once a lane opens and he takes it, the next blocked choice sounds again.
    rig.h.engine().destroyImmediate(rig.h.find("Obstacle"));  // lane 0
    rig.h.frames(12);
    EXPECT_EQ(rig.gao->teleportedPos, 0);
    // Without a new start the sound would have run for 17 frames since the first check, 0.34 s, so
    // a time below 0.25 shows it was played again.
    EXPECT_LT(rig.sound->time(), 0.25f);
}

TEST(RivalTeleport, GaoFadesOutJumpsAndFadesBackIn) {
    GaoRig rig;
    rig.block(3);
    rig.h.frame();
    ASSERT_TRUE(rig.gao->isTeloport);
    auto* sprite = rig.gao->SpriteRenderer();
    rig.h.frames(4);
    // The first frame only made the choice; four physics steps then took 1 down to 0.2, and the
    // shadow fades along with him.
    EXPECT_NEAR(sprite->color.a, 0.2f, 1e-5) << "0.2 a physics step: 0.1 s to fade out";
    EXPECT_NEAR(rig.shadow->color.a, 0.2f, 1e-5);
    // Lane 2 is already chosen, but he stays where he was until the fade-out is complete.
    EXPECT_EQ(rig.gao->transform().localPosition().x, 0);
    // The fifth step leaves a rounding crumb above 0, so the jump comes one step later.
    rig.h.frames(3);
    EXPECT_FALSE(rig.gao->isTeloport);
    // The chosen lane 2 is x = 2 - 3 = -1; height and depth are kept.
    EXPECT_EQ(rig.gao->transform().localPosition(), (engine::Vec3{-1, 2, 10}));
    rig.h.frames(5);
    EXPECT_LT(sprite->color.a, 1);
    rig.h.frame();
    EXPECT_GE(sprite->color.a, 0.99999f) << "faded in over six steps";
}

TEST(RivalTeleport, TouchingAnObstacleDimsGaoUntilHeLeavesIt) {
    GaoRig rig;
    // The obstacle has a collider but no body, so Gao brings the body needed for the contact.
    // Kinematic and trigger together mean that the overlap is reported without pushing him away.
    rig.gao->gameObject().addComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    auto* box = rig.gao->gameObject().addComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    engine::GameObject* o = rig.block(3, 0, 0);  // on him, on a layer his rays do not see
    rig.h.frame();
    // Touching takes 0.5 from the alpha, from 1 to 0.5. The next step's fade-in adds 0.2, and
    // leaving adds the full 0.5 again: 0.7 + 0.5 = 1.2.
    EXPECT_NEAR(rig.gao->SpriteRenderer()->color.a, 0.5f, 1e-5);
    EXPECT_EQ(rig.shadow->color.a, 1) << "the shadow is left alone";
    rig.h.frame();
    EXPECT_NEAR(rig.gao->SpriteRenderer()->color.a, 0.7f, 1e-5) << "the fade-in goes on meanwhile";
    rig.h.engine().destroyImmediate(o);
    EXPECT_NEAR(rig.gao->SpriteRenderer()->color.a, 1.2f, 1e-5) << "leaving gives the 0.5 back, past 1";
    rig.h.frame();
    // The fade-in only adds while the alpha is below 1 and does not clamp it, so the 1.2 stays as
    // it is.
    EXPECT_NEAR(rig.gao->SpriteRenderer()->color.a, 1.2f, 1e-5);
}

namespace {

// The real scene, run until the runner is in control.
struct RivalScene : ::testing::Test {
    engine::test::Harness h;
    engine::Handle<ParkourPlayer_ChasingGao> runner;
    engine::Handle<ParkourCamera_ChasingGao> camera;

    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test uses
        // handles to a scene that did not load.
        ASSERT_TRUE(h.loadScene("3-3(UnSpider)"));
        runner = ParkourPlayer_ChasingGao::Current();
        camera = ParkourCamera_ChasingGao::Current();
        ASSERT_TRUE(h.runUntil([&] { return runner->Controllable(); }, 3));
    }
    std::string scene() { return h.activeScene()->name(); }
    void hit() { hitOnce(h, *runner); }
};

}  // namespace

TEST_F(RivalScene, StartsWithTheRunnerInPlaceTheCameraScrollingUpAndGaoAhead) {
    EXPECT_EQ(runner->transform().localPosition(), (engine::Vec3{0, -4.5f, 10}));
    EXPECT_EQ(runner->currentPos, runner->transform().localPosition());
    EXPECT_TRUE(runner->isActiveAndEnabled());
    EXPECT_EQ(camera->MoveSpeed(), 10);
    EXPECT_EQ(camera->moveDir, (engine::Vec2{0, 1}));
    // Gao comes into the view after the runner has control, so his place at local y 2 is waited
    // for rather than expected at once.
    ASSERT_TRUE(h.runUntil(
        [&] { return ParkourEnemy_ChasingGao::Current()->transform().localPosition().y == 2; }, 2));
    h.runFor(4);
    EXPECT_EQ(h.find("Tutorial"), nullptr) << "the tutorial goes 4 s after it showed";
}

TEST_F(RivalScene, AHitKnocksTheRunnerBackAndSlowsTheCamera) {
    hit();
    // The knock is 0.2 downward, from -4.5 to -4.7. oriPos moves along with currentPos, so the
    // lower height becomes the runner's new normal place.
    EXPECT_NEAR(runner->currentPos.y, -4.7f, 1e-5);
    EXPECT_EQ(runner->oriPos.y, runner->currentPos.y);
    EXPECT_LE(camera->MoveSpeed(), 5.1f) << "slowed at once";
    // 1.1 s is past both the camera's slow-down and the 0.84 s hurt effect, at whose end the
    // health falls from 3 to 2.
    h.runFor(1.1);
    EXPECT_EQ(camera->MoveSpeed(), 10);
    EXPECT_EQ(runner->HP, 2);
}

TEST_F(RivalScene, TheThirdHitSlidesTheRunnerOutAndReloadsTheSceneFourSecondsLater) {
    // Stands in for the two earlier hits, so the next one is fatal.
    runner->HP = 1;
    hit();
    h.frame();
    // A fatal hit does not wait for the hurt effect to end. The death itself is noticed a frame
    // after the health reaches 0, hence the second frame below.
    EXPECT_EQ(runner->HP, 0) << "the fatal hit takes the health at once";
    h.frame();
    ASSERT_TRUE(runner->IsDead());
    EXPECT_TRUE(Fade::instance()->fading()) << "the fade starts with the death";
    const double died = h.time().time;
    h.runFor(2.2);
    EXPECT_EQ(runner->currentPos.y, -10) << "slid down and out of the view";
    // The reloaded scene has the same name, so the change is detected by comparing scene objects.
    // The runner's handle must not be used past this point.
    engine::Scene* before = h.activeScene();
    ASSERT_TRUE(h.runUntil([&] { return h.activeScene() != before; }, 3));
    EXPECT_NEAR(h.time().time - died, 4, 0.05);
    EXPECT_EQ(scene(), "3-3(UnSpider)");
}

TEST_F(RivalScene, TheRunOffStartsEvenWhileTheRunnerIsStillOnItsWayToTheMiddle) {
    // Puts the runner in the right-most lane, so it cannot have reached the middle when the
    // completion starts.
    runner->currentPos.x = 3;
    h.frame();
    camera->transform().setPosition({0, -184, -10});  // past the run-off's height already
    // The completion is asked for twice in a row, and still one run-off to the next scene must
    // come of it. The runner's own control is off right after the calls, before any frame.
    ParkourGameManager_ChasingGao::Current()->PrepareComplete();
    ParkourGameManager_ChasingGao::Current()->PrepareComplete();
    EXPECT_FALSE(runner->isActiveAndEnabled());
    ASSERT_TRUE(h.runUntil([&] { return scene() != "3-3(UnSpider)"; }, 4));
    EXPECT_EQ(scene(), "3-3(Teacher)");
}
