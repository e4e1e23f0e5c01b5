// The play-script parser and checker.
#include "app/play/play_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "app/play/save_fields.h"
#include "engine/core/trace.h"

namespace play {

namespace {

// Turns a play script's text into typed steps, or into messages that name the file and line of
// each faulty line. `parse` cuts the text into lines, `split` cuts a line into words, and a
// `Reader` hands those words to `step`, which picks the parser by the first word. The `Reader`
// keeps the line's first fault while the parsers carry on with placeholder values, so its error
// must be checked before the action is used. A faulty line does not stop the check of later ones,
// but it withholds the whole script.
constexpr Duration kDefaultWithin{Duration::Unit::Seconds, 10};
constexpr Duration kDefaultDrag{Duration::Unit::Frames, 10};

// `text` no longer has its quotes, so the place of a separating '=' must be noted while splitting:
// `"a=b"` leaves `equals` at npos, while `key="a=b"` becomes `key=a=b` with `equals` 3.
struct Word {
    std::string text;
    size_t equals = std::string::npos;  // where the first '=' outside quotes stands in `text`
};

// Splits a line into words; the first problem found goes into `error`, and where the words end (a comment
// or the line's end) into `end`.
std::vector<Word> split(std::string_view line, std::string& error, size_t& end) {
    std::vector<Word> words;
    size_t i = 0;
    end = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word would begin, so `a#b` stays one word.
        if (line[i] == '#') break;
        Word w;
        // Quoted and bare stretches that touch form one word, and `""` alone gives an empty word
        // rather than none.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            char c = line[i++];
            if (c == '"') {
                for (;;) {
                    if (i >= line.size()) {
                        error = "a quote is not closed";
                        return words;
                    }
                    c = line[i++];
                    if (c == '"') break;
                    if (c == '\\') {
                        if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                            error = "only \\\" and \\\\ may follow a backslash in quotes";
                            return words;
                        }
                        c = line[i++];
                    }
                    w.text += c;
                }
            } else {
                if (c == '=' && w.equals == std::string::npos) w.equals = w.text.size();
                w.text += c;
            }
        }
        words.push_back(std::move(w));
        // Moves only after a finished word, so the blanks before a comment stay out of the step's
        // shown text.
        end = i;
    }
    return words;
}

// The whole of `s` must be the number: `12x`, an empty string, a leading '+' and a value out of
// range for T all give nullopt.
template <class T>
std::optional<T> number(std::string_view s) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // `from_chars` also reads "inf" and "nan", which would slip through later range checks or
    // conversions.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::string listOf(std::initializer_list<std::string_view> names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// Reads one line's words, remembering the first fault.
class Reader {
  public:
    // Keeps a reference to `sceneExists`, which must outlive the reader; the words are moved in
    // and owned here.
    Reader(std::vector<Word> words, const SceneExists& sceneExists)
        : words_(std::move(words)), sceneExists_(sceneExists) {}

    const std::optional<std::string>& error() const { return error_; }
    bool more() const { return at_ < words_.size(); }
    const Word* peek() const { return more() ? &words_[at_] : nullptr; }
    // Later faults are dropped, since they often only follow from the first.
    void fail(std::string message) {
        if (!error_) error_ = std::move(message);
    }

    // Does not check for the end, so callers ask `more()` first. The reference stays good while
    // the reader lives, as `words_` never changes.
    const Word& take() { return words_[at_++]; }
    std::string word(std::string_view what) {
        if (!more()) {
            fail("missing " + std::string(what));
            return {};
        }
        return take().text;
    }

    // One of the given words; its index.
    int choice(std::string_view what, std::initializer_list<std::string_view> options) {
        // Callers cast the index to an enum, so the options must stand in the enum's order. A
        // wrong or missing word yields 0, a valid enum value that is thrown away with the faulty
        // line.
        std::string w = word(what);
        int i = 0;
        for (std::string_view o : options) {
            if (w == o) return i;
            ++i;
        }
        if (!error_) fail("\"" + w + "\" is not " + std::string(what) + " (" + listOf(options) + ")");
        return 0;
    }

    template <class T>
    T numberWord(std::string_view what) {
        std::string w = word(what);
        auto v = number<T>(w);
        if (!v && !error_) fail("\"" + w + "\" is not a number (" + std::string(what) + ")");
        return v.value_or(T{});
    }

    // Takes the last letter as the unit and parses the rest: `120f` gives 120 frames, `2.5s` gives
    // 2.5 seconds. Frames must be whole, so `1.5f` is refused, as are negative amounts in either
    // unit.
    Duration duration(std::string_view what) {
        std::string w = word(what);
        if (error_) return {};
        Duration d;
        if (!w.empty() && (w.back() == 'f' || w.back() == 's')) {
            d.unit = w.back() == 'f' ? Duration::Unit::Frames : Duration::Unit::Seconds;
            std::string_view n(w.data(), w.size() - 1);
            auto whole = number<long long>(n);
            auto real = number<double>(n);
            if (d.unit == Duration::Unit::Frames ? whole && *whole >= 0 : real && *real >= 0) {
                d.amount = d.unit == Duration::Unit::Frames ? static_cast<double>(*whole) : *real;
                return d;
            }
        }
        fail("\"" + w + "\" is not a duration (" + std::string(what) +
             "): a number of frames or seconds such as 120f or 2.5s");
        return d;
    }

    // `KEYWORD DURATION` when the next word is the keyword, else the default.
    Duration optionalDuration(std::string_view keyword, Duration otherwise) {
        // When the keyword is absent nothing is taken, so a stray word is left for `end()` to
        // report.
        if (!more() || peek()->text != keyword) return otherwise;
        ++at_;
        return duration(std::string(keyword) + "'s duration");
    }

    Point point() {
        Point p;
        int space = choice("a point", {"world", "screen", "object"});
        p.space = static_cast<Point::Space>(space);
        if (p.space == Point::Space::Object) {
            p.object = word("the object's name");
        } else {
            p.at.x = numberWord<float>("x");
            p.at.y = numberWord<float>("y");
        }
        return p;
    }

    // An empty `sceneExists_` switches this check off, and then a scene name is accepted as
    // written.
    void scene(const std::string& name) {
        if (!error_ && sceneExists_ && !sceneExists_(name))
            fail("there is no scene \"" + name + "\" (not in the build list nor the scene folder)");
    }

    // Must come after the step has been parsed, since leftover words are the only sign that it had
    // too many.
    void end() {
        if (more() && !error_) fail("\"" + words_[at_].text + "\" is one word too many");
    }

  private:
    std::vector<Word> words_;
    size_t at_ = 0;
    const SceneExists& sceneExists_;
    std::optional<std::string> error_;
};

Press press(Reader& r) {
    return static_cast<Press>(r.choice("a press", {"down", "up", "tap"}));
}

// Reads matches up to the word `within` or the line's end. With `scene name=Menu within 5s`, the
// kind is `scene`, one match pairs `name` with `Menu`, and the limit is 5 seconds.
Until until(Reader& r) {
    Until u;
    u.kind = r.word("the event's kind");
    const engine::TraceKind* kind = engine::TraceKind::find(u.kind);
    if (!kind && !r.error()) {
        std::string known;
        for (const engine::TraceKind* k : engine::TraceKind::all())
            known += (known.empty() ? "" : ", ") + std::string(k->name());
        r.fail("there is no event \"" + u.kind + "\" (events: " + known + ")");
    }
    while (r.more() && r.peek()->text != "within") {
        const Word& w = r.take();
        // An `equals` of 0 means the field's name is empty, as in `=Menu`. Leaving the loop is
        // enough, since the fault already recorded keeps `end()` quiet about the rest.
        if (w.equals == std::string::npos || w.equals == 0) {
            r.fail("\"" + w.text + "\" is not FIELD=VALUE");
            break;
        }
        Until::Match m{w.text.substr(0, w.equals), w.text.substr(w.equals + 1)};
        if (kind && !kind->hasField(m.field)) {
            std::string fields;
            for (std::string_view f : kind->fields()) fields += (fields.empty() ? "" : ", ") + std::string(f);
            r.fail("the event \"" + u.kind + "\" has no field \"" + m.field + "\" (fields: " + fields + ")");
        }
        // A misspelt scene would otherwise show up only as a time-out during the run.
        if (u.kind == "scene" && m.field == "name") r.scene(m.value);
        u.match.push_back(std::move(m));
    }
    u.within = r.optionalDuration("within", kDefaultWithin);
    return u;
}

PointerStep pointer(Reader& r) {
    PointerStep p;
    p.action =
        static_cast<PointerStep::Action>(r.choice("a pointer action", {"press", "release", "tap", "drag"}));
    p.from = r.point();
    // The second point and `over` are read for a drag alone; after another action they are left
    // over and `end()` refuses them.
    if (p.action == PointerStep::Action::Drag) {
        p.to = r.point();
        p.over = r.optionalDuration("over", kDefaultDrag);
    }
    return p;
}

Expect expect(Reader& r) {
    Expect e;
    e.what = static_cast<Expect::What>(r.choice("what to expect", {"scene", "save", "cell", "object", "text"}));
    switch (e.what) {
        case Expect::What::Scene:
            e.name = r.word("the scene's name");
            r.scene(e.name);
            break;
        case Expect::What::Save: {
            std::string path = r.word("the save field");
            // Cuts the path at its dots. `NoteItemList.0.isFind` gives three parts; the first then
            // moves to `name`, leaving `0` and `isFind` in `path`. Even an empty word gives one
            // part, so `front()` is valid.
            for (size_t dot; (dot = path.find('.')) != std::string::npos; path.erase(0, dot + 1))
                e.path.push_back(path.substr(0, dot));
            e.path.push_back(path);
            e.name = e.path.front();
            e.path.erase(e.path.begin());
            // Only the field itself is checked here; the parts after it are not looked up.
            if (!r.error() && !isSaveField(e.name)) r.fail("no save record has a field \"" + e.name + "\"");
            e.value = r.word("the expected value");
            break;
        }
        case Expect::What::Cell:
            e.x = r.numberWord<int>("the cell's x");
            e.y = r.numberWord<int>("the cell's y");
            break;
        case Expect::What::Object:
            e.name = r.word("the object's name");
            e.state = static_cast<Expect::State>(
                r.choice("an object's state", {"exists", "missing", "active", "inactive"}));
            break;
        case Expect::What::Text:
            e.name = r.word("the object's name");
            e.value = r.word("the expected text");
            break;
    }
    return e;
}

// Gives nullopt only for an unknown verb, and then a fault is always set. A new verb needs its
// branch here and its name in the last message.
std::optional<Action> step(Reader& r) {
    const std::string verb = r.word("a step");
    if (verb == "wait") return Wait{r.duration("the wait")};
    if (verb == "until") return until(r);
    if (verb == "key") {
        Press p = press(r);
        std::string name = r.word("the key's name");
        auto key = engine::Input::keyFromName(name);
        if (!key && !r.error())
            r.fail("there is no key \"" + name +
                   "\" (key names: A to Z, Alpha0 to Alpha9, F1 to F12, Return, " +
                   "Escape, Space, Tab, Backspace, Delete, the arrows such as LeftArrow, KeypadEnter, " +
                   "LeftShift, LeftControl, LeftAlt and their Right twins)");
        return KeyStep{p, key.value_or(engine::KeyCode::None)};
    }
    if (verb == "button") {
        Press p = press(r);
        std::string name = r.word("the button's name");
        if (!engine::Input::buttonKey(name) && !r.error())
            r.fail("there is no button \"" + name + "\" (buttons: Submit, Cancel, Fire1)");
        return ButtonStep{p, name};
    }
    if (verb == "axis") {
        std::string name = r.word("the axis' name");
        if (!engine::Input::axisKeys(name) && !r.error())
            r.fail("there is no axis \"" + name + "\" (axes: Horizontal, Vertical)");
        int direction = r.numberWord<int>("the direction");
        if (!r.error() && (direction < -1 || direction > 1)) r.fail("an axis is held at 1, 0 or -1");
        return AxisStep{name, direction};
    }
    if (verb == "pointer") return pointer(r);
    if (verb == "answer") {
        bool yes = r.choice("an answer", {"yes", "no"}) == 0;
        return Answer{yes, r.optionalDuration("within", kDefaultWithin)};
    }
    if (verb == "advance") return Advance{r.optionalDuration("within", kDefaultWithin)};
    if (verb == "expect") return expect(r);
    if (verb == "screenshot") return Screenshot{r.word("the picture's file")};
    r.fail("there is no step \"" + verb +
           "\" (steps: wait, until, key, button, axis, pointer, answer, advance, expect, screenshot)");
    return std::nullopt;
}

}  // namespace

Parsed parse(std::string_view text, const std::string& file, const SceneExists& sceneExists) {
    Parsed out;
    Script script;
    script.file = file;
    int lineNumber = 0;
    // The `<=` lets an empty text or a final newline give one last empty line, which is skipped.
    // The count goes up in the loop header so that each `continue` still advances it.
    for (size_t start = 0; start <= text.size(); ++lineNumber) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::string error;
        size_t used = 0;
        std::vector<Word> words = split(line, error, used);
        auto where = [&] { return file + ":" + std::to_string(lineNumber + 1) + ": "; };
        if (!error.empty()) {
            out.errors.push_back(where() + error);
            continue;
        }
        if (words.empty()) continue;
        Reader reader(std::move(words), sceneExists);
        std::optional<Action> action = step(reader);
        reader.end();
        // Guards the `*action` below: without a fault, `step` has returned an action.
        if (reader.error()) {
            out.errors.push_back(where() + *reader.error());
            continue;
        }
        // Drops the comment and the indent; `min` covers the npos that a text of blanks alone
        // would give.
        std::string_view shown = line.substr(0, used);
        shown.remove_prefix(std::min(shown.find_first_not_of(" \t"), shown.size()));
        script.steps.push_back(Step{lineNumber + 1, std::string(shown), std::move(*action)});
    }
    if (out.errors.empty()) out.script = std::move(script);
    return out;
}

long long framesOf(Duration d) {
    // Rounding error can put a quotient just above a whole number, and `ceil` would then add a
    // frame; taking off 1e-9 first prevents that. So 2.5 s gives 150 frames, and 0.01 s, or 0.6 of
    // a frame, gives 1.
    return d.unit == Duration::Unit::Frames ? static_cast<long long>(d.amount)
                                            : static_cast<long long>(std::ceil(d.amount / kFrameTime - 1e-9));
}

}  // namespace play
