// A component for the engine tests that writes each lifecycle call and named call into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/runtime/engine.h"

// Logs what the engine does to a component as "who:what" entries in one static journal that tests
// compare afterwards. The lifecycle overrides, Ping and Sequence write through note, while the
// other named methods store their argument in a field for a test to read. The journal and the
// recordSteps switch outlive each single object, so a test that needs a known start has to reset
// them itself.
struct Recorder : engine::Component {
    std::string label;
    int number = 0;
    float speed = 0;
    engine::Vec3 offset;
    engine::Color tint;
    std::vector<int> flags;
    engine::Handle<engine::GameObject> friendObject;
    engine::Handle<Recorder> friendRecorder;
    std::string seek;  // an object looked up by name when it wakes

    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    // Frame steps are journaled only while this is set, to keep the journal short.
    static bool& recordSteps() {
        static bool on = false;
        return on;
    }
    void note(const std::string& what) const {
        // Without a label the object's name signs the entry, so setting label changes how later
        // entries begin.
        journal().push_back((label.empty() ? gameObject().name : label) + ":" + what);
    }

    void awake() override {
        note("awake");
        // The search result follows the awake entry: with seek "A" it reads "finds A", or "finds A
        // nothing" when the engine returns null.
        if (!seek.empty()) note("finds " + seek + (engine::Engine::current().find(seek) ? "" : " nothing"));
    }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        if (recordSteps()) note("update");
    }
    void fixedUpdate() override {
        if (recordSteps()) note("fixed");
    }
    void lateUpdate() override {
        if (recordSteps()) note("late");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void Ping() { note("ping"); }
    void SetNumber(int n) { number = n; }
    void SetSpeed(float s) { speed = s; }
    void SetLabel(const std::string& s) { label = s; }
    void Target(engine::GameObject* o) { friendObject = o; }
    engine::Routine Sequence() {
        note("sequence 1");
        co_await engine::nextFrame();
        note("sequence 2");
    }

    static void reflect(engine::TypeBuilder<Recorder>& t) {
        // Scene files and lookups by name use these strings, not the member names: "friend" is a
        // C++ keyword, so its member is friendObject.
        t.field("label", &Recorder::label)
            .field("number", &Recorder::number)
            .field("speed", &Recorder::speed)
            .field("offset", &Recorder::offset)
            .field("tint", &Recorder::tint)
            .field("flags", &Recorder::flags)
            .field("friend", &Recorder::friendObject)
            .field("friendRecorder", &Recorder::friendRecorder)
            .field("seek", &Recorder::seek);
        t.method("Ping", &Recorder::Ping)
            .method("SetNumber", &Recorder::SetNumber)
            .method("SetSpeed", &Recorder::SetSpeed)
            .method("SetLabel", &Recorder::SetLabel)
            .method("Target", &Recorder::Target)
            .method("Sequence", &Recorder::Sequence);
    }
};
