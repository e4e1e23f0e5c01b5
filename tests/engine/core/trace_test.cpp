// The trace: values in JSON, declared kinds, the sink, and the engine's own events (scenes, warnings).
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/testing/harness.h"

namespace {

using engine::TraceValue;

// A sink that turns each event into one line of text lets the tests compare what was emitted,
// logged or loaded with what was reported. The kind declared here is a static object, so it can be
// looked up by name before any test body runs. The sink is a single shared slot: a Collector fills
// it when constructed and empties it when destroyed, so a test records just the events that fall
// within its Collector's lifetime. Value formatting is tested apart from events, through
// appendJson and plain.
const engine::TraceEvent kProbe{"test-probe", {"text", "count"}};

// Keeps what it is given as "kind field=value ..." lines; reports an event of its own while it records.
struct Collector : engine::TraceSink {
    std::vector<std::string> events;
    Collector() { engine::trace::setSink(this); }
    ~Collector() override { engine::trace::setSink(nullptr); }
    void record(std::string_view kind, std::span<const engine::TraceField> fields) override {
        std::string line(kind);
        for (const engine::TraceField& f : fields) {
            line += " " + std::string(f.name) + "=";
            f.value.appendJson(line);
        }
        events.push_back(line);
        // Reporting from inside record would recurse without end if the event came back here. The
        // exact lists expected below show that it is dropped.
        kProbe.emit("from the sink", 0);
    }
};

std::string json(const TraceValue& v) {
    std::string out;
    v.appendJson(out);
    return out;
}

// A kind declared by a test, to see a second declaration refused.
struct Declared : engine::TraceKind {
    explicit Declared(std::string_view name) : TraceKind(name, {"x"}) {}
};

}  // namespace

TEST(Trace, WritesValuesAsJson) {
    const std::string quoted = "a \"b\" \\ c";  // a value refers to its text, which must outlive it
    struct Case {
        TraceValue value;
        std::string json, plain;
    };
    // The float row widens 1.04f to double, which exposes the digits the float really holds. 1LL
    // << 40 does not fit in 32 bits, and NaN has no JSON form, so it becomes null. TraceJson text
    // goes in unquoted because it already is JSON.
    const Case cases[] = {
        {true, "true", "true"},
        {false, "false", "false"},
        {-3, "-3", "-3"},
        {1LL << 40, "1099511627776", "1099511627776"},
        {0.1, "0.1", "0.1"},
        {1.04f, "1.0399999618530273", "1.0399999618530273"},
        {std::nan(""), "null", "null"},
        {"Menu", "\"Menu\"", "Menu"},
        {quoted, "\"a \\\"b\\\" \\\\ c\"", quoted},
        {"line\none\ttab\x01", "\"line\\none\\ttab\\u0001\"", "line\none\ttab\x01"},
        {"星火不熄(一)", "\"星火不熄(一)\"", "星火不熄(一)"},
        {engine::TraceJson{"{\"a\":[1]}"}, "{\"a\":[1]}", "{\"a\":[1]}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json(c.value), c.json) << c.plain;
        EXPECT_EQ(c.value.plain(), c.plain) << c.json;
    }
}

TEST(Trace, KnowsEveryDeclaredKindAndRefusesASecondDeclaration) {
    const engine::TraceKind* probe = engine::TraceKind::find("test-probe");
    // Compares addresses: find must hand back the declared object itself.
    ASSERT_EQ(probe, &kProbe);
    EXPECT_TRUE(probe->hasField("count"));
    EXPECT_FALSE(probe->hasField("name"));
    ASSERT_TRUE(engine::TraceKind::find("log"));
    ASSERT_TRUE(engine::TraceKind::find("scene"));
    EXPECT_EQ(engine::TraceKind::find("scene")->fields(), (std::vector<std::string_view>{"name", "index"}));
    EXPECT_FALSE(engine::TraceKind::find("no-such-kind"));
    EXPECT_THROW(Declared("test-probe"), std::logic_error);
}

TEST(Trace, TheSinkGetsEachEventOnceAndNothingItReportsItself) {
    kProbe.emit("before", 1);  // no sink yet
    Collector sink;
    kProbe.emit("after", 2);
    kProbe.emit(std::string("again"), 3);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"test-probe text=\"after\" count=2",
                                                     "test-probe text=\"again\" count=3"}));
}

TEST(Trace, ReportsLoadedScenesAndEveryWarningOrErrorLogged) {
    engine::test::Harness h;
    // Created after the harness, so nothing reported while the engine starts is recorded, and the
    // sink is cleared before the harness goes.
    Collector sink;
    ASSERT_TRUE(h.loadScene("Second"));
    engine::log::info("an info line");
    engine::log::warning("a warning");
    engine::log::error("an error: {0}", 7);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"scene name=\"Second\" index=1",
                                                     "log level=\"warning\" text=\"a warning\"",
                                                     "log level=\"error\" text=\"an error: 7\""}));
}
