// The chase framework around the runner: the scrolling camera and its slow-down, the manager's hurt flash,
// tutorial and one-time completion, the events' subscriptions and the scene-singleton accessor.
#include <gtest/gtest.h>

#include "chase_rig.h"
#include "game/chase/framework/scene_singleton.h"
#include "game/chase/spider/parkour_spider.h"

namespace {

struct CameraRig : ChaseRig {
    TestCamera* scroll = nullptr;
    CameraRig() {
        // The base constructor has already built the camera object and given the runner its first
        // frame, so the scrolling is added to a settled rig.
        scroll = camera->addComponent<TestCamera>();
        h.frame();
    }
};

}  // namespace

TEST(ChaseCamera, ScrollsEachPhysicsStepAndKeepsInsideItsBoxAfterTheFrame) {
    CameraRig rig;
    rig.scroll->MoveTowardsDirection({0, -1});
    rig.h.frames(10);
    EXPECT_FLOAT_EQ(rig.camera->transform().position().y, -0.2f) << "speed 1, ten steps of 0.02 s";
    rig.scroll->clampPosMin = {-1, -0.3f};
    rig.scroll->clampPosMax = {1, 0};
    // A hundred steps last 2 s, enough to carry both axes past the box whether or not the
    // direction is normalised. x stops at 1 and y at -0.3, while z keeps its -10.
    rig.scroll->MoveTowardsDirection({3, -1});
    rig.h.frames(100);
    EXPECT_EQ(rig.camera->transform().position(), (engine::Vec3{1, -0.3f, -10}));
}

TEST(ChaseCamera, ASlowDownDropsTheSpeedByFiveAndRecoversWithinASecond) {
    struct Case {
        float base;
        double after;
        float speed;
    };
    // Each step raises the speed by 0.1; a last step of rounding may end the recovery one step past 1 s.
    for (Case c : {Case{5, 0.5, 2.5f}, Case{5, 1.04, 5}, Case{10, 0.02, 5.1f}, Case{10, 1.5, 10}}) {
        CameraRig fresh;
        fresh.scroll->SetSpeed(c.base);
        // The handle is stored in the camera's own field because the routine clears that field
        // when it finishes, which the last check reads. The drop happens before the routine's
        // first wait, so it shows without running a frame.
        fresh.scroll->cameraSlow = fresh.scroll->startRoutine(fresh.scroll->CameraSlow());
        EXPECT_EQ(fresh.scroll->MoveSpeed(), c.base - 5) << "at once";
        fresh.h.runFor(c.after);
        EXPECT_NEAR(fresh.scroll->MoveSpeed(), c.speed, 1e-4) << c.base << " after " << c.after << " s";
        EXPECT_EQ(static_cast<bool>(fresh.scroll->cameraSlow), c.speed != c.base)
            << "the handle clears at the end";
    }
}

TEST(ChaseManager, OverlappingHurtFlashesAddUpAndFadeBack) {
    ChaseRig rig;
    auto* manager = rig.h.engine().createObject("Manager")->addComponent<TestManager>();
    auto* overlay = rig.h.engine().createObject("Hurt")->addComponent<engine::SpriteRenderer>();
    // Starts fully transparent, so the alpha read below is just the sum of what the flashes have
    // added.
    overlay->color = {1, 0, 0, 0};
    manager->hurtEffect = overlay;
    manager->PlayHurtEffect();
    EXPECT_FLOAT_EQ(overlay->color.a, 0.12f);
    rig.run(0.1);
    manager->startRoutine(manager->StartPlayingHurtEffect());
    EXPECT_FLOAT_EQ(overlay->color.a, 0.24f);
    rig.run(0.04);
    // The first flash is now 0.14 s old and has given back one step of 0.02, from 0.24 to 0.22.
    // The second is only 0.04 s old and has given back nothing yet.
    EXPECT_NEAR(overlay->color.a, 0.22f, 1e-5) << "the first flash's first step";
    rig.run(0.9);
    EXPECT_NEAR(overlay->color.a, 0, 1e-5);
}

TEST(ChaseManager, TheTutorialShowsOnceAndItsRemovalIsHarmlessTwice) {
    ChaseRig rig;
    auto* manager = rig.h.engine().createObject("Manager")->addComponent<TestManager>();
    engine::GameObject* panel = rig.h.engine().createObject("Tutorial");
    // Placed away from the origin, so the check after ShowTutorial proves that the panel was moved
    // into view.
    panel->transform().setLocalPosition({0, 30, 10});
    manager->tutorialObj = panel;
    manager->ShowTutorial();
    EXPECT_TRUE(manager->showingTutorial);
    EXPECT_EQ(panel->transform().localPosition(), (engine::Vec3{0, 0, 0}));
    // The removal is scheduled by name for 0.5 s and then called directly. The direct call does
    // not cancel the scheduled one, which still comes due during the 0.6 s run below.
    manager->invoke("DestoryTutorial", 0.5f);
    manager->DestoryTutorial();
    rig.h.frame();
    EXPECT_FALSE(manager->showingTutorial);
    EXPECT_EQ(manager->tutorialObj.get(), nullptr);
    rig.run(0.6);  // the delayed removal finds nothing to remove
    EXPECT_EQ(rig.h.log().count(engine::LogLevel::Error), 0);
}

TEST(ChaseManager, CompletionStartsOnceEvenAfterItEnds) {
    ChaseRig rig;
    auto* manager = rig.h.engine().createObject("Manager")->addComponent<TestManager>();
    manager->PrepareComplete();
    // The first sequence is still in its ten-second wait here, so this call meets a running
    // completion.
    manager->PrepareComplete();
    EXPECT_EQ(manager->completions, 1);
    // Ends the sequence early without clearing the field. The guard therefore depends on the
    // handle having been set, not on the routine still running, and a finished chase cannot
    // complete twice.
    manager->stopRoutine(*manager->complete);
    manager->PrepareComplete();
    EXPECT_EQ(manager->completions, 1) << "the handle stays set";
}

TEST(ChaseEvents, AHandlerGoesWithTheComponentThatSubscribedIt) {
    ChaseRig rig;
    ChaseEvent event;
    int calls = 0;
    auto* listener = rig.h.engine().createObject("Listener")->addComponent<TestManager>();
    auto* other = rig.h.engine().createObject("Other")->addComponent<TestManager>();
    // The two handlers add different amounts, so the total tells which of them ran: 11 means both,
    // once each.
    event.add(*listener, [&](engine::Component&) { ++calls; });
    event.add(*other, [&](engine::Component&) { calls += 10; });
    event.raise(*rig.runner);
    EXPECT_EQ(calls, 11);
    event.remove(*other);
    EXPECT_EQ(event.handlerCount(), 1);
    // The listener is destroyed without calling remove. The next raise must leave the total at 11,
    // and its entry must be gone from the count afterwards.
    rig.h.engine().destroyImmediate(&listener->gameObject());
    event.raise(*rig.runner);
    EXPECT_EQ(calls, 11) << "a destroyed subscriber is not called";
    EXPECT_EQ(event.handlerCount(), 0);
}

TEST(ChaseEvents, ADestroyedCameraUnsubscribesFromTheRunner) {
    engine::test::Harness h;
    ASSERT_TRUE(h.loadScene("1-5(Spider)"));
    auto runner = ParkourPlayer_Spider::Current();
    auto camera = ParkourCamera_Spider::Current();
    ASSERT_TRUE(runner && camera);
    const int hurtHandlers = runner->PlayerHurt.handlerCount();
    EXPECT_EQ(hurtHandlers, 2) << "the manager and the camera";
    // Only the camera component is destroyed, not its object. The frame that follows lets the
    // removal take effect before the handlers are counted, and the one left is the manager's.
    h.engine().destroy(camera.get());
    h.frame();
    EXPECT_EQ(runner->PlayerHurt.handlerCount(), 1);
}

TEST(ChaseSingletons, AMissingOneIsNamedInTheLog) {
    engine::test::Harness h;
    ASSERT_TRUE(h.loadScene("Placeholder"));
    // This call does the searching and logs the error when it finds nothing, so it has to come
    // before the log is checked.
    EXPECT_EQ(ParkourGameManager_Spider::Current(), nullptr);
    EXPECT_TRUE(
        h.log().contains(engine::LogLevel::Error,
                         "Could not locate a ParkourGameManager_Spider object. You have to have exactly one "
                         "ParkourGameManager_Spider in the scene."));
}
