// Play scripts: a headless run driven line by line, the way a tester plays the game.
//
// One step a line. '#' starts a comment (outside quotes); blank lines are skipped. Words are separated by
// spaces; a word that holds spaces is written in double quotes ("Dialogue Demo"), with \" and \\ inside.
// A duration is a number with its unit: 120f (frames) or 2.5s (seconds). The steps:
//
//   wait DURATION                        let frames, or seconds of game time, pass
//   until KIND [FIELD=VALUE ...] [within DURATION]
//                                        wait for a trace event of that kind whose fields hold the values
//                                        (`until scene name=Menu`, `until line key="Dialogue Demo-1" side=1`)
//   key down|up|tap KEY                  a key by its engine name (A, Alpha1, Return, Space, LeftArrow, F5)
//   button down|up|tap BUTTON            a named button (Submit, Cancel, Fire1) through its first key
//   axis AXIS 1|0|-1                     hold an axis (Horizontal, Vertical) one way, or let it go
//   pointer press|release|tap POINT      the primary pointer (a tap: down one frame, up the next)
//   pointer drag POINT POINT [over DURATION]
//                                        press at the first point, move to the second (default over 10f),
//                                        release
//       POINT is `world X Y`, `screen X Y` (pixels from the bottom left) or `object NAME` (the centre of
//       its interface rectangle, else of its collider, else its position)
//   answer yes|no [within DURATION]      tap that answer of the question being asked
//   advance [within DURATION]            go on through the current dialogue line by line until it ends
//   expect scene NAME                    the active scene
//   expect save FIELD[.PART...] VALUE    a field of a save file in the run's save folder; a PART indexes a
//                                        list or names a member (`expect save NoteItemList.0.isFind true`)
//   expect cell X Y                      the player's cell, as the trace last reported it
//   expect object NAME exists|missing|active|inactive
//   expect text NAME TEXT                the interface text the named object shows (its own or its first
//                                        child's: a button's label)
//   screenshot FILE                      draw the next frame and write it as PNG
//
// A wait for an event, an answer or a dialogue's end gives up after 10 s unless `within` says otherwise;
// its time-out counts frames of the run (1/60 s each), so it ends a wait while the game is paused too. An
// `until` sees the events that happen after the step before it ended. Steps that need no frame (keys,
// pointer presses, expectations) run at once, before the next frame. When the game quits (the menu's
// Exit; `until quit` sees it), the run ends after that frame, and fails if steps are left.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace play {

// A headless frame covers this much time, so runs repeat exactly.
constexpr double kFrameTime = 1.0 / 60;

struct Duration {
    enum class Unit { Frames, Seconds };
    Unit unit = Unit::Frames;
    double amount = 0;
    bool operator==(const Duration&) const = default;
};

enum class Press { Down, Up, Tap };

struct Wait {
    Duration duration;
};

struct Until {
    struct Match {
        std::string field, value;
        bool operator==(const Match&) const = default;
    };
    std::string kind;
    std::vector<Match> match;
    Duration within;
};

struct KeyStep {
    Press press;
    engine::KeyCode key;
};

struct ButtonStep {
    Press press;
    std::string button;
};

struct AxisStep {
    std::string axis;
    int direction;  // 1, 0 or -1
};

struct Point {
    enum class Space { World, Screen, Object };
    Space space = Space::World;
    engine::Vec2 at;
    std::string object;
};

struct PointerStep {
    enum class Action { Press, Release, Tap, Drag };
    Action action;
    Point from, to;  // `to` for a drag
    Duration over;
};

struct Answer {
    bool yes;
    Duration within;
};

struct Advance {
    Duration within;
};

struct Expect {
    enum class What { Scene, Save, Cell, Object, Text };
    enum class State { Exists, Missing, Active, Inactive };
    What what;
    std::string name;               // scene, object, or the save field
    std::vector<std::string> path;  // the parts after the save field
    std::string value;              // a save field's expected value, or the expected text
    int x = 0, y = 0;               // a cell
    State state = State::Exists;
};

struct Screenshot {
    std::filesystem::path file;
};

using Action = std::variant<Wait, Until, KeyStep, ButtonStep, AxisStep, PointerStep, Answer, Advance, Expect,
                            Screenshot>;

struct Step {
    int line = 0;
    std::string text;  // the line as written, without its comment
    Action action;
};

struct Script {
    std::string file;  // as messages name it
    std::vector<Step> steps;
};

// What a check needs of the game's data: whether a scene can be loaded by that name.
using SceneExists = std::function<bool(std::string_view)>;

// The script, or every fault of it as "FILE:LINE: message" (one a line). Checked whole before anything
// runs: verbs and their words, numbers, key, button and axis names, trace kinds and their fields, save
// fields, and the scenes named.
struct Parsed {
    std::optional<Script> script;
    std::vector<std::string> errors;
};
Parsed parse(std::string_view text, const std::string& file, const SceneExists& sceneExists);

// A duration in frames of the run (seconds rounded up to whole frames).
long long framesOf(Duration d);

}  // namespace play
