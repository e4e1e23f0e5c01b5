// Animator playback: curves on every kind of property, events at any speed, playing states by name and hash
// from a normalised time, speed, enabling and disabling, real-time animators.
#include <cmath>

#include "animation_fixture.h"
#include "engine/render/sprite_renderer.h"

using engine::Animator;

namespace {

struct Pose {
    float time;
    float x, localY, rotation, scaleX, level, alpha;
    const char* picture;
    int count;
    bool flag, childActive, handProbeEnabled;
};

}  // namespace

// play() shows the state exactly at the given time in the next frame, so each row is the Move clip sampled
// there.
TEST_F(AnimationTest, CurvesSampleEveryKindOfProperty) {
    const Pose poses[] = {
        {0, 0, 0, 0, 1, 0, 1, "a", 1, false, true, true},
        {0.25f, 2.5f, 1, 22.5f, 1.5f, 7.25f * 0.25f / 0.3f, 0.8f, "a", 1, false, true, false},
        {0.5f, 5, 2, 45, 2, 7.25f, 0.6f, "b", 1, true, false, false},
        {0.75f, 7.5f, 2, 67.5f, 2.5f, 7.25f, 0.4f, "b", 5, true, false, false},
        {1, 10, 4, 90, 3, 7.25f, 0.2f, "b", 5, true, false, false},
    };
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.time);
        Rig r = rig("Test/Pose");
        r.animator->play("Hold", 0, p.time);
        h.frame();
        EXPECT_FLOAT_EQ(r.hero->transform().position().x, p.x);
        EXPECT_FLOAT_EQ(r.hero->transform().localPosition().y, p.localY);
        EXPECT_FLOAT_EQ(r.hero->transform().localRotation(), p.rotation);
        EXPECT_FLOAT_EQ(r.hero->transform().localScale().x, p.scaleX);
        EXPECT_FLOAT_EQ(r.probe->level, p.level);
        EXPECT_FLOAT_EQ(r.probe->tint.a, p.alpha);
        EXPECT_EQ(r.probe->tint.r, 1.0f) << "the other channels are left as they were";
        EXPECT_EQ(r.probe->picture, p.picture);
        EXPECT_EQ(r.probe->count, p.count);
        EXPECT_EQ(r.probe->flag, p.flag);
        EXPECT_EQ(r.child->activeSelf(), p.childActive);
        EXPECT_EQ(r.handProbe->enabled(), p.handProbeEnabled);
        EXPECT_FLOAT_EQ(r.animator->currentStateInfo(0).normalizedTime, p.time);
    }
}

TEST_F(AnimationTest, ASpriteKeyOfNullLeavesTheRendererWithoutASprite) {
    struct Case {
        float time;
        bool shown;
    };
    for (const Case c : {Case{0, true}, Case{0.4f, true}, Case{0.5f, false}, Case{0.9f, false}}) {
        Rig r = rig("Test/Pose");
        auto* sprite = r.child->addComponent<engine::SpriteRenderer>();
        r.animator->play("Blank", 0, c.time);
        h.frame();
        EXPECT_EQ(static_cast<bool>(sprite->sprite), c.shown) << c.time;
    }
}

// Frames of 0.07 s never hit the clip's end; the values must still be the last keys exactly, whether the
// state stays (Hold) or leaves at its exit time for a state that animates nothing (Move -> Rest).
TEST_F(AnimationTest, CurvesLandExactlyOnTheirLastKey) {
    for (const char* state : {"Hold", "Move"}) {
        SCOPED_TRACE(state);
        Rig r = rig("Test/Pose");
        r.animator->play(state);
        h.frames(20, 0.07);
        EXPECT_EQ(r.hero->transform().position().x, 10.0f);
        EXPECT_EQ(r.hero->transform().localPosition().y, 4.0f);
        EXPECT_EQ(r.hero->transform().localRotation(), 90.0f);
        EXPECT_EQ(r.hero->transform().localScale().x, 3.0f);
        EXPECT_EQ(r.probe->level, 7.25f);
        EXPECT_EQ(r.probe->tint.a, 0.2f);
        EXPECT_EQ(r.probe->count, 5);
        EXPECT_EQ(r.probe->marked("move"), 1);
        EXPECT_EQ(stateOf(*r.animator), std::string(state) == "Move" ? "Rest" : "Hold");
    }
}

TEST_F(AnimationTest, EventsAtTripleSpeedFireOncePerLoopInTimeOrder) {
    Rig r = rig("Test/Events");
    r.animator->speed = 3;
    h.frames(50);  // the first frame shows the start; 49 frames of 0.06 s cover 2.94 loops
    std::vector<std::string> once = {"t0", "t25", "a", "b", "c", "t90"};
    std::vector<std::string> expected;
    for (int loop = 0; loop < 3; ++loop) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(r.probe->texts(), expected);
    // 0.50, 0.51 and 0.52 s fall into one frame of 0.06 s.
    EXPECT_EQ(r.probe->frameOf("a"), r.probe->frameOf("b"));
    EXPECT_EQ(r.probe->frameOf("b"), r.probe->frameOf("c"));
}

TEST_F(AnimationTest, EventsAtAHundredthOfTheSpeedFireOnceEach) {
    Rig r = rig("Test/Events");
    r.animator->speed = 0.01f;
    h.frames(5200);  // 5199 frames of 0.0002 s: just over one loop
    for (const char* e : {"t25", "a", "b", "c", "t90"}) EXPECT_EQ(r.probe->marked(e), 1) << e;
    EXPECT_EQ(r.probe->marked("t0"), 2) << "the start, and the start of the second loop";
    EXPECT_LT(r.probe->frameOf("a"), r.probe->frameOf("b"));
    EXPECT_LT(r.probe->frameOf("b"), r.probe->frameOf("c"));
}

// Frames of 1/16 s end exactly on the events at 0.25, 0.5 and 1 s (and 1.25 s): each fires once, not again
// at the start of the next frame.
TEST_F(AnimationTest, EventsOnAFrameBoundaryFireOnce) {
    Rig r = rig("Test/Events");
    h.frames(21, 0.0625);  // 20 frames advance, to 1.25 s
    EXPECT_EQ(r.probe->texts(), (std::vector<std::string>{"t0", "t25", "a", "b", "c", "t90", "t0", "t25"}));
}

TEST_F(AnimationTest, ANonLoopingStateFiresItsEventsOnce) {
    Rig r = rig("Test/Events");
    r.animator->play("Once");
    r.animator->speed = 3;
    h.frames(50);
    EXPECT_EQ(r.probe->texts(), (std::vector<std::string>{"t0", "t25", "a", "b", "c", "t90"}));
    EXPECT_GT(r.animator->currentStateInfo(0).normalizedTime, 2.9f)
        << "normalised time counts on past the end";
}

TEST_F(AnimationTest, SpeedZeroFreezesTimeAndEvents) {
    Rig r = rig("Test/Pose");
    r.animator->play("Hold", 0, 0.5f);
    r.animator->speed = 0;
    h.frames(40);
    EXPECT_EQ(r.animator->currentStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(r.hero->transform().position().x, 5);
    EXPECT_TRUE(r.probe->marks.empty());
}

TEST_F(AnimationTest, StateAndSpeedParameterScaleTheStateButNotItsClip) {
    Rig r = rig("Test/Events");
    r.animator->play("Paced");
    r.animator->setFloat("Rate", 0.5f);  // speed 2 x 0.5
    EXPECT_FLOAT_EQ(r.animator->currentStateInfo(0).length, 1);
    r.animator->setFloat("Rate", 2);
    EXPECT_FLOAT_EQ(r.animator->currentStateInfo(0).length, 0.25f);
    r.animator->speed = 0.5f;  // animator speed changes the pace, not the state's length
    h.frames(11);
    EXPECT_FLOAT_EQ(r.animator->currentStateInfo(0).length, 0.25f);
    EXPECT_NEAR(r.animator->currentStateInfo(0).normalizedTime, 10 * 0.02 * 0.5 * 4, 1e-5);
    EXPECT_FLOAT_EQ(r.animator->clipLength("Ticks"), 1);
}

TEST_F(AnimationTest, PlayFindsAStateByNameShortHashOrFullHash) {
    struct Case {
        const char* how;
        void (*play)(Animator&);
    };
    const Case cases[] = {
        {"name", [](Animator& a) { a.play("Once"); }},
        {"short hash", [](Animator& a) { a.play(Animator::stringToHash("Once")); }},
        {"full hash", [](Animator& a) { a.play(Animator::stringToHash("Base Layer.Once"), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Rig r = rig("Test/Events");
        c.play(*r.animator);
        engine::AnimatorStateInfo info = r.animator->currentStateInfo(0);
        EXPECT_EQ(info.name, "Once");
        EXPECT_TRUE(info.isName("Once"));
        EXPECT_TRUE(info.isName("Base Layer.Once"));
        EXPECT_FALSE(info.isName("Loop"));
        EXPECT_FALSE(info.loop) << "the state overrides the clip's loop flag";
        EXPECT_EQ(info.shortNameHash, Animator::stringToHash("Once"));
        EXPECT_EQ(info.fullPathHash, Animator::stringToHash("Base Layer.Once"));
    }
}

TEST_F(AnimationTest, StringToHashIsFnv1a) {
    EXPECT_EQ(Animator::stringToHash(""), static_cast<int>(0x811c9dc5u));
    EXPECT_EQ(Animator::stringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_EQ(Animator::stringToHash("foobar"), static_cast<int>(0xbf9cf968u));
}

TEST_F(AnimationTest, PlayFromANormalisedTimeSkipsWhatLiesBefore) {
    Rig r = rig("Test/Events");
    r.animator->play("Once", 0, 0.5f);
    h.frame();
    EXPECT_EQ(r.animator->currentStateInfo(0).normalizedTime, 0.5f) << "shown exactly where it starts";
    EXPECT_TRUE(r.probe->marks.empty());
    h.frame();
    EXPECT_EQ(r.probe->marked("a"), 1) << "an event exactly at the start fires as playback leaves it";
    h.frames(40);
    EXPECT_EQ(r.probe->texts(), (std::vector<std::string>{"a", "b", "c", "t90"}));
}

TEST_F(AnimationTest, PlayingTheCurrentStateAgainRestartsIt) {
    Rig r = rig("Test/Events");
    r.animator->play("Once");
    h.frames(30);
    EXPECT_EQ(r.probe->marked("t0"), 1);
    r.animator->play("Once");
    h.frame();
    EXPECT_EQ(r.animator->currentStateInfo(0).normalizedTime, 0);
    h.frame();
    EXPECT_EQ(r.probe->marked("t0"), 2);
}

namespace {

// Replays its animator's current state at a quarter of its length every physics step.
struct Replayer : engine::Component {
    void fixedUpdate() override {
        auto* a = getComponent<Animator>();
        a->play(a->currentStateInfo(0).fullPathHash, 0, 0.25f);
    }
    static void reflect(engine::TypeBuilder<Replayer>&) {}
};

}  // namespace

ENGINE_REGISTER_COMPONENT(Replayer)

TEST_F(AnimationTest, ReplayingTheStateEveryPhysicsStepHoldsItThere) {
    Rig r = rig("Test/Pose");
    r.animator->play("Hold");
    auto* replayer = r.hero->addComponent<Replayer>();
    h.frame();  // the replayer starts; its physics steps begin with the next frame
    for (int i = 0; i < 10; ++i) {
        h.frame(0.05);  // two or three physics steps per frame
        EXPECT_EQ(r.animator->currentStateInfo(0).normalizedTime, 0.25f);
        EXPECT_FLOAT_EQ(r.hero->transform().position().x, 2.5f);
    }
    EXPECT_TRUE(r.probe->marks.empty());
    replayer->setEnabled(false);
    h.frames(30);
    EXPECT_GT(r.animator->currentStateInfo(0).normalizedTime, 0.8f);
    EXPECT_EQ(r.probe->marked("move"), 1);
}

TEST_F(AnimationTest, UnknownStateOrLayerIsAnErrorAndChangesNothing) {
    Rig r = rig("Test/Events");
    r.animator->play("Once");
    h.frames(5);
    float before = r.animator->currentStateInfo(0).normalizedTime;
    r.animator->play("Nope");
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "has no state \"Nope\""));
    r.animator->play(12345);
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "no state with hash 12345"));
    r.animator->play("Loop", 2);
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "no layer 2"));
    EXPECT_EQ(stateOf(*r.animator), "Once");
    EXPECT_EQ(r.animator->currentStateInfo(0).normalizedTime, before);
}

// A disabled animator leaves its targets as it last set them and stands still; enabled again, it carries on.
TEST_F(AnimationTest, ADisabledAnimatorKeepsItsLastValuesAndResumes) {
    Rig r = rig("Test/Pose");
    r.animator->play("Hold");
    h.frames(26);
    const float x = r.hero->transform().position().x;
    const float time = r.animator->currentStateInfo(0).normalizedTime;
    EXPECT_NEAR(time, 0.5f, 1e-5);
    r.animator->setEnabled(false);
    r.probe->level = -1;
    h.frames(20);
    EXPECT_EQ(r.hero->transform().position().x, x);
    EXPECT_EQ(r.probe->level, -1) << "nothing is written while disabled";
    EXPECT_EQ(r.animator->currentStateInfo(0).normalizedTime, time);
    r.animator->setEnabled(true);
    h.frame();
    EXPECT_NEAR(r.animator->currentStateInfo(0).normalizedTime, time + 0.02f, 1e-5);
    EXPECT_EQ(r.probe->level, 7.25f);
}

TEST_F(AnimationTest, ARealTimeAnimatorRunsWhileTimeStandsStill) {
    Rig scaled = rig("Test/Events", "Scaled");
    Rig real = rig("Test/Events", "Real");
    real.animator->updateInRealTime = true;
    h.time().timeScale = 0;
    h.frames(11);
    EXPECT_EQ(scaled.animator->currentStateInfo(0).normalizedTime, 0);
    EXPECT_NEAR(real.animator->currentStateInfo(0).normalizedTime, 0.2f, 1e-5);
    EXPECT_EQ(real.probe->marked("t0"), 1);
}

TEST_F(AnimationTest, EventsCallEveryComponentWithTheirArgument) {
    Rig r = rig("Test/Pose");
    auto* second = r.hero->addComponent<AnimProbe>();
    r.animator->play("Args");
    h.frames(10);
    for (AnimProbe* p : {r.probe, second}) {
        EXPECT_EQ(p->tally, 3);
        EXPECT_EQ(p->amount, 2.5f);
        EXPECT_EQ(p->texts(), std::vector<std::string>{"hello"});
        EXPECT_EQ(p->aimed.get(), r.child);
        EXPECT_EQ(p->pokes, 1);
    }
    EXPECT_EQ(r.handProbe->pokes, 0) << "only the animator's own object receives events";
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Warning, "NobodyHasThis"));
    // A curve on a missing object is reported and skipped; the others still apply.
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Warning, "no object \"Ghost\""));
    EXPECT_EQ(r.probe->level, 3);
}

namespace {

// Counts its calls, and destroys its own object at once when told to.
struct Vanisher : engine::Component {
    static int& calls() {
        static int n = 0;
        return n;
    }
    void Count() { ++calls(); }
    void Vanish() { engine::Engine::current().destroyImmediate(&gameObject()); }
    static void reflect(engine::TypeBuilder<Vanisher>& t) {
        t.method("Count", &Vanisher::Count).method("Vanish", &Vanisher::Vanish);
    }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(Vanisher)

// The clip calls Count, Vanish, Count in one frame: the second Count must not reach the destroyed object.
TEST_F(AnimationTest, AnEventMayDestroyTheAnimatorsObject) {
    Rig r = rig("Test/Pose");
    r.hero->addComponent<Vanisher>();
    Rig other = rig("Test/Pose", "Other");
    engine::Handle<engine::GameObject> hero(r.hero);
    Vanisher::calls() = 0;
    r.animator->play("Vanish");
    other.animator->play("Hold");
    h.frames(10);
    EXPECT_FALSE(hero);
    EXPECT_EQ(Vanisher::calls(), 1);
    EXPECT_GT(other.animator->currentStateInfo(0).normalizedTime, 0.15f) << "the other animators go on";
}
