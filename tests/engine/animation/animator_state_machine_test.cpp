// Animator state machines: parameters, condition modes, triggers, exit times, the any-state, layers, clip
// lengths and swapping controllers.
#include <functional>

#include "animation_fixture.h"

using engine::Animator;
using engine::LogLevel;

TEST_F(AnimationTest, ParametersStartAtTheirDefaultsAndCheckTheirType) {
    Rig r = rig("Test/Machine");
    Animator& a = *r.animator;
    EXPECT_EQ(a.getFloat("preset"), 1.5f);
    EXPECT_EQ(a.getInt("count"), 7);
    EXPECT_TRUE(a.getBool("on"));
    EXPECT_EQ(a.getFloat("f"), 0);
    a.setFloat("f", 0.25f);
    a.setInt("i", -2);
    a.setBool("on", false);
    EXPECT_EQ(a.getFloat("f"), 0.25f);
    EXPECT_EQ(a.getInt("i"), -2);
    EXPECT_FALSE(a.getBool("on"));

    // A setter of the wrong type warns and converts nothing: f keeps 0.25 instead of becoming 9.
    a.setInt("f", 9);
    EXPECT_TRUE(h.log().contains(LogLevel::Warning, "parameter \"f\" of controller Machine is not a int"));
    EXPECT_EQ(a.getFloat("f"), 0.25f);
    // getBool can read a trigger, but setBool may not set one; that is left to setTrigger.
    a.setBool("Hit", true);
    EXPECT_TRUE(h.log().contains(LogLevel::Warning, "\"Hit\" is a trigger"));
    EXPECT_FALSE(a.getBool("Hit"));
    a.setFloat("Nope", 1);
    EXPECT_TRUE(h.log().contains(LogLevel::Warning, "controller Machine has no parameter \"Nope\""));
}

// Start's transitions are tried in order: f > 0.5, f < -0.5, i == 3, i > 5, i < -5, b, (i == -1 and !b), i !=
// 0.
TEST_F(AnimationTest, EachConditionModeDecidesItsTransition) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* state;
    };
    // Several rows satisfy more than one condition, and the order decides. With i at 6, both i > 5
    // and i != 0 hold, and the earlier one wins. With i at 5, every test before i != 0 fails. With
    // i at -1 and b set, b is tried before the pair that needs b to be false.
    const Case cases[] = {
        {"nothing set", [](Animator&) {}, "Start"},
        {"f 0.6", [](Animator& a) { a.setFloat("f", 0.6f); }, "FloatGreater"},
        {"f 0.5 is not greater", [](Animator& a) { a.setFloat("f", 0.5f); }, "Start"},
        {"f -0.6", [](Animator& a) { a.setFloat("f", -0.6f); }, "FloatLess"},
        {"i 3", [](Animator& a) { a.setInt("i", 3); }, "IntEquals"},
        {"i 6", [](Animator& a) { a.setInt("i", 6); }, "IntGreater"},
        {"i 5 is only not 0", [](Animator& a) { a.setInt("i", 5); }, "IntNotEquals"},
        {"i -6", [](Animator& a) { a.setInt("i", -6); }, "IntLess"},
        {"b", [](Animator& a) { a.setBool("b", true); }, "BoolTrue"},
        {"i -1 and not b", [](Animator& a) { a.setInt("i", -1); }, "BoolFalse"},
        {"i -1 and b",
         [](Animator& a) {
             a.setInt("i", -1);
             a.setBool("b", true);
         },
         "BoolTrue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each row puts the parameters back to their defaults; otherwise an i or b
        // set by one row would steer the next.
        Rig r = rig("Test/Machine");
        c.set(*r.animator);
        // The expected state must still be current after the second frame, so a target that moved
        // straight on would fail.
        h.frames(2);
        EXPECT_EQ(stateOf(*r.animator), c.state);
    }
}

TEST_F(AnimationTest, AnyStateTransitionsComeFirstAndLeaveFromAnyState) {
    Rig r = rig("Test/Machine");
    Animator& a = *r.animator;
    // This alone would lead from Start to FloatGreater, so arriving in Hurt shows that the
    // any-state is tried first.
    a.setFloat("f", 1);
    a.setTrigger("Hit");
    h.frame();
    EXPECT_EQ(stateOf(a), "Hurt");
    EXPECT_FALSE(a.getBool("Hit")) << "taken, so consumed";
    // f is still 1 and Hit is used up, so nothing moves the animator during the next frame. The
    // second Hit then has to work from a state other than the default.
    a.play("IntLess");
    h.frame();
    EXPECT_EQ(stateOf(a), "IntLess");
    a.setTrigger("Hit");
    h.frame();
    EXPECT_EQ(stateOf(a), "Hurt");
}

// Go is tested by two transitions out of A and one on the upper layer; B may leave on Go only at its end.
TEST_F(AnimationTest, ATriggerIsConsumedByExactlyOneTransitionAndStaysSetUntilThen) {
    Rig r = rig("Test/Triggers");
    Animator& a = *r.animator;
    // Puts both layers in their first states, A and X, before Go is set.
    h.frame();
    a.setTrigger("Go");
    h.frame();
    EXPECT_EQ(stateOf(a, 0), "B") << "the first of A's two transitions takes it";
    EXPECT_EQ(stateOf(a, 1), "X") << "already consumed when the upper layer looks";
    EXPECT_FALSE(a.getBool("Go"));

    // Layer 0 is in B and cannot use Go yet, so the same frame offers it to the upper layer, which
    // goes from X to Y.
    a.setTrigger("Go");
    h.frame();
    EXPECT_EQ(stateOf(a, 0), "B") << "B is not at its exit time yet";
    EXPECT_EQ(stateOf(a, 1), "Y");
    EXPECT_FALSE(a.getBool("Go"));

    a.setTrigger("Go");
    h.frame();
    EXPECT_EQ(stateOf(a, 0), "B");
    EXPECT_TRUE(a.getBool("Go")) << "nothing could take it, so it stays set";
    // Six frames of 0.02 s have then passed since B was entered, 0.12 s against its length of 0.1
    // s. The Go set earlier is still waiting and is taken at that point.
    h.frames(4);  // B (0.1 s) passes its end
    EXPECT_EQ(stateOf(a, 0), "C");
    EXPECT_FALSE(a.getBool("Go"));

    a.setTrigger("Go");
    a.resetTrigger("Go");
    EXPECT_FALSE(a.getBool("Go"));
}

// Loop leaves only as it passes the middle of a loop with Leave set, not as soon as Leave is set.
TEST_F(AnimationTest, AnExitTimeBelowOneIsPassedOncePerLoop) {
    Rig r = rig("Test/ExitLoop");
    Animator& a = *r.animator;
    // Starts beyond the first loop's middle, so the next one to pass is at 1.5. A plain test for a
    // time past 0.5 would leave as soon as Leave is set.
    a.play("Loop", 0, 0.7f);
    h.frame();
    a.setBool("Leave", true);
    h.frames(38);  // normalised time 0.7 + 38 x 0.02 = 1.46
    EXPECT_EQ(stateOf(a), "Loop");
    EXPECT_GT(a.currentStateInfo(0).normalizedTime, 1.45f);
    // Four more frames bring the time to 1.54, past 1.5.
    h.frames(4);
    EXPECT_EQ(stateOf(a), "Out");
}

TEST_F(AnimationTest, LayersApplyInOrderByWeight) {
    Rig r = rig("Test/Layers");
    h.frame();
    // Each layer blends over the result of those below it: 2 + (10 - 2) x 0.5 = 6.
    EXPECT_FLOAT_EQ(r.probe->level, 6) << "2, then half way to 10; the weightless layer adds nothing";
    EXPECT_EQ(r.animator->layerCount(), 3);
    EXPECT_EQ(stateOf(*r.animator, 1), "High");
    // A layer of weight zero still has a current state and reports it.
    EXPECT_EQ(stateOf(*r.animator, 2), "Huge");
    // The full path starts with the layer's own name, here Half.
    EXPECT_EQ(r.animator->currentStateInfo(1).fullPathHash, Animator::stringToHash("Half.High"));
    // Layers count from zero, so 3 is one past the last. The answer is an empty state and an error
    // in the log.
    EXPECT_EQ(stateOf(*r.animator, 3), "");
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "no layer 3"));
}

TEST_F(AnimationTest, AStateIsFoundOnAnyLayerAndNoneWithoutAController) {
    Rig r = rig("Test/Layers");
    for (const char* state : {"Low", "High", "Huge"}) EXPECT_TRUE(r.animator->hasState(state)) << state;
    EXPECT_FALSE(r.animator->hasState("Half")) << "a layer is no state";
    EXPECT_FALSE(rig("", "Bare").animator->hasState("Low"));
}

TEST_F(AnimationTest, ClipLengthsByNameLastOneWinsAndMissingIsZero) {
    Rig r = rig("Test/Twins");
    // When clips share a name, the length of the later one is returned.
    EXPECT_FLOAT_EQ(r.animator->clipLength("Short"), 0.4f);
    EXPECT_EQ(r.animator->clipLength("Long"), 0);
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "controller Twins has no clip \"Long\""));
}

TEST_F(AnimationTest, TheControllerCanBeSwappedAtRunTime) {
    Rig r = rig("Test/Events");
    Animator& a = *r.animator;
    EXPECT_EQ(a.controllerName(), "Events");
    EXPECT_FLOAT_EQ(a.clipLength("Ticks"), 1);
    // Differs from the default of 1, so the check after Events is set again can tell a fresh start
    // from a kept value.
    a.setFloat("Rate", 3);
    // The event at time 0 fires as playback leaves the start, so it takes more than one frame to
    // get the first of the two t0 marks counted below.
    h.frames(5);

    // The full file name and the short form used below are both accepted. The checks that follow
    // run before any frame, so the swap has to be complete when the call returns.
    a.setController("Test/Machine.controller.json");
    EXPECT_EQ(a.controllerName(), "Machine");
    EXPECT_EQ(stateOf(a), "Start");
    EXPECT_EQ(a.currentStateInfo(0).normalizedTime, 0);
    EXPECT_EQ(a.getInt("count"), 7);
    EXPECT_FLOAT_EQ(a.clipLength("Short"), 0.1f);
    EXPECT_EQ(a.clipLength("Ticks"), 0);
    // Shows that the new controller's transitions are at work, not only its parameters and clips.
    a.setInt("i", 3);
    h.frames(2);
    EXPECT_EQ(stateOf(a), "IntEquals");

    a.setController("Test/Events");
    EXPECT_EQ(a.getFloat("Rate"), 1) << "a new controller starts from its defaults";
    h.frames(3);
    EXPECT_EQ(r.probe->marked("t0"), 2) << "once under each time Events was set";

    // An empty path removes the controller. Frames must still run without one, which is what the
    // last line of the test exercises.
    a.setController("");
    EXPECT_EQ(a.controllerName(), "");
    EXPECT_EQ(stateOf(a), "");
    h.frames(3);
}

// Scene files set the controller by its field; the animator loads it when it wakes.
TEST_F(AnimationTest, TheControllerFieldIsLoadedOnWake) {
    struct NoRefs : engine::FieldContext {
        engine::GameObject* object(const std::string&) override { return nullptr; }
        engine::Component* component(const std::string&) override { return nullptr; }
    } noRefs;
    const engine::TypeInfo* type = engine::Registry::instance().byName("Animator");
    // Stops the test here if the type is not registered, since the next lines use the pointer.
    ASSERT_NE(type, nullptr);
    // The component belongs to no object yet. Its fields are filled first because adding it to an
    // active object wakes it, and waking is when the controller is loaded.
    std::unique_ptr<engine::Component> c = type->create();
    type->field("controller")->read(*c, engine::Value("Test/Events"), noRefs);
    type->field("speed")->read(*c, engine::Value(2.0), noRefs);
    engine::GameObject* o = h.engine().createObject("FromScene");
    o->addComponent<AnimProbe>();
    // Ownership passes to the object; the returned pointer is the same component, known to be an
    // Animator from the type that created it.
    auto* a = static_cast<Animator*>(o->addComponent(std::move(c)));
    EXPECT_EQ(a->controllerName(), "Events");
    EXPECT_EQ(a->speed, 2);
    h.frames(2);
    // The first frame shows the start and the second advances 0.02 s at speed 2, which is 0.04 of
    // a clip one second long.
    EXPECT_NEAR(a->currentStateInfo(0).normalizedTime, 0.04f, 1e-5);
}
