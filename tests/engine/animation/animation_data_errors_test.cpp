// Malformed controllers and clips: each error names the file and the place, and the animator stays idle.
#include "animation_fixture.h"

using engine::LogLevel;

namespace {

// One malformed file and what its load must log. The path carries no extension, and each error is
// a piece of text looked for in the log, so it may stop short of the whole message, and further
// errors do not fail the test.
struct BadFile {
    const char* path;
    std::vector<const char*> errors;
};

// Every error the capture holds, one a line, for a failure's message.
std::string errorsOf(const engine::LogCapture& log) {
    // Stays empty when no error was logged. Each entry starts on a new line, so the list reads
    // below the text that was not found.
    std::string out;
    for (auto& e : log.entries())
        if (e.level == LogLevel::Error) out += "\n  " + e.text;
    return out;
}

}  // namespace

TEST_F(AnimationTest, AMalformedControllerIsReportedAndLeavesTheAnimatorIdle) {
    const BadFile files[] = {
        {"Bad/Syntax", {"Bad/Syntax.controller.json:4:6: parse error: expected ',' or '}'"}},
        {"Bad/UnknownParameter",
         {"Bad/UnknownParameter.controller.json:7:53: layers[0].states[1].transitions[0].conditions[0]: unknown "
          "parameter \"Speed\""}},
        {"Bad/UnknownState",
         {"Bad/UnknownState.controller.json:6:16: layers[0].states[0].transitions[0].to: unknown state \"Jump\""}},
        {"Bad/UnknownDefault",
         {"Bad/UnknownDefault.controller.json:1:46: layers[0].defaultState: unknown state \"Idle\""}},
        {"Bad/WrongMode",
         {"Bad/WrongMode.controller.json:6:83: layers[0].anyState[0].conditions[0].mode: mode \"greater\" does "
          "not "
          "apply to the bool parameter \"Grounded\""}},
        {"Bad/UnknownKey",
         {"Bad/UnknownKey.controller.json:6:36: layers[0].states[0].transitions[0]: unknown key \"duration\""}},
        {"Bad/TypeMismatch",
         {"Bad/TypeMismatch.controller.json:1:61: parameters[0].default: expected a whole number, got 1.5"}},
        {"Bad/MissingClip",
         {"Bad/Nowhere.clip.json: file not found",
          "Bad/MissingClip.controller.json:1:90: layers[0].states[0].clip: clip \"Bad/Nowhere.clip.json\" could "
          "not be "
          "loaded"}},
        {"Bad/BadClip",
         {"Bad/UnknownProperty.clip.json:1:39: curves[0].property: unknown property \"positon.x\"",
          "Bad/BadClip.controller.json:1:90: layers[0].states[0].clip: clip \"Bad/UnknownProperty.clip.json\""}},
        {"Bad/Absent", {"Bad/Absent.controller.json: file not found"}},
    };
    for (const BadFile& f : files) {
        SCOPED_TRACE(f.path);
        // A capture for each row, so an error from an earlier file cannot satisfy this one's
        // checks.
        engine::LogCapture log;
        // An empty name makes rig() skip setController, which leaves the call below as the first
        // load on this animator.
        Rig r = rig("");
        // A marker value: any curve that still reached the probe would replace the 42 checked
        // after the frames.
        r.probe->level = 42;
        r.animator->setController(f.path);
        for (const char* e : f.errors) EXPECT_TRUE(log.contains(LogLevel::Error, e)) << e << errorsOf(log);
        // Whatever the cause, a closing error names the object and the path as it was passed in,
        // without the extension.
        EXPECT_TRUE(log.contains(LogLevel::Error, "Animator on \"Hero\": controller \"" +
                                                      std::string(f.path) +
                                                      "\" could not be loaded; the animator stays idle"));
        EXPECT_EQ(r.animator->controllerName(), "");
        EXPECT_EQ(r.animator->layerCount(), 0);
        // Without a controller there is no state to play and no trigger to set. Both calls must be
        // harmless, and the three frames give a half-loaded controller the chance to show itself.
        r.animator->play("Idle");
        r.animator->setTrigger("Go");
        h.frames(3);
        EXPECT_EQ(stateOf(*r.animator), "");
        EXPECT_EQ(r.animator->currentStateInfo(0).normalizedTime, 0);
        EXPECT_EQ(r.probe->level, 42);
        EXPECT_EQ(r.hero->transform().position().x, 0);
    }
}

TEST_F(AnimationTest, AMalformedClipIsReportedWithItsPlace) {
    // Clips are loaded here without a controller or an animator. KeyBeyond looks for two pieces of
    // text and leaves what stands between them unchecked; keys[1][1] in KeyType is the second item
    // of the second key.
    const BadFile files[] = {
        {"Bad/UnknownProperty",
         {"Bad/UnknownProperty.clip.json:1:39: curves[0].property: unknown property \"positon.x\""}},
        {"Bad/UnknownComponent",
         {"Bad/UnknownComponent.clip.json:1:85: curves[1].property: unknown property \"Nobody.level\" (no "
          "transform "
          "property, and no component type \"Nobody\")"}},
        {"Bad/UnknownField",
         {"Bad/UnknownField.clip.json:1:55: curves[0].property: AnimProbe has no field \"depth\""}},
        {"Bad/Channel",
         {"Bad/Channel.clip.json:1:39: curves[0].property: unknown property \"AnimProbe.level.r\""}},
        {"Bad/KeyType", {"Bad/KeyType.clip.json:1:85: curves[0].keys[1][1]: expected a string, got a number"}},
        {"Bad/KeyOrder", {"Bad/KeyOrder.clip.json:1:86: curves[0].keys[2]: key times must rise"}},
        {"Bad/KeyBeyond", {"Bad/KeyBeyond.clip.json:1:76: curves[0].keys[1]: key time 2", "outside the clip"}},
        {"Bad/EventArgs", {"Bad/EventArgs.clip.json:1:26: events[0]: an event takes at most one argument"}},
        {"Bad/NoLength", {"Bad/NoLength.clip.json:1:1: (top): missing \"length\""}},
        {"Bad/Syntax", {"Bad/Syntax.clip.json:1:26: parse error: expected a value"}},
    };
    for (const BadFile& f : files) {
        SCOPED_TRACE(f.path);
        engine::LogCapture log;
        // A clip that fails to load comes back as null, never as a partly filled clip.
        EXPECT_EQ(h.engine().resources().load<engine::AnimationClip>(f.path), nullptr);
        for (const char* e : f.errors) EXPECT_TRUE(log.contains(LogLevel::Error, e)) << e << errorsOf(log);
    }
}

TEST_F(AnimationTest, AControllerNamedInTheSceneLoadsWhenTheAnimatorWakes) {
    // A path long enough to live on the heap: the animator must not read it after replacing it.
    engine::GameObject* o = h.engine().createObject("Scene animator");
    // The object is inactive before the animator is added, so the animator wakes only at
    // setActive(true), when its controller field is already filled.
    o->setActive(false);
    auto* animator = o->addComponent<engine::Animator>();
    // Reading a field takes a context that resolves references to objects and components. The
    // controller is a plain string, so both lookups can answer null.
    struct NoRefs : engine::FieldContext {
        engine::GameObject* object(const std::string&) override { return nullptr; }
        engine::Component* component(const std::string&) override { return nullptr; }
    } ctx;
    engine::Registry::instance()
        .byName("Animator")
        ->field("controller")
        ->read(*animator, engine::Value("Test/Events.controller.json"), ctx);
    o->setActive(true);
    // The name has neither the folder nor the extension of the path that was read.
    EXPECT_EQ(animator->controllerName(), "Events");
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 0);
}
