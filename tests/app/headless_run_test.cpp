// The headless run with a play script: input reaches the game, waits see the events after the step before
// them, failures name the script's line, what was awaited and the last events, and the trace is JSON lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/play/headless_run.h"
#include "engine/core/registry.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "game/foundation/save/data_manager.h"
#include "support/folders.h"

namespace {

// Runs short play scripts against a real engine in the test process and checks the exit status,
// the error text, the trace and the input state left behind. Each test gets a new fixture with its
// own harness; run() parses the script, hands it to the headless runner and returns the status
// with what was written to stderr. Runs within one test share the engine, so objects, held keys
// and frame counts carry over from one script to the next. Pinger emits this event at known
// frames, which gives the waits and the trace something exact to match.
const engine::TraceEvent kPing{"test-ping", {"n", "note"}};

// Reports pings 1 and 2 in its third frame and ping 3 in its fifth.
struct Pinger : engine::Component {
    // Counts this component's own updates and carries on across several runs in one test, so a
    // later script picks up where the earlier one stopped.
    int frames = 0;
    void update() override {
        ++frames;
        if (frames == 3) {
            kPing.emit(1, "first");
            kPing.emit(2, "second");
        }
        if (frames == 5) kPing.emit(3, "third");
    }
    static void reflect(engine::TypeBuilder<Pinger>&) {}
};

struct Outcome {
    int status;
    std::string errors;
};

struct HeadlessRunTest : ::testing::Test {
    // Resets the settings and saves them, so that neither the record in memory nor the saved one
    // carries values over from an earlier test.
    HeadlessRunTest() {
        DataManager::settingData = SettingData{};
        DataManager::SaveData();
    }
    ~HeadlessRunTest() override { DataManager::settingData = SettingData{}; }
    engine::test::Harness h;

    // Scene names are all accepted here, so a script may name a scene that does not exist and fail
    // while running instead of while parsing. A script that does not parse returns -1, which
    // matches neither the 0 nor the 1 the tests expect.
    Outcome run(const std::string& text, std::optional<long long> frames = std::nullopt,
                std::FILE* trace = nullptr, bool timing = false) {
        play::Parsed parsed = play::parse(text, "t.play", [](std::string_view) { return true; });
        EXPECT_TRUE(parsed.script) << (parsed.errors.empty() ? "" : parsed.errors[0]);
        if (!parsed.script) return {-1, {}};
        play::RunSettings settings;
        // Points into parsed, which therefore has to stay alive until runHeadless() returns.
        settings.script = &*parsed.script;
        settings.frames = frames;
        settings.trace = trace;
        settings.timing = timing;
        // Capturing starts only after the parse checks, so the early return above cannot leave a
        // capture open; the call in the return statement ends it.
        testing::internal::CaptureStderr();
        int status = play::runHeadless(h.engine(), settings);
        return {status, testing::internal::GetCapturedStderr()};
    }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(Pinger)

TEST_F(HeadlessRunTest, InputStepsReachTheGame) {
    // The check runs after the script has ended and reads the input state of the last frame. The
    // length of the final wait therefore matters: a tap needs two frames, since the key goes down
    // in the first and its release shows in the second.
    struct Case {
        const char* script;
        std::function<bool()> holds;
    };
    using engine::Input;
    const Case cases[] = {
        {"key down A\nwait 1f", [] { return Input::getKey(engine::KeyCode::A); }},
        {"key tap A\nwait 2f",
         [] { return !Input::getKey(engine::KeyCode::A) && Input::getKeyUp(engine::KeyCode::A); }},
        {"button down Cancel\nwait 1f", [] { return Input::getButtonDown("Cancel"); }},
        {"axis Horizontal -1\nwait 1f", [] { return Input::getAxisRaw("Horizontal") == -1; }},
        {"axis Vertical 1\nwait 1f\naxis Vertical 0\nwait 1f",
         [] { return Input::getAxisRaw("Vertical") == 0; }},
        {"pointer press screen 10 20\nwait 1f",
         [] { return Input::getMouseButtonDown(0) && Input::mousePosition() == engine::Vec2(10, 20); }},
        {"pointer tap screen 30 40\nwait 2f",
         [] { return Input::getMouseButtonUp(0) && Input::mousePosition() == engine::Vec2(30, 40); }},
        {"pointer drag screen 0 0 screen 100 50 over 4f\nwait 1f",
         [] { return Input::getMouseButtonUp(0) && Input::mousePosition() == engine::Vec2(100, 50); }},
    };
    for (const Case& c : cases) {
        // The first case leaves A held, and others leave a button, an axis or the pointer down.
        // Without the release, and a frame for it to take effect, the next case would start with
        // that input.
        engine::InputInjector::releaseAll();
        h.frame();
        EXPECT_EQ(run(c.script).status, 0) << c.script;
        EXPECT_TRUE(c.holds()) << c.script;
    }
}

// Follows Pinger's frames through two runs. The first run ends in frame 3, where pings 1 and 2
// both arrive. In the second, the two-frame wait covers frames 4 and 5, so ping 3 is already past
// when the until step begins, and nothing further comes in its three frames.
TEST_F(HeadlessRunTest, AWaitSeesTheEventsAfterTheStepBeforeIt) {
    h.engine().createObject("pinger")->addComponent<Pinger>();
    // Pings 1 and 2 come in one frame: the second wait still sees ping 2.
    EXPECT_EQ(run("until test-ping n=1 within 5f\nuntil test-ping n=2 note=second within 1f").status, 0);
    // Ping 3 came in the frame that ended the wait before: no news for the wait after it.
    Outcome late = run("wait 2f\nuntil test-ping n=3 within 3f");
    EXPECT_EQ(late.status, 1);
    // The message carries the script's name, the line of the step that failed, the step as written
    // and the event awaited with its field.
    EXPECT_NE(
        late.errors.find("t.play:2: until test-ping n=3 within 3f: timed out after 3f waiting for the event "
                         "test-ping n=3"),
        std::string::npos)
        << late.errors;
}

TEST_F(HeadlessRunTest, AFailureNamesTheLineWhatFailedAndTheLastEvents) {
    h.engine().createObject("pinger")->addComponent<Pinger>();
    // Stays inactive for the cases below, which need an object that exists but cannot be tapped;
    // Crate is never created, which gives the missing object.
    h.engine().createObject("Lamp")->setActive(false);
    // No ping has n=9, so the wait runs out after ten frames. By then all three pings have been
    // sent, and the last of them must appear in the list of last events.
    Outcome o = run("until test-ping n=9 within 10f");
    EXPECT_NE(o.errors.find("the last events:\n  {\"frame\":"), std::string::npos) << o.errors;
    EXPECT_NE(o.errors.find("\"event\":\"test-ping\",\"n\":3,\"note\":\"third\"}"), std::string::npos)
        << o.errors;

    struct Case {
        const char* script;
        const char* message;
    };
    // The cases run one after another in the same engine. The first fails on its second line,
    // which shows that the number in the message follows the step and is not simply 1. Entries
    // without the file name check only the part of the message that is particular to them.
    const Case cases[] = {
        {"wait 4f\nexpect scene Menu", "t.play:2: expect scene Menu: the active scene is \"no scene\""},
        {"expect object Lamp active", "t.play:1: expect object Lamp active: the object \"Lamp\" is inactive"},
        {"expect object Crate exists", "the object \"Crate\" is missing"},
        {"pointer tap object Lamp", "t.play:1: pointer tap object Lamp: the object \"Lamp\" is not active"},
        {"pointer tap object Crate", "there is no object \"Crate\""},
        {"expect cell 1 2", "the trace has reported no player cell"},
        {"answer yes within 2f", "timed out after 2f waiting for a question to answer yes"},
        {"advance within 0.05s", "timed out after 0.05s waiting for the dialogue to end"},
    };
    for (const Case& c : cases) {
        o = run(c.script);
        EXPECT_EQ(o.status, 1) << c.script;
        EXPECT_NE(o.errors.find(c.message), std::string::npos) << o.errors;
    }
}

TEST_F(HeadlessRunTest, TheFrameLimitEndsAScriptThatIsStillWaiting) {
    Outcome o = run("wait 1f\nwait 50f\nwait 1f", 20);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.errors.find("t.play:2: wait 50f: the run's limit of 20 frames came first"), std::string::npos)
        << o.errors;
    // Exactly the limit: no further frame runs after the failure is found.
    EXPECT_EQ(h.time().frameCount, 20);
}

TEST_F(HeadlessRunTest, TheTraceIsOneJsonObjectALine) {
    h.engine().createObject("pinger")->addComponent<Pinger>();
    // A temporary file that the C library removes when it is closed, so the test leaves nothing
    // behind even when a check fails later on.
    std::FILE* trace = std::tmpfile();
    ASSERT_TRUE(trace);
    // The wait ends in frame 5 with ping 3, then the expectation fails. That makes four lines:
    // three pings and the end event, which a failed run writes too.
    EXPECT_EQ(run("until test-ping n=3\nexpect save language 7", std::nullopt, trace).status, 1);
    // The stream was just written to, and it has to be repositioned before it can be read.
    std::rewind(trace);
    std::vector<nlohmann::json> lines;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, trace)) lines.push_back(nlohmann::json::parse(buffer));
    std::fclose(trace);
    ASSERT_EQ(lines.size(), 4u);
    // Frame 3 at sixty frames a second is 0.05 seconds. The comparison is between parsed values,
    // so the order of the fields in the line does not matter.
    EXPECT_EQ(lines[0],
              nlohmann::json::parse(R"({"frame":3,"time":0.05,"event":"test-ping","n":1,"note":"first"})"));
    EXPECT_EQ(lines[2]["event"], "test-ping");
    EXPECT_EQ(lines[2]["frame"], 5);
    EXPECT_EQ(lines[3]["event"], "end");
    EXPECT_EQ(lines[3]["status"], 1);
    // The end event repeats the failure with its script line and shows the value found beside the
    // one expected.
    EXPECT_NE(lines[3]["message"].get<std::string>().find("t.play:2: expect save language 7: the save holds "
                                                          "language = -999"),
              std::string::npos)
        << lines[3];
}

// With timing on, the frame that loads a scene reports its wall time, and the slowest of the other frames
// is reported once, before the end; without it the trace holds no wall time.
TEST_F(HeadlessRunTest, TimingReportsEachLoadAndTheSlowestOtherFrame) {
    for (bool timing : {true, false}) {
        SCOPED_TRACE(timing);
        // Requested before the run, but the load itself falls within it: the script waits for the
        // scene event, and the load's time appears in the trace.
        h.engine().scenes().loadScene("Dialogue Demo");
        std::FILE* trace = std::tmpfile();
        ASSERT_TRUE(trace);
        // The five frames after the load give the slowest-frame report frames to choose from,
        // since the loading frame is left out of it.
        EXPECT_EQ(run("until scene name=\"Dialogue Demo\"\nwait 5f", std::nullopt, trace, timing).status, 0);
        std::rewind(trace);
        std::vector<nlohmann::json> timed;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, trace)) {
            nlohmann::json line = nlohmann::json::parse(buffer);
            if (line["event"] == "load-time" || line["event"] == "slowest-frame") timed.push_back(line);
            if (line["event"] == "end") {
                // Checked on reaching the end line, so a timed event written after it would leave
                // the count short.
                EXPECT_EQ(timed.size(), timing ? 2u : 0u) << "the timed events come before the end";
            }
        }
        std::fclose(trace);
        if (!timing) {
            EXPECT_TRUE(timed.empty());
            // The checks below index into the list, which is empty in the round without timing.
            continue;
        }
        ASSERT_EQ(timed.size(), 2u);
        EXPECT_EQ(timed[0]["event"], "load-time");
        EXPECT_EQ(timed[0]["scene"], "Dialogue Demo");
        EXPECT_GT(timed[0]["ms"].get<double>(), 0);
        EXPECT_EQ(timed[1]["event"], "slowest-frame");
        EXPECT_EQ(timed[1]["scene"], "Dialogue Demo");
        // The load comes first in this run, so a slowest frame with a later number shows that the
        // loading frame was not counted.
        EXPECT_GT(timed[1]["frame"].get<long long>(), timed[0]["frame"].get<long long>());
        EXPECT_GE(timed[1]["ms"].get<double>(), 0);
    }
}

TEST_F(HeadlessRunTest, DrawsOnlyTheFramesItTakesPicturesOf) {
    ASSERT_TRUE(h.loadScene("Dialogue Demo"));
    auto* render = engine::RenderSystem::find();
    EXPECT_EQ(run("wait 3f").status, 0);
    // The scene is loaded and three frames have run, yet the capture is still fully transparent at
    // this pixel: a run without a screenshot step draws nothing.
    EXPECT_EQ(render->capture().at(5, 5).a, 0) << "nothing drawn yet";
    const std::filesystem::path file = support::scratchFolder() / "demo.png";
    // The wait lets the fade-in finish, as an earlier picture would show a darker or mixed colour.
    // The path is quoted because a folder name may contain spaces.
    EXPECT_EQ(run("wait 2.5s\nscreenshot \"" + file.string() + "\"").status, 0);
    std::optional<engine::Picture> picture = engine::readPng(file);
    ASSERT_TRUE(picture);
    const engine::Rgba8 background = picture->at(5, 5);
    // Comparing the four channels as one tuple makes a failure show the whole colour instead of
    // one channel.
    EXPECT_EQ(std::tuple(background.r, background.g, background.b, background.a),
              std::tuple(0x1d, 0x18, 0x30, 0xff))
        << "the camera's background, once the scene has faded in";
}
