// The play-script format: every step as it is read, and each kind of bad line refused with its line number.
#include <gtest/gtest.h>

#include <functional>

#include "app/play/play_script.h"

namespace {

using namespace play;

// Feeds script text to the parser without an engine and compares the steps or the errors that come
// back. Good lines go through only(), which insists on exactly one step, and as() then opens that
// step as the expected kind. Bad lines are placed between good ones, so the tests also cover line
// numbers and recovery. The parser takes its knowledge of scenes from a callback, and this one
// admits just two names, so that any other must be refused.
bool knownScene(std::string_view name) {
    return name == "Menu" || name == "Dialogue Demo";
}

// Failures are recorded without stopping the test. A line that does not give exactly one step
// yields a default Step, so the caller's check can still run without reading an absent script.
Step only(const std::string& line) {
    Parsed parsed = parse(line, "t.play", knownScene);
    EXPECT_TRUE(parsed.errors.empty()) << line << "\n" << (parsed.errors.empty() ? "" : parsed.errors[0]);
    EXPECT_TRUE(parsed.script && parsed.script->steps.size() == 1) << line;
    return parsed.script && parsed.script->steps.size() == 1 ? parsed.script->steps[0] : Step{};
}

template <class T>
const T& as(const Step& step) {
    // Static because the function returns a reference, which must outlive the call when the step
    // holds another kind of action. The caller then compares against default values, after the
    // failure has been recorded with the step's text.
    static const T empty{};
    const T* action = std::get_if<T>(&step.action);
    EXPECT_TRUE(action) << step.text;
    return action ? *action : empty;
}

// Builds the expected value, with the unit kept apart from the number: 60 frames and one second
// last equally long in a run but are different durations to the parser.
constexpr Duration frames(double n) {
    return {Duration::Unit::Frames, n};
}
constexpr Duration seconds(double n) {
    return {Duration::Unit::Seconds, n};
}

}  // namespace

TEST(PlayScript, ReadsEveryStep) {
    // Each entry pairs one line with a check of the fields that matter for it. Fields the check
    // does not mention, such as the press in some key steps, are not covered by that entry.
    struct Case {
        const char* line;
        std::function<void(const Step&)> check;
    };
    const Case cases[] = {
        {"wait 120f", [](const Step& s) { EXPECT_EQ(as<Wait>(s).duration, frames(120)); }},
        {"wait 2.5s", [](const Step& s) { EXPECT_EQ(as<Wait>(s).duration, seconds(2.5)); }},
        {"until scene name=Menu index=2 within 5s",
         [](const Step& s) {
             const Until& u = as<Until>(s);
             EXPECT_EQ(u.kind, "scene");
             // Values stay text, even a number such as index=2, and the pairs keep the order in
             // which they were written.
             EXPECT_EQ(u.match, (std::vector<Until::Match>{{"name", "Menu"}, {"index", "2"}}));
             EXPECT_EQ(u.within, seconds(5));
         }},
        {"until line key=\"Dialogue Demo-1\" text=\"a \\\"b\\\" = c\" portrait=",
         [](const Step& s) {
             const Until& u = as<Until>(s);
             // Inside quotes, spaces and an equals sign belong to the value, and an escaped quote
             // becomes a plain one; only the equals sign after the field name separates. A field
             // with nothing after the sign asks for an empty value, which differs from leaving the
             // field out.
             EXPECT_EQ(u.match, (std::vector<Until::Match>{
                                    {"key", "Dialogue Demo-1"}, {"text", "a \"b\" = c"}, {"portrait", ""}}));
             EXPECT_EQ(u.within, seconds(10)) << "the default time-out";
         }},
        {"key down LeftArrow",
         [](const Step& s) {
             EXPECT_EQ(as<KeyStep>(s).press, Press::Down);
             EXPECT_EQ(as<KeyStep>(s).key, engine::KeyCode::LeftArrow);
         }},
        {"key up Z", [](const Step& s) { EXPECT_EQ(as<KeyStep>(s).key, engine::KeyCode::Z); }},
        {"key tap Alpha3", [](const Step& s) { EXPECT_EQ(as<KeyStep>(s).key, engine::KeyCode::Alpha3); }},
        {"key tap F12", [](const Step& s) { EXPECT_EQ(as<KeyStep>(s).key, engine::KeyCode::F12); }},
        {"button tap Submit",
         [](const Step& s) {
             EXPECT_EQ(as<ButtonStep>(s).press, Press::Tap);
             EXPECT_EQ(as<ButtonStep>(s).button, "Submit");
         }},
        {"axis Horizontal -1",
         [](const Step& s) {
             EXPECT_EQ(as<AxisStep>(s).axis, "Horizontal");
             EXPECT_EQ(as<AxisStep>(s).direction, -1);
         }},
        {"pointer tap world 2.2 -1.6",
         [](const Step& s) {
             const PointerStep& p = as<PointerStep>(s);
             EXPECT_EQ(p.action, PointerStep::Action::Tap);
             EXPECT_EQ(p.from.space, Point::Space::World);
             // The coordinates are floats, and neither 2.2 nor -1.6 has an exact binary form, so
             // they are compared with a small tolerance.
             EXPECT_FLOAT_EQ(p.from.at.x, 2.2f);
             EXPECT_FLOAT_EQ(p.from.at.y, -1.6f);
         }},
        {"pointer press screen 640 360",
         [](const Step& s) {
             EXPECT_EQ(as<PointerStep>(s).action, PointerStep::Action::Press);
             EXPECT_EQ(as<PointerStep>(s).from.space, Point::Space::Screen);
         }},
        {"pointer release object \"Small Note\"",
         [](const Step& s) {
             EXPECT_EQ(as<PointerStep>(s).action, PointerStep::Action::Release);
             EXPECT_EQ(as<PointerStep>(s).from.object, "Small Note");
         }},
        {"pointer drag object Crate world 0 0 over 0.5s",
         [](const Step& s) {
             const PointerStep& p = as<PointerStep>(s);
             EXPECT_EQ(p.action, PointerStep::Action::Drag);
             // The two ends of a drag need not use the same space: this one starts at an object
             // and ends at a world position.
             EXPECT_EQ(p.from.space, Point::Space::Object);
             EXPECT_EQ(p.to.space, Point::Space::World);
             EXPECT_EQ(p.over, seconds(0.5));
         }},
        {"pointer drag screen 0 0 screen 10 10",
         [](const Step& s) { EXPECT_EQ(as<PointerStep>(s).over, frames(10)) << "the default drag"; }},
        {"answer no within 3s",
         [](const Step& s) {
             EXPECT_FALSE(as<Answer>(s).yes);
             EXPECT_EQ(as<Answer>(s).within, seconds(3));
         }},
        {"answer yes", [](const Step& s) { EXPECT_TRUE(as<Answer>(s).yes); }},
        {"advance within 600f", [](const Step& s) { EXPECT_EQ(as<Advance>(s).within, frames(600)); }},
        {"expect scene \"Dialogue Demo\"",
         [](const Step& s) {
             EXPECT_EQ(as<Expect>(s).what, Expect::What::Scene);
             EXPECT_EQ(as<Expect>(s).name, "Dialogue Demo");
         }},
        {"expect save NoteItemList.0.ItemName 星火不熄(一)",
         [](const Step& s) {
             const Expect& e = as<Expect>(s);
             EXPECT_EQ(e.what, Expect::What::Save);
             // The dotted name is split at the first dot: the record's field goes to name and the
             // rest becomes the path, in which the list index 0 is still text. The value shows
             // that characters beyond ASCII need no quotes.
             EXPECT_EQ(e.name, "NoteItemList");
             EXPECT_EQ(e.path, (std::vector<std::string>{"0", "ItemName"}));
             EXPECT_EQ(e.value, "星火不熄(一)");
         }},
        {"expect save language 2", [](const Step& s) { EXPECT_EQ(as<Expect>(s).name, "language"); }},
        {"expect cell 3 -4",
         [](const Step& s) {
             EXPECT_EQ(as<Expect>(s).x, 3);
             EXPECT_EQ(as<Expect>(s).y, -4);
         }},
        {"expect object Title inactive",
         [](const Step& s) {
             EXPECT_EQ(as<Expect>(s).what, Expect::What::Object);
             EXPECT_EQ(as<Expect>(s).state, Expect::State::Inactive);
         }},
        {"expect text \"New Game\" \"Nouvelle partie\"",
         [](const Step& s) {
             EXPECT_EQ(as<Expect>(s).what, Expect::What::Text);
             // The first operand is the object and the second the text expected on it. Both are
             // quoted here because they contain spaces.
             EXPECT_EQ(as<Expect>(s).name, "New Game");
             EXPECT_EQ(as<Expect>(s).value, "Nouvelle partie");
         }},
        {"screenshot \"shots/the box.png\"",
         [](const Step& s) { EXPECT_EQ(as<Screenshot>(s).file, "shots/the box.png"); }},
    };
    for (const Case& c : cases) {
        // Adds the script line to each failure inside the checks, which otherwise would not say
        // which entry they belong to.
        SCOPED_TRACE(c.line);
        c.check(only(c.line));
    }
}

TEST(PlayScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    Parsed parsed = parse("# the boot\n\n  wait 1f   # a frame\r\nuntil scene name=\"Menu\" # see \"#\"\n",
                          "boot.play", knownScene);
    ASSERT_TRUE(parsed.script) << parsed.errors[0];
    ASSERT_EQ(parsed.script->steps.size(), 2u);
    EXPECT_EQ(parsed.script->steps[0].line, 3);
    // The stored text has lost the indentation, the comment and the carriage return. This is the
    // text that a failing run quotes back, so it has to be the bare step.
    EXPECT_EQ(parsed.script->steps[0].text, "wait 1f");
    EXPECT_EQ(parsed.script->steps[1].line, 4);
    EXPECT_EQ(parsed.script->steps[1].text, "until scene name=\"Menu\"");
    EXPECT_EQ(parsed.script->file, "boot.play");
}

TEST(PlayScript, RefusesEachKindOfBadLineWithItsLineNumber) {
    struct Case {
        const char* line;
        const char* message;  // a part of the error
    };
    // Several entries look alike but test different rules. A duration needs a unit, may not be
    // negative, and may have a fraction in seconds but not in frames. F12 is a key and F13 is not.
    // An event's field must exist for that event, and a scene name is checked inside an until step
    // as well as in an expect step. In the last entry the script holds a backslash followed by the
    // letter n, not a line break.
    const Case cases[] = {
        {"jump 3", "there is no step \"jump\""},
        {"wait", "missing the wait"},
        {"wait 3", "\"3\" is not a duration"},
        {"wait -2s", "\"-2s\" is not a duration"},
        {"wait 1.5f", "\"1.5f\" is not a duration"},
        {"wait 2s 3s", "\"3s\" is one word too many"},
        {"until", "missing the event's kind"},
        {"until battle-started", "there is no event \"battle-started\" (events: "},
        {"until scene title=Menu", "the event \"scene\" has no field \"title\" (fields: name, index)"},
        {"until scene Menu", "\"Menu\" is not FIELD=VALUE"},
        {"until scene =Menu", "\"=Menu\" is not FIELD=VALUE"},
        {"until scene name=Nowhere", "there is no scene \"Nowhere\""},
        {"until scene name=Menu within soon", "\"soon\" is not a duration (within's duration)"},
        {"key tap Enter", "there is no key \"Enter\""},
        {"key tap F13", "there is no key \"F13\""},
        {"key press A", "\"press\" is not a press (down, up, tap)"},
        {"button tap Jump", "there is no button \"Jump\""},
        {"axis Sideways 1", "there is no axis \"Sideways\""},
        {"axis Vertical 2", "an axis is held at 1, 0 or -1"},
        {"axis Vertical up", "\"up\" is not a number (the direction)"},
        {"pointer tap world 1", "missing y"},
        {"pointer tap world one 2", "\"one\" is not a number (x)"},
        {"pointer tap there 1 2", "\"there\" is not a point (world, screen, object)"},
        {"pointer swipe screen 1 2", "\"swipe\" is not a pointer action"},
        {"pointer drag screen 1 2", "missing a point"},
        {"pointer drag screen 1 2 screen 3 4 over", "missing over's duration"},
        {"answer maybe", "\"maybe\" is not an answer (yes, no)"},
        {"advance 3", "\"3\" is one word too many"},
        {"expect weather sunny", "\"weather\" is not what to expect"},
        {"expect scene Nowhere", "there is no scene \"Nowhere\""},
        {"expect save Health 3", "no save record has a field \"Health\""},
        {"expect save sceneToHere", "missing the expected value"},
        {"expect cell 1.5 2", "\"1.5\" is not a number (the cell's x)"},
        {"expect object Crate gone", "\"gone\" is not an object's state"},
        {"expect text Title", "missing the expected text"},
        {"screenshot", "missing the picture's file"},
        {"until line text=\"open", "a quote is not closed"},
        {"until line text=\"a\\nb\"", "only \\\" and \\\\ may follow a backslash"},
    };
    for (const Case& c : cases) {
        // The bad line is the third; the good lines around it do not hide it.
        const std::string text = "wait 1f\n# a comment\n" + std::string(c.line) + "\nwait 2f\n";
        Parsed parsed = parse(text, "bad.play", knownScene);
        // One bad line is enough to withhold the whole script, even though the lines around it are
        // good.
        EXPECT_FALSE(parsed.script) << c.line;
        // Exactly one error: a bad line must not set off further errors about itself or its
        // neighbours. Being an assertion, it also guards the reads of errors[0] below.
        ASSERT_EQ(parsed.errors.size(), 1u) << c.line;
        EXPECT_EQ(parsed.errors[0].rfind("bad.play:3: ", 0), 0u) << parsed.errors[0];
        EXPECT_NE(parsed.errors[0].find(c.message), std::string::npos) << parsed.errors[0];
    }
}

TEST(PlayScript, ReportsEveryBadLineOfTheScriptAtOnce) {
    Parsed parsed = parse("wait 1x\nwait 1f\nkey tap Nope\n\nexpect scene Nowhere", "s.play", knownScene);
    EXPECT_FALSE(parsed.script);
    ASSERT_EQ(parsed.errors.size(), 3u);
    EXPECT_EQ(parsed.errors[0].rfind("s.play:1: ", 0), 0u);
    EXPECT_EQ(parsed.errors[1].rfind("s.play:3: ", 0), 0u);
    EXPECT_EQ(parsed.errors[2].rfind("s.play:5: ", 0), 0u);
}

// A run has sixty frames to the second, and fractions round up: 0.01 seconds is 0.6 of a frame and
// becomes 1. A short wait therefore never shrinks to nothing, while a duration of zero stays zero.
TEST(PlayScript, CountsDurationsInFramesOfTheRun) {
    EXPECT_EQ(framesOf(frames(7)), 7);
    EXPECT_EQ(framesOf(seconds(1)), 60);
    EXPECT_EQ(framesOf(seconds(0.01)), 1) << "a part of a frame is a whole one";
    EXPECT_EQ(framesOf(seconds(0)), 0);
}
