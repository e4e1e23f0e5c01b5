// Routines: the first step inside the starting call, every wait, ending with the owner, exceptions.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "recorder.h"

using namespace engine;

namespace {

// Drives coroutines owned by a component and checks in which frame each one goes on. A test calls
// startRoutine, which runs the routine up to its first wait, then advances the harness by frames
// and compares the steps list or a tick count the routine writes to. The members are initialised
// in the order written, so the harness must come before the object and the object before its
// owner.
struct RoutineTest : ::testing::Test {
    test::Harness h;
    GameObject* object = h.engine().createObject("Runner");
    Recorder* owner = object->addComponent<Recorder>();
    std::vector<std::string> steps;
};

// Marks both sides of one wait. wait and name are taken by value because a coroutine keeps its own
// copies of such parameters; a reference to a caller's temporary would dangle once the routine is
// suspended.
Routine waitThen(std::vector<std::string>* steps, detail::WaitAwaiter wait, std::string name) {
    steps->push_back(name + " begin");
    co_await std::move(wait);
    steps->push_back(name + " end");
}

}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall) {
    owner->startRoutine(waitThen(&steps, nextFrame(), "r"));
    // No frame has run yet, so this entry can only come from startRoutine itself.
    ASSERT_EQ(steps, std::vector<std::string>{"r begin"});
    h.frame();
    EXPECT_EQ(steps.back(), "r end");
}

TEST_F(RoutineTest, EachWaitResumesAtItsPhase) {
    struct Case {
        const char* name;
        detail::WaitAwaiter wait;
        int framesUntilResumed;  // frames of 0.02 s after the starting frame
    };
    bool flag = false;
    std::vector<Case> cases;
    // Added one by one so that each wait is moved in; an initializer list would have to copy them.
    cases.push_back({"physics", nextPhysicsStep(), 1});
    cases.push_back({"frame", nextFrame(), 1});
    // 0.1 s at 0.02 s a frame makes 5 frames, on the game clock as on the real one.
    cases.push_back({"seconds", seconds(0.1), 5});
    cases.push_back({"real seconds", realSeconds(0.1), 5});
    cases.push_back({"until", until([&flag] { return flag; }), 3});
    cases.push_back({"while", whileTrue([&flag] { return !flag; }), 3});
    cases.push_back({"physics steps while", physicsStepsWhile([&flag] { return !flag; }), 3});
    // The condition is tested before waiting, so this routine ends inside startRoutine and the
    // frame loop below does not run.
    cases.push_back({"physics steps while, false already", physicsStepsWhile([] { return false; }), 0});
    for (auto& c : cases) {
        steps.clear();
        // The conditions refer to this one flag, so it must be false again before the next routine
        // starts.
        flag = false;
        owner->startRoutine(waitThen(&steps, std::move(c.wait), c.name));
        int frames = 0;
        // Two steps mean begin and end; the limit of 50 keeps a wait that does not resume from
        // hanging the test.
        while (steps.size() < 2 && frames < 50) {
            // Set after two whole frames, so the third is the first in which a condition can see
            // it, hence the 3 in the table.
            if (frames == 2) flag = true;
            h.frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilResumed) << c.name;
    }
}

TEST_F(RoutineTest, AFrameWaitStartedInStartOrUpdateResumesInTheNextFrame) {
    struct Starter : Component {
        std::vector<std::string>* steps = nullptr;
        bool begun = false;
        Routine frameLater(std::string where) {
            // Kept in the coroutine across the wait, so the difference counts the frames passed.
            const long long frame = Engine::current().time().frameCount;
            co_await nextFrame();
            steps->push_back(where + " +" + std::to_string(Engine::current().time().frameCount - frame));
        }
        void start() override { startRoutine(frameLater("start")); }
        void update() override {
            // Without begun, each frame's update would start another routine and add more entries.
            if (!begun) startRoutine(frameLater("update"));
            begun = true;
        }
    };
    // steps is set before a frame runs, since both routines write through it.
    h.engine().createObject("Starter")->addComponent<Starter>()->steps = &steps;
    h.frames(3);
    // start and update both run in the first frame. A wait begun in start must not end in a later
    // phase of that same frame, which would give +0.
    EXPECT_EQ(steps, (std::vector<std::string>{"start +1", "update +1"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRenderingOfTheSameFrame) {
    struct Late : Component {
        std::vector<std::string>* steps;
        Routine run() {
            // Reached at once when update starts the routine, yet the entry comes after lateUpdate
            // of that frame.
            co_await endOfFrame();
            steps->push_back("end of frame");
        }
        void update() override {
            if (!started) startRoutine(run());
            started = true;
            steps->push_back("update");
        }
        void lateUpdate() override { steps->push_back("late"); }
        bool started = false;
    };
    auto* late = object->addComponent<Late>();
    late->steps = &steps;
    h.frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"update", "late", "end of frame"}));
}

TEST_F(RoutineTest, GameSecondsStopWithTimeButRealSecondsDoNot) {
    steps.clear();
    owner->startRoutine(waitThen(&steps, seconds(0.05), "game"));
    owner->startRoutine(waitThen(&steps, realSeconds(0.05), "real"));
    h.time().timeScale = 0;
    // Ten frames pass 0.2 s of real time and, at scale 0, no game time, so only the real wait of
    // 0.05 s ends.
    h.frames(10);
    EXPECT_EQ(steps, (std::vector<std::string>{"game begin", "real begin", "real end"}));
    h.time().timeScale = 1;
    // Two frames give 0.04 s of game time and three give 0.06 s, so the wait is over within four.
    h.frames(4);
    EXPECT_EQ(steps.back(), "game end");
}

TEST_F(RoutineTest, AwaitingARoutineWaitsUntilItEnds) {
    auto child = [](std::vector<std::string>* s) -> Routine {
        s->push_back("child begin");
        co_await seconds(0.1);
        s->push_back("child end");
    };
    auto parent = [child](std::vector<std::string>* s) -> Routine {
        s->push_back("parent begin");
        // Awaiting a new routine starts it on the spot, so both begin entries exist before a frame
        // runs. The captured child lives in the parent closure, not in the coroutine, so that
        // closure must still exist when this line runs.
        co_await child(s);
        s->push_back("parent end");
    };
    owner->startRoutine(parent(&steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"parent begin", "child begin"}));
    // Three frames are 0.06 s, short of the child's 0.1 s; the five after them go past it.
    h.frames(3);
    EXPECT_EQ(steps.size(), 2u);
    h.frames(5);
    EXPECT_EQ(steps, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
}

TEST_F(RoutineTest, AwaitingAHandleOfAnotherOwnersRoutine) {
    auto* other = h.engine().createObject("Other")->addComponent<Recorder>();
    RoutineHandle target = other->startRoutine(waitThen(&steps, seconds(0.06), "target"));
    auto waiter = [](RoutineHandle t, std::vector<std::string>* s) -> Routine {
        // The target was started by its own owner and runs on its own; this routine goes on after
        // it has ended.
        co_await t;
        s->push_back("waiter done");
    };
    owner->startRoutine(waiter(target, &steps));
    EXPECT_TRUE(target.running());
    h.frames(5);
    EXPECT_FALSE(target.running());
    EXPECT_EQ(steps, (std::vector<std::string>{"target begin", "target end", "waiter done"}));
}

TEST_F(RoutineTest, EndsWithItsOwnerButNotWhenOnlyDisabled) {
    // The counter comes in as a parameter because the coroutine keeps its parameters, while a
    // capture would stay in the closure.
    auto counter = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await nextFrame();
        }
    };
    int ticks = 0;
    RoutineHandle r = owner->startRoutine(counter(&ticks));
    owner->setEnabled(false);
    h.frames(3);
    // One tick inside startRoutine and one in each of three frames make 4.
    EXPECT_EQ(ticks, 4) << "a disabled component's routines go on";
    EXPECT_TRUE(r.running());

    object->setActive(false);
    h.frames(3);
    EXPECT_EQ(ticks, 4) << "deactivating the object ends them";
    EXPECT_FALSE(r.running());

    // Reactivating does not revive the ended routine. A new one can start although the component
    // itself is still disabled.
    object->setActive(true);
    RoutineHandle again = owner->startRoutine(counter(&ticks));
    h.engine().destroy(object);
    h.frame();
    EXPECT_FALSE(again.running());
    // To the 4 come one tick at the start and one in the last frame, which still runs the routine
    // before the requested destruction takes effect.
    EXPECT_EQ(ticks, 6);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    object->setActive(false);
    RoutineHandle r = owner->startRoutine(waitThen(&steps, nextFrame(), "r"));
    EXPECT_FALSE(r.running());
    // Not even the first step ran.
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(h.log().contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    auto thrower = []() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("boom");
    };
    int ticks = 0;
    auto counter = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await nextFrame();
        }
    };
    RoutineHandle bad = owner->startRoutine(thrower());
    RoutineHandle good = owner->startRoutine(counter(&ticks));
    h.frames(3);
    EXPECT_FALSE(bad.running());
    EXPECT_TRUE(good.running());
    // The throw comes in the first frame, and the other routine still ticks in all three: 1 + 3 =
    // 4.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "boom"));
}

TEST_F(RoutineTest, StopOneOrAllAndStopFromInside) {
    int ticks = 0;
    auto counter = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await nextFrame();
        }
    };
    RoutineHandle a = owner->startRoutine(counter(&ticks));
    RoutineHandle b = owner->startRoutine(counter(&ticks));
    owner->stopRoutine(a);
    // Stopping takes effect at once, with no frame in between.
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(b.running());
    owner->stopAllRoutines();
    EXPECT_FALSE(b.running());

    auto selfStop = [](Recorder* o, std::vector<std::string>* s) -> Routine {
        s->push_back("before");
        o->gameObject().setActive(false);  // ends this very routine at its next wait
        co_await nextFrame();
        s->push_back("never");
    };
    // The first step runs inside this call, so the object is deactivated while its routine is
    // still being started.
    owner->startRoutine(selfStop(owner, &steps));
    h.frames(2);
    EXPECT_EQ(steps, std::vector<std::string>{"before"});
}

TEST_F(RoutineTest, StartedByNameFromTheRegistry) {
    owner->label = "r";
    // Lets the owner's start call write its entry now, so that after the clear only the sequence
    // entries follow.
    h.frame();
    Recorder::journal().clear();
    RoutineHandle r = owner->startRoutine("Sequence");
    EXPECT_TRUE(r.running());
    h.frame();
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"r:sequence 1", "r:sequence 2"}));
}

TEST_F(RoutineTest, ANamedConditionKeepsWhatItCapturesUntilItHolds) {
    auto flag = std::make_shared<bool>(false);
    auto waiter = [](std::shared_ptr<bool> f, std::vector<std::string>* s) -> Routine {
        auto set = [f] { return *f; };
        co_await until(set);
        s->push_back("held");
        auto unset = [f] { return !*f; };
        co_await whileTrue(unset);
        s->push_back("still held");
    };
    owner->startRoutine(waiter(flag, &steps));
    h.frames(2);
    EXPECT_TRUE(steps.empty());
    *flag = true;
    // Once the flag is set the second condition no longer holds either, so both waits end within
    // these two frames.
    h.frames(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"held", "still held"}));
    // f, set and unset each held a share of the flag; a count of 1 means the coroutine and all it
    // kept are gone.
    EXPECT_EQ(flag.use_count(), 1) << "the routine let go of its conditions";
}
