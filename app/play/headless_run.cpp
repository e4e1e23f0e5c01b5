// The headless run: the frame loop, the trace's JSON lines and the play script's steps.
#include "app/play/headless_run.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/play/save_fields.h"
#include "engine/core/trace.h"
#include "engine/dialogue/say_dialog.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/system/system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/trace/game_events.h"

namespace play {

namespace {

// The values given to emit must follow the order of the names here: the slowest frame is emitted
// as scene, frame, ms.
const engine::TraceEvent kRunEnded{"end", {"status", "message"}};
const engine::TraceEvent kLoadTime{"load-time", {"scene", "ms"}};
const engine::TraceEvent kSlowestFrame{"slowest-frame", {"scene", "frame", "ms"}};

constexpr size_t kRecentEvents = 6;    // shown with a failure
constexpr long long kPressFrames = 2;  // a tap: down in one frame, up in the next

// Merges the call operators of several lambdas into one object, so std::visit in tick picks the
// lambda by the step's type. A step type without a lambda does not compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// Gives a number only when the whole text is one: "12" is 12, while "12f" and "" give nothing.
std::optional<double> numberIn(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Values as scripts write them: the same text, or the same number (floats as the game stores them).
bool sameValue(const std::string& actual, const std::string& expected) {
    if (actual == expected) return true;
    auto a = numberIn(actual), e = numberIn(expected);
    // The margin is one millionth of the expected value, but at least 0.000001. A float 0.1
    // widened to 0.10000000149 equals "0.1", and 2000 allows a difference of 0.002. This also
    // makes "1" equal "1.0".
    return a && e && std::abs(*a - *e) <= 1e-6 * std::max(1.0, std::abs(*e));
}

// A string comes back without its quotes, as a script writes it, and any other value as JSON on
// one line. Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw on them.
std::string plainJson(const nlohmann::ordered_json& j) {
    return j.is_string() ? j.get<std::string>()
                         : j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string durationText(Duration d) {
    return engine::TraceValue(d.amount).plain() + (d.unit == Duration::Unit::Frames ? "f" : "s");
}

// Game time to the millisecond, without trailing zeros: 0.017, 5.5, 12.
void appendTime(std::string& out, double seconds) {
    char text[32];
    // Three decimals are always written, so the zeros stop at the point at the latest: 100 is
    // "100.000", then "100.", then "100". Whole numbers keep their own zeros.
    char* end = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3).ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    out.append(text, end);
}

// Looks at inactive objects too. The walk cannot be stopped early, so the test for found keeps the
// first match when several objects share a name.
engine::GameObject* findAnywhere(engine::Engine& engine, const std::string& name) {
    engine::GameObject* found = nullptr;
    engine.forEachObject([&](engine::GameObject& o) {
        if (!found && o.name == name) found = &o;
    });
    return found;
}

// The question being asked: a menu dialog that shows its options.
engine::MenuDialog* shownMenu(engine::Engine& engine) {
    for (engine::MenuDialog* menu : engine.findObjectsOfType<engine::MenuDialog>())
        if (menu->showing()) return menu;
    return nullptr;
}

bool dialogueShown(engine::Engine& engine) {
    for (engine::SayDialog* say : engine.findObjectsOfType<engine::SayDialog>())
        if (say->visible()) return true;
    return false;
}

// Plays one run and is the trace's sink for as long as it lives. During a frame the engine calls
// record, which writes the line and, with a script, keeps the event; between frames play calls
// tick, and the steps look at those events and at the scene, and inject input for the next frame.
class Run : public engine::TraceSink {
  public:
    Run(engine::Engine& engine, const RunSettings& settings) : engine_(engine), settings_(settings) {
        engine::trace::setSink(this);
    }
    // Takes the sink away again, so that an event emitted later does not call into a destroyed
    // object.
    ~Run() override { engine::trace::setSink(nullptr); }

    int play();
    void record(std::string_view kind, std::span<const engine::TraceField> fields) override;

  private:
    struct Event {
        std::string kind;
        std::vector<std::pair<std::string_view, std::string>> fields;  // names are the kinds' own
    };
    // Done goes on to the next step before another frame runs, Waiting runs a frame and asks the
    // same step again, and Failed ends the run with the reason in failure_.
    enum class Progress { Done, Waiting, Failed };

    Progress tick(const Step& step);
    Progress fail(std::string why) {
        failure_ = std::move(why);
        return Progress::Failed;
    }
    // Counts the frames since the step began, so the limit follows the run's own frames and not
    // the speed of the machine.
    bool timedOut(Duration within) const { return framesRun_ - startFrame_ >= framesOf(within); }
    // Callers test their condition first and come here when it does not hold, so something that
    // happens in the very last allowed frame still counts.
    Progress waitOrTimeOut(Duration within, const std::string& what) {
        if (!timedOut(within)) return Progress::Waiting;
        return fail("timed out after " + durationText(within) + " waiting for " + what);
    }
    // Resets what belongs to a single step. It has to run before each step's first tick, or the
    // step would inherit its predecessor's phase and its timeout would already be partly used up.
    void beginStep() {
        startFrame_ = framesRun_;
        startTime_ = engine_.time().time;
        phase_ = 0;
        // Far enough in the past for the first press to come at once. Half of the minimum, because
        // subtracting the minimum itself from a frame number would overflow.
        pressFrame_ = std::numeric_limits<long long>::min() / 2;
    }
    std::optional<engine::Vec2> screenPoint(const Point& point);
    void pressKey(Press press, engine::KeyCode key);

    Progress wait(const Wait& w);
    Progress until(const Until& u);
    Progress pointer(const PointerStep& p);
    Progress answer(const Answer& a);
    Progress advance(const Advance& a);
    Progress expect(const Expect& e);
    Progress screenshot(const Screenshot& s);
    Progress expectSave(const Expect& e);

    std::string failureReport(const Step& step) const;
    void timeFrame(std::chrono::steady_clock::duration took);

    engine::Engine& engine_;
    // A reference, so the caller's settings have to outlive the run.
    const RunSettings& settings_;
    long long framesRun_ = 0;
    std::string line_;                                         // the JSON line being written
    std::deque<std::string> recent_;                           // the last lines, for a failure's report
    std::vector<Event> events_;                                // this frame's events, for the script
    size_t seen_ = 0;                                          // events_ before this are the steps' past
    std::optional<std::pair<std::string, std::string>> cell_;  // the last reported player cell
    long long startFrame_ = 0;
    double startTime_ = 0;
    int phase_ = 0;
    long long pressFrame_ = 0;
    std::string failure_;
    // The timing's: the scene loaded last and whether this frame loaded one; the slowest other frame.
    std::string scene_;
    bool sceneLoaded_ = false;
    double slowestMs_ = -1;
    long long slowestFrame_ = 0;
    std::string slowestScene_;
};

// Builds the JSON line first, for the trace file, then stores the event as plain text for the
// script's steps. The line's buffer is reused from event to event.
void Run::record(std::string_view kind, std::span<const engine::TraceField> fields) {
    line_.clear();
    line_ += "{\"frame\":";
    line_ += std::to_string(engine_.time().frameCount);
    line_ += ",\"time\":";
    appendTime(line_, engine_.time().time);
    line_ += ",\"event\":";
    engine::trace::appendJsonString(line_, kind);
    for (const engine::TraceField& f : fields) {
        line_ += ',';
        engine::trace::appendJsonString(line_, f.name);
        line_ += ':';
        f.value.appendJson(line_);
    }
    line_ += "}\n";
    // Comes before the return for runs without a script, because the timing needs the scene there
    // too.
    if (kind == "scene" && !fields.empty()) {
        scene_ = fields[0].value.plain();
        sceneLoaded_ = true;
    }
    if (settings_.trace) std::fwrite(line_.data(), 1, line_.size(), settings_.trace);
    if (!settings_.script) return;
    // Leaves off the line break at the end, which failureReport sets itself.
    recent_.emplace_back(line_, 0, line_.size() - 1);
    if (recent_.size() > kRecentEvents) recent_.pop_front();
    Event& e = events_.emplace_back();
    e.kind = kind;
    for (const engine::TraceField& f : fields) e.fields.emplace_back(f.name, f.value.plain());
    // Kept apart from events_, which is emptied before each frame: the player may have entered the
    // cell long before a step asks for it.
    if (kind == kPlayerCell.name()) cell_ = {e.fields[0].second, e.fields[1].second};
}

// Each round first lets the script go as far as it can, then checks the frame limit, then runs one
// frame. All ways out of the loop meet below it, where the last picture, the message and the end
// event are handled.
int Run::play() {
    auto* render = engine::RenderSystem::find();
    // A script's last frame is not known in advance, so for a picture at its end every frame is
    // drawn. Otherwise drawing is on demand, and a frame that is wanted has to be asked for with
    // drawNextFrame.
    const bool drawEveryFrame = settings_.script && !settings_.screenshot.empty();
    if (render) render->setDrawOnDemand(!drawEveryFrame);
    const Script* script = settings_.script;
    // Without a script both numbers are the same and reaching them is a normal end. With one,
    // length has no bound and --frames sets just the limit: with 300, a script still unfinished
    // after 300 frames fails.
    const long long length = script ? std::numeric_limits<long long>::max() : settings_.frames.value_or(1);
    const long long limit = settings_.frames.value_or(length);
    size_t step = 0;
    int status = 0;
    std::string message;
    if (settings_.beforeFirstFrame) settings_.beforeFirstFrame();
    beginStep();
    for (;;) {
        if (script) {
            Progress progress = Progress::Done;
            // Several steps can finish between the same two frames, such as a key press followed
            // by an expectation. The loop stops at the first one that has to wait or fails.
            while (step < script->steps.size() && (progress = tick(script->steps[step])) == Progress::Done) {
                ++step;
                beginStep();
            }
            if (progress == Progress::Failed) {
                status = 1;
                message = failureReport(script->steps[step]);
                break;
            }
            if (step == script->steps.size()) break;
        }
        // Tested after the steps, so a script that finishes exactly at the limit still succeeds.
        if (framesRun_ >= std::min(length, limit)) {
            if (script) {
                status = 1;
                failure_ = "the run's limit of " + std::to_string(limit) + " frames came first";
                message = failureReport(script->steps[step]);
            }
            break;
        }
        // Emptied just before the frame and not after it, so the steps can read the frame's events
        // in the next round. Events from the setup before the first frame stay until here and are
        // open to the first steps.
        events_.clear();
        seen_ = 0;
        // Without a script the last frame is known: with a length of 3 it is asked for when two
        // frames have run.
        if (render && !script && !settings_.screenshot.empty() && framesRun_ + 1 == length)
            render->drawNextFrame();
        sceneLoaded_ = false;
        const auto frameStart = std::chrono::steady_clock::now();
        // A fixed step instead of measured time, so game time advances the same on a fast and a
        // slow machine.
        engine_.runFrame(kFrameTime);
        ++framesRun_;
        if (settings_.timing) timeFrame(std::chrono::steady_clock::now() - frameStart);
        if (engine::system::quitRequested()) {
            // The game asked to end, as a window would close: the rest of the script cannot run.
            for (; script && step < script->steps.size() && tick(script->steps[step]) == Progress::Done; ++step)
                beginStep();
            // The loop above gave the steps one last look at the final frame. A step still open
            // fails the run; a script that is through ends normally, even though the game quit.
            if (script && step < script->steps.size()) {
                status = 1;
                failure_ = "the game quit";
                message = failureReport(script->steps[step]);
            }
            break;
        }
    }
    // A run that has already failed writes no final picture. If nothing draws, asking for one is a
    // failure.
    if (status == 0 && !settings_.screenshot.empty() &&
        (!render || !render->screenshot(settings_.screenshot))) {
        status = 1;
        message = "the last frame could not be written to " + settings_.screenshot.string();
    }
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    // slowestMs_ starts at -1, so nothing is reported when each timed frame loaded a scene or no
    // frame ran. It is emitted before the end event, which closes the trace.
    if (settings_.timing && slowestMs_ >= 0) kSlowestFrame.emit(slowestScene_, slowestFrame_, slowestMs_);
    kRunEnded.emit(status, message.substr(0, message.find('\n')));  // the failure, without the events
    // Writes are buffered, so a full disk may show up only when they are flushed; ferror also
    // finds a write that failed earlier. The end event is already written by then, so this failure
    // shows in the exit status and on standard error.
    if (settings_.trace && (std::fflush(settings_.trace) != 0 || std::ferror(settings_.trace))) {
        std::fprintf(stderr, "the trace could not be written in full\n");
        status = 1;
    }
    return status;
}

// Rounds to the microsecond: 16.66667 ms becomes 16.667. A frame that loaded a scene gets its own
// event and is left out of the slowest frame, which it would otherwise often win. When several
// scenes load in one frame, the last one gives the name.
void Run::timeFrame(std::chrono::steady_clock::duration took) {
    const double ms = std::round(std::chrono::duration<double, std::milli>(took).count() * 1000) / 1000;
    if (sceneLoaded_) {
        kLoadTime.emit(scene_, ms);
    } else if (ms > slowestMs_) {
        slowestMs_ = ms;
        slowestFrame_ = engine_.time().frameCount;
        slowestScene_ = scene_;
    }
}

// Needs failure_ to be set first. The first line has the form file:line: step: reason, and play
// puts just that line into the end event.
std::string Run::failureReport(const Step& step) const {
    std::string out =
        settings_.script->file + ":" + std::to_string(step.line) + ": " + step.text + ": " + failure_;
    if (!recent_.empty()) out += "\nthe last events:";
    for (const std::string& line : recent_) out += "\n  " + line;
    return out;
}

Run::Progress Run::tick(const Step& step) {
    const Progress progress = std::visit(
        Overloaded{
            [&](const Wait& w) { return wait(w); },
            [&](const Until& u) { return until(u); },
            [&](const KeyStep& k) {
                pressKey(k.press, k.key);
                return Progress::Done;
            },
            [&](const ButtonStep& b) {
                pressKey(b.press, *engine::Input::buttonKey(b.button));
                return Progress::Done;
            },
            [&](const AxisStep& a) {
                // Sets both keys each time: direction 1 holds plus and lifts minus, -1 does the
                // reverse, and 0 lifts both. A script can turn round without first letting go.
                auto [plus, minus] = *engine::Input::axisKeys(a.axis);
                (a.direction > 0 ? engine::InputInjector::keyDown : engine::InputInjector::keyUp)(plus);
                (a.direction < 0 ? engine::InputInjector::keyDown : engine::InputInjector::keyUp)(minus);
                return Progress::Done;
            },
            [&](const PointerStep& p) { return pointer(p); },
            [&](const Answer& a) { return answer(a); },
            [&](const Advance& a) { return advance(a); },
            [&](const Expect& e) { return expect(e); },
            [&](const Screenshot& s) { return screenshot(s); },
        },
        step.action);
    // An event that came before a step ended is no news to the steps after it.
    if (progress == Progress::Done && !std::holds_alternative<Until>(step.action) &&
        !std::holds_alternative<Advance>(step.action))
        seen_ = events_.size();
    return progress;
}

Run::Progress Run::wait(const Wait& w) {
    if (w.duration.unit == Duration::Unit::Frames)
        return framesRun_ - startFrame_ >= framesOf(w.duration) ? Progress::Done : Progress::Waiting;
    // The small allowance covers rounding: many added sixtieths can end a hair under the whole
    // second, and the wait would then take one frame more.
    return engine_.time().time - startTime_ >= w.duration.amount - 1e-9 ? Progress::Done : Progress::Waiting;
}

// Looks through this frame's events from seen_ on and moves past those that do not fit. All the
// field values named have to match; with none named, the kind alone is enough.
Run::Progress Run::until(const Until& u) {
    for (; seen_ < events_.size(); ++seen_) {
        const Event& e = events_[seen_];
        if (e.kind != u.kind) continue;
        bool all = std::all_of(u.match.begin(), u.match.end(), [&](const Until::Match& m) {
            return std::any_of(e.fields.begin(), e.fields.end(), [&](const auto& f) {
                return f.first == m.field && sameValue(f.second, m.value);
            });
        });
        if (all) {
            // Steps just past the match, so a following until can find a later event of the same
            // frame but not this one again.
            ++seen_;
            return Progress::Done;
        }
    }
    std::string what = u.kind;
    for (const Until::Match& m : u.match) what += " " + m.field + "=" + m.value;
    return waitOrTimeOut(u.within, "the event " + what);
}

// Works out where on the screen a point lies at this moment. When it cannot, it returns nothing
// with failure_ already set, so callers can return Failed as they are.
std::optional<engine::Vec2> Run::screenPoint(const Point& point) {
    auto throughCamera = [&](engine::Vec3 world) -> std::optional<engine::Vec2> {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) {
            failure_ = "there is no main camera to see the world point through";
            return std::nullopt;
        }
        return camera->worldToScreenPoint(world).xy();
    };
    switch (point.space) {
        case Point::Space::Screen:
            return point.at;
        case Point::Space::World:
            return throughCamera(point.at);
        case Point::Space::Object:
            break;
    }
    engine::GameObject* object = engine_.find(point.object);
    if (!object) {
        // The wider search serves the message alone, telling an inactive object from one that does
        // not exist.
        failure_ = findAnywhere(engine_, point.object) ? "the object \"" + point.object + "\" is not active"
                                                       : "there is no object \"" + point.object + "\"";
        return std::nullopt;
    }
    // The rectangle is already in screen coordinates, so its centre needs no camera: x 100 and
    // width 40 give 120.
    if (auto* rect = object->getComponent<engine::RectTransform>()) {
        const engine::Rect r = rect->screenRect();
        return engine::Vec2{r.x + r.width / 2, r.y + r.height / 2};
    }
    // Aims at the collider's centre instead of the object's origin, which may lie outside the
    // collider. The offset is local, so the transform is applied to it first.
    if (auto* collider = object->getComponent<engine::Collider2D>())
        return throughCamera(object->transform().transformPoint(collider->offset));
    return throughCamera(object->transform().position());
}

Run::Progress Run::pointer(const PointerStep& p) {
    using Action = PointerStep::Action;
    // Moves first, so that the button changes at the target. Press leaves out the up and Release
    // the down; a click sends both in one tick.
    if (p.action != Action::Drag) {
        std::optional<engine::Vec2> at = screenPoint(p.from);
        if (!at) return Progress::Failed;
        engine::InputInjector::mouseMove(*at);
        if (p.action != Action::Release) engine::InputInjector::mouseDown(0);
        if (p.action != Action::Press) engine::InputInjector::mouseUp(0);
        return Progress::Done;
    }
    // Both ends are worked out again on each tick, so a drag follows an object that moves
    // meanwhile.
    std::optional<engine::Vec2> from = screenPoint(p.from), to = screenPoint(p.to);
    if (!from || !to) return Progress::Failed;
    // At least one frame, so that pressing and letting go fall in different frames.
    const long long frames = std::max<long long>(1, framesOf(p.over));
    const long long done = framesRun_ - startFrame_;
    if (done == 0) {
        engine::InputInjector::mouseMove(*from);
        engine::InputInjector::mouseDown(0);
        return Progress::Waiting;
    }
    // The share of the way covered: over 4 frames the pointer is pressed at 0, moves to a quarter
    // at 1, and is let go at the end point at 4.
    const float t = std::min(1.0f, static_cast<float>(done) / static_cast<float>(frames));
    engine::InputInjector::mouseMove(*from + (*to - *from) * t);
    if (done < frames) return Progress::Waiting;
    engine::InputInjector::mouseUp(0);
    return Progress::Done;
}

// Goes through three phases: 0 waits for a question, 1 clicks the answer, 2 waits for the question
// to close. The time limit counts from the start of the step and covers the waits of both phase 0
// and phase 2.
Run::Progress Run::answer(const Answer& a) {
    const std::string what = std::string("a question to answer ") + (a.yes ? "yes" : "no");
    engine::MenuDialog* menu = shownMenu(engine_);
    if (phase_ == 0) {
        // Shown in one frame, laid out and answerable from the next.
        if (menu) {
            phase_ = 1;
            pressFrame_ = framesRun_;
        }
        return waitOrTimeOut(a.within, what);
    }
    if (phase_ == 1) {
        if (!menu) return fail("the question closed before it was answered");
        if (framesRun_ == pressFrame_) return Progress::Waiting;
        // Relies on the order of the menu's buttons: the first is yes, the second no. A missing or
        // inactive button fails the step instead of clicking at an empty place.
        const size_t index = a.yes ? 0 : 1;
        engine::Button* button = index < menu->buttons.size() ? menu->buttons[index].get() : nullptr;
        if (!button || !button->gameObject().activeInHierarchy())
            return fail(std::string("the question shows no \"") + (a.yes ? "yes" : "no") + "\" answer");
        const engine::Rect r = engine::RectTransform::of(button->gameObject()).screenRect();
        engine::InputInjector::mouseMove({r.x + r.width / 2, r.y + r.height / 2});
        engine::InputInjector::mouseDown(0);
        engine::InputInjector::mouseUp(0);
        phase_ = 2;
        return Progress::Waiting;
    }
    if (!menu) return Progress::Done;
    return waitOrTimeOut(a.within, "the question to close after the answer");
}

// Taps Submit until the dialogue-end event comes. The events are searched before anything is
// pressed, so no further tap is sent once the end has been seen.
Run::Progress Run::advance(const Advance& a) {
    for (; seen_ < events_.size(); ++seen_) {
        if (events_[seen_].kind == "dialogue-end") {
            ++seen_;
            return Progress::Done;
        }
    }
    if (timedOut(a.within))
        return fail("timed out after " + durationText(a.within) + " waiting for the dialogue to end");
    // Leaves two frames between taps, so the key is up again before it goes down: after a tap at
    // frame 10 the next comes at 12 at the earliest. Nothing is pressed while no dialogue is
    // visible, where Submit could act on something else.
    if (framesRun_ - pressFrame_ >= kPressFrames && dialogueShown(engine_)) {
        pressKey(Press::Tap, *engine::Input::buttonKey("Submit"));
        pressFrame_ = framesRun_;
    }
    return Progress::Waiting;
}

// A tap is neither Up nor Down, so it passes both tests and sends the key down and then up.
void Run::pressKey(Press press, engine::KeyCode key) {
    if (press != Press::Up) engine::InputInjector::keyDown(key);
    if (press != Press::Down) engine::InputInjector::keyUp(key);
}

// Judges the present moment and does not wait: the result is Done or Failed. A state that takes
// time to come about needs a wait or an until before it.
Run::Progress Run::expect(const Expect& e) {
    switch (e.what) {
        case Expect::What::Scene: {
            engine::Scene* active = engine_.scenes().activeScene();
            const std::string name = active ? active->name() : "no scene";
            if (name == e.name) return Progress::Done;
            return fail("the active scene is \"" + name + "\"");
        }
        case Expect::What::Save:
            return expectSave(e);
        case Expect::What::Cell: {
            if (!cell_) return fail("the trace has reported no player cell");
            if (sameValue(cell_->first, std::to_string(e.x)) && sameValue(cell_->second, std::to_string(e.y)))
                return Progress::Done;
            return fail("the player is in cell " + cell_->first + " " + cell_->second);
        }
        case Expect::What::Object: {
            // Searches inactive objects as well, without which "inactive" could not be told from
            // "missing". An object counts as inactive when a parent of it is switched off, too.
            engine::GameObject* object = findAnywhere(engine_, e.name);
            const char* state = !object ? "missing" : object->activeInHierarchy() ? "active" : "inactive";
            bool holds = false;
            switch (e.state) {
                case Expect::State::Exists:
                    holds = object != nullptr;
                    break;
                case Expect::State::Missing:
                    holds = object == nullptr;
                    break;
                case Expect::State::Active:
                    holds = object && object->activeInHierarchy();
                    break;
                case Expect::State::Inactive:
                    holds = object && !object->activeInHierarchy();
                    break;
            }
            if (holds) return Progress::Done;
            return fail("the object \"" + e.name + "\" is " + state);
        }
        case Expect::What::Text: {
            engine::GameObject* object = findAnywhere(engine_, e.name);
            if (!object) return fail("there is no object \"" + e.name + "\"");
            engine::Text* text = object->getComponentInChildren<engine::Text>(true);
            if (!text) return fail("the object \"" + e.name + "\" shows no text");
            // Compared letter for letter, without the allowance for numbers that cells and saves
            // get.
            if (text->text() == e.value) return Progress::Done;
            return fail("the object \"" + e.name + "\" shows \"" + text->text() + "\"");
        }
    }
    return Progress::Done;
}

// Fetches the saved value by name and follows the path into it one part at a time. The text in at
// grows along the way, so a failure names the place where the path broke off.
Run::Progress Run::expectSave(const Expect& e) {
    std::string why;
    std::optional<nlohmann::ordered_json> value = savedField(e.name, why);
    if (!value) return fail(why);
    std::string at = e.name;
    const nlohmann::ordered_json* node = &*value;
    for (const std::string& part : e.path) {
        at += "." + part;
        auto index = numberIn(part);
        // An object that holds "items" can be indexed as if it were the list itself, so a script
        // need not write the extra part.
        const nlohmann::ordered_json* items =
            node->is_object() && node->contains("items") ? &node->at("items") : node;
        // A number indexes a list when there is one; otherwise it is tried as a key, so an object
        // with a key "3" can be reached too. A list of 3 accepts 0 to 2.
        if (index && items->is_array()) {
            if (*index < 0 || *index >= static_cast<double>(items->size()))
                return fail(at + " is past the end: the list holds " + std::to_string(items->size()));
            node = &(*items)[static_cast<size_t>(*index)];
        } else if (node->is_object() && node->contains(part)) {
            node = &node->at(part);
        } else {
            return fail("the save has no " + at + " (its value is " + plainJson(*node) + ")");
        }
    }
    const std::string actual = plainJson(*node);
    if (sameValue(actual, e.value)) return Progress::Done;
    return fail("the save holds " + at + " = " + actual);
}

// Takes two ticks: the first asks for the next frame to be drawn, which drawing on demand would
// otherwise skip, and the one after that frame writes the picture.
Run::Progress Run::screenshot(const Screenshot& s) {
    auto* render = engine::RenderSystem::find();
    if (!render) return fail("nothing draws in this run");
    if (phase_ == 0) {
        render->drawNextFrame();
        phase_ = 1;
        return Progress::Waiting;
    }
    if (framesRun_ == startFrame_) return Progress::Waiting;
    if (!render->screenshot(s.file)) return fail("the picture could not be written to " + s.file.string());
    return Progress::Done;
}

}  // namespace

// The run listens to the trace from its construction to the return, so events emitted before or
// after this call are not recorded by it.
int runHeadless(engine::Engine& engine, const RunSettings& settings) {
    Run run(engine, settings);
    return run.play();
}

}  // namespace play
