// The frame's order, wake-up before start, enable/disable, destruction and handles, delayed named calls.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "recorder.h"

using namespace engine;

namespace {

// A system that journals its phases while recording is on.
struct PhaseRecorder : EngineSystem {
    // Phases go into the same journal as the components' hooks, so a single list shows how the two
    // interleave.
    void note(const char* what) {
        if (Recorder::recordSteps()) Recorder::journal().push_back(std::string("system:") + what);
    }
    void beginFrame() override { note("input"); }
    void physicsStep(float) override { note("physics world"); }
    void afterPhysicsStep() override { note("contacts"); }
    void pointerEvents() override { note("pointer"); }
    void animate(float) override { note("animate"); }
    void render() override { note("render"); }
};
// A static object, so the system is registered before main runs and before a test builds its
// harness.
RegisterSystem<PhaseRecorder> registerPhaseRecorder;

struct LifecycleTest : ::testing::Test {
    // The journal is static and carries over from the previous test. The harness member is built
    // before this body runs, so whatever its start-up wrote is cleared as well.
    LifecycleTest() { Recorder::journal().clear(); }
    // The flag is static too; left on, it would fill the next test's journal with steps.
    ~LifecycleTest() override { Recorder::recordSteps() = false; }
    test::Harness h;
    std::vector<std::string>& journal = Recorder::journal();

    // The label is also the object's name, because awake runs inside addComponent, before r->label
    // is set, and the journal must still read "n:awake".
    Recorder* make(const char* label, Transform* parent = nullptr) {
        GameObject* o = h.engine().createObject(label, parent);
        auto* r = o->addComponent<Recorder>();
        r->label = label;
        return r;
    }
};

}  // namespace

TEST_F(LifecycleTest, OneFrameRunsItsPhasesInOrder) {
    Recorder* r = make("r");
    h.frame();  // let it start
    // The recorder is passed as a parameter because a coroutine copies its parameters into its own
    // frame. A capture would live in the lambda object, which the coroutine does not keep alive.
    auto physicsWait = [](Recorder* self) -> Routine {
        co_await nextPhysicsStep();
        self->note("routine after step");
    };
    auto frameWait = [](Recorder* self) -> Routine {
        co_await nextFrame();
        self->note("routine after update");
    };
    auto endWait = [](Recorder* self) -> Routine {
        co_await endOfFrame();
        self->note("routine at end of frame");
    };
    r->startRoutine(physicsWait(r));
    r->startRoutine(frameWait(r));
    journal.clear();
    Recorder::recordSteps() = true;
    // A frame exactly one physics step long, so each physics entry appears once.
    h.frame(Time::kPhysicsStep);
    r->startRoutine(endWait(r));  // outside the frame: waits for the next frame's end
    // Only the next frame is compared. The two routines started below join the one already waiting
    // for the frame's end.
    journal.clear();
    r->startRoutine(physicsWait(r));
    r->startRoutine(frameWait(r));
    h.frame(Time::kPhysicsStep);
    // Each routine resumes straight after the phase it waits for: after the contacts of a physics
    // step, after the updates, and after rendering.
    EXPECT_EQ(journal, (std::vector<std::string>{"system:input", "r:fixed", "system:physics world",
                                                 "system:contacts", "r:routine after step", "system:pointer",
                                                 "r:update", "r:routine after update", "system:animate",
                                                 "r:late", "system:render", "r:routine at end of frame"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTime) {
    Recorder* r = make("r");
    h.frame();
    Recorder::recordSteps() = true;
    auto countSteps = [&](double dt) {
        // Cleared on each call, so the count covers one frame, while time left over from earlier
        // frames still carries into it.
        journal.clear();
        h.frame(dt);
        return std::count(journal.begin(), journal.end(), "r:fixed");
    };
    EXPECT_EQ(countSteps(0.05), 2);  // 0.05 s: two steps, 0.01 carried over
    EXPECT_EQ(countSteps(0.01), 1);  // the carried 0.01 completes a third
    h.time().timeScale = 0;
    EXPECT_EQ(countSteps(0.1), 0);
    h.time().timeScale = 1;
    // A third of a second holds 16 whole steps of 0.02 s; without the limit, 5 s would take 250.
    EXPECT_EQ(countSteps(5.0), 16);  // a long frame covers at most a third of a second
    (void)r;
}

TEST_F(LifecycleTest, DeltaTimeInsideAPhysicsStepIsTheStep) {
    struct Probe : Component {
        // The -1 shows up a hook that never ran.
        float inStep = -1, inUpdate = -1;
        void fixedUpdate() override { inStep = Engine::current().time().deltaTime(); }
        void update() override { inUpdate = Engine::current().time().deltaTime(); }
    };
    auto* p = h.engine().createObject("p")->addComponent<Probe>();
    h.frame(0.05);
    h.frame(0.05);
    // deltaTime() depends on who asks: the fixed step inside fixedUpdate, the frame's own length
    // inside update.
    EXPECT_FLOAT_EQ(p->inStep, 0.02f);
    EXPECT_FLOAT_EQ(p->inUpdate, 0.05f);
}

TEST_F(LifecycleTest, ALoadedSceneWakesWholeBeforeAnyStart) {
    ASSERT_TRUE(h.loadScene("First"));
    h.frame();
    auto firstStart = std::find_if(journal.begin(), journal.end(),
                                   [](const std::string& s) { return s.ends_with(":start"); });
    ASSERT_NE(firstStart, journal.end());
    // Everything up to the first start is counted, and the last check then makes sure that no
    // awake comes after it.
    int awakesBefore = 0, enablesBefore = 0;
    for (auto it = journal.begin(); it != firstStart; ++it) {
        awakesBefore += it->ends_with(":awake");
        enablesBefore += it->ends_with(":enable");
    }
    EXPECT_EQ(awakesBefore, 5);  // A, B, C, the widget and its knob
    EXPECT_EQ(enablesBefore, 5);
    EXPECT_EQ(std::count_if(firstStart, journal.end(), [](auto& s) { return s.ends_with(":awake"); }), 0);
}

TEST_F(LifecycleTest, AWakeUpFindsObjectsLaterInTheSceneFile) {
    ASSERT_TRUE(h.loadScene("First"));
    // A looks for C while waking, so all the scene's objects must exist before the first awake
    // runs.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:finds C"), 1) << "C is B's child, after A";
}

TEST_F(LifecycleTest, CreatedObjectWakesInsideTheCallAndStartsNextFrame) {
    make("n");
    // No frame has run yet, so both entries come from inside the call that added the component.
    EXPECT_EQ(journal, (std::vector<std::string>{"n:awake", "n:enable"}));
    h.frame();
    EXPECT_EQ(journal.back(), "n:start");
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    GameObject* parent = h.engine().createObject("parent");
    // Done before the child is added, so that its awake is held back.
    parent->setActive(false);
    Recorder* child = make("child", &parent->transform());
    EXPECT_TRUE(journal.empty());
    // The child was never deactivated itself; it is inactive only through its parent.
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    parent->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:awake", "child:enable"}));
    parent->setActive(false);
    EXPECT_EQ(journal.back(), "child:disable");
}

TEST_F(LifecycleTest, ASceneObjectInactiveAtLoadWakesItsWholeTreeWhenActivated) {
    ASSERT_TRUE(h.loadScene("Hidden Rig"));
    EXPECT_TRUE(journal.empty());
    h.findAny("Rig")->setActive(true);
    // Parents come before children, and each object is woken and enabled before the next one is
    // woken.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:awake", "child:enable", "grandchild:awake",
                                                 "grandchild:enable", "great-grandchild:awake",
                                                 "great-grandchild:enable"}));
    h.frame();
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](auto& s) { return s.ends_with(":start"); }),
              3);
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotStart) {
    GameObject* o = h.engine().createObject("o");
    // Inactive during set-up, so the component is already disabled when its object wakes.
    o->setActive(false);
    auto* r = o->addComponent<Recorder>();
    r->label = "r";
    r->setEnabled(false);
    o->setActive(true);
    h.frame();
    EXPECT_EQ(journal, std::vector<std::string>{"r:awake"});
    r->setEnabled(true);
    h.frame();
    // Enabling does not wake it a second time; the start that was held back comes with the next
    // frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:awake", "r:enable", "r:start"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndEmptiesHandles) {
    Recorder* parent = make("parent");
    Recorder* child = make("child", &parent->transform());
    Handle<GameObject> parentHandle = &parent->gameObject();
    Handle<Recorder> childHandle = child;
    h.frame();
    journal.clear();
    h.engine().destroy(&parent->gameObject());
    EXPECT_TRUE(parentHandle) << "still there until the frame ends";
    h.frame();
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(h.find("child"), nullptr);
    // Only the parent was destroyed, but its child goes with it and goes first, each disabled
    // before it is destroyed.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:disable", "child:destroy", "parent:disable",
                                                 "parent:destroy"}));
}

TEST_F(LifecycleTest, DestroyAfterADelayAndDestroyNow) {
    Handle<GameObject> later = &make("later")->gameObject();
    Handle<GameObject> now = &make("now")->gameObject();
    h.engine().destroy(later.get(), 0.1f);
    h.engine().destroyImmediate(now.get());
    EXPECT_FALSE(now);
    // Four frames of 0.02 s make 0.08 s, short of the 0.1 s delay; two more reach 0.12 s.
    h.frames(4);
    EXPECT_TRUE(later);
    h.frames(2);
    EXPECT_FALSE(later);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    Recorder* r = make("r");
    Handle<Recorder> handle = r;
    // Taken now because r cannot be used once the frame has ended.
    GameObject* o = &r->gameObject();
    h.engine().destroy(r);
    h.frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(h.find("r"), o);
}

TEST_F(LifecycleTest, DelayedAndRepeatingNamedCallsAndCancel) {
    Recorder* r = make("r");
    // The single call is due at 0.05 s, the repeating one at 0.1 s and every 0.1 s after that.
    // Both use the same name, so the counts below add them together.
    r->invoke("Ping", 0.05f);
    r->invokeRepeating("Ping", 0.1f, 0.1f);
    EXPECT_TRUE(r->isInvoking("Ping"));
    auto pings = [&] { return std::count(journal.begin(), journal.end(), "r:ping"); };
    h.frames(2);
    EXPECT_EQ(pings(), 0);
    h.frames(1);  // 0.06 s
    EXPECT_EQ(pings(), 1);
    h.frames(2);  // 0.1 s
    EXPECT_EQ(pings(), 2);
    h.frames(10);  // 0.3 s
    // The calls at 0.2 s and 0.3 s bring the two so far to four.
    EXPECT_EQ(pings(), 4);
    r->cancelInvoke("Ping");
    EXPECT_FALSE(r->isInvoking("Ping"));
    h.frames(20);
    EXPECT_EQ(pings(), 4);

    // An unknown name does not throw here; it is logged as an error when the call comes due.
    r->invoke("NoSuchMethod", 0);
    h.frame();
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "NoSuchMethod"));
}

TEST_F(LifecycleTest, InvokesOfADestroyedComponentNeverFire) {
    Recorder* r = make("r");
    r->invokeRepeating("Ping", 0, 0.02f);
    h.frame();
    h.engine().destroy(&r->gameObject());
    h.frame();
    // Counted only after the frame that carries out the destruction, since the component may still
    // be called during it.
    size_t before = journal.size();
    h.frames(5);
    EXPECT_EQ(journal.size(), before);
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Faulty : Component {
        void update() override { throw std::runtime_error("faulty update"); }
    };
    h.engine().createObject("f")->addComponent<Faulty>();
    Recorder* r = make("r");
    Recorder::recordSteps() = true;
    h.frames(2);
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "faulty update"));
    // One component's exception must not keep the others from being updated.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "r:update"), journal.end());
    (void)r;
}
