// The input system: key, mouse, finger and sensor events kept in arrival order and fixed into each frame's
// readings (edges, smoothed axes, touches with phases) when the frame begins.
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {

// SDL events and injected ones go into a single queue, and nothing a reader can see changes until
// beginFrame. There the current state becomes the previous one, the queue is applied, the touch
// list is rebuilt and the axes move towards their keys. The Input functions then compare current
// and previous state to find presses and releases, so their answers stay the same for the whole
// frame. With no engine or no input system they report nothing held, and injected events are
// dropped.
RegisterSystem<InputSystem> registerInput;

constexpr float kAxisSpeed = 3;  // how fast a smoothed axis follows its keys, units per second

// Held while at least one of its keys or its mouse button is. Unused slots are None and get
// skipped; the first key is the one buttonKey reports.
struct NamedButton {
    std::string_view name;
    KeyCode keys[3];
    int mouseButton;  // -1: none
};
constexpr NamedButton kButtons[] = {
    {"Submit", {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space}, -1},
    {"Cancel", {KeyCode::Escape, KeyCode::None, KeyCode::None}, -1},
    {"Fire1", {KeyCode::LeftControl, KeyCode::None, KeyCode::None}, 0},
};

// Either key of a side will do. The first of each side is what axisKeys returns, so the order
// within the braces matters.
struct NamedAxis {
    std::string_view name;
    KeyCode plus[2], minus[2];
};
constexpr NamedAxis kHorizontal{
    "Horizontal", {KeyCode::RightArrow, KeyCode::D}, {KeyCode::LeftArrow, KeyCode::A}};
constexpr NamedAxis kVertical{"Vertical", {KeyCode::UpArrow, KeyCode::W}, {KeyCode::DownArrow, KeyCode::S}};
constexpr const NamedAxis* kAxes[] = {&kHorizontal, &kVertical};

// The engine's key names, as scripts and tools write them.
struct KeyName {
    std::string_view name;
    KeyCode key;
};
// Letters, digits and function keys are missing here because keyFromName computes them.
constexpr KeyName kKeyNames[] = {
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Delete", KeyCode::Delete},
    {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"UpArrow", KeyCode::UpArrow},
    {"KeypadEnter", KeyCode::KeypadEnter},
    {"LeftControl", KeyCode::LeftControl},
    {"LeftShift", KeyCode::LeftShift},
    {"LeftAlt", KeyCode::LeftAlt},
    {"RightControl", KeyCode::RightControl},
    {"RightShift", KeyCode::RightShift},
    {"RightAlt", KeyCode::RightAlt},
};

enum class EventKind {
    KeyDown,
    KeyUp,
    ButtonDown,
    ButtonUp,
    Move,
    Scroll,
    TouchDown,
    TouchMove,
    TouchUp,
    Accelerate,
    ReleaseAll
};

// The fields depend on the kind: code is a key, a button index or a finger id, position is also
// the amount of a scroll, and value is used for acceleration alone.
struct InputEvent {
    EventKind kind;
    int code = 0;
    Vec2 position;
    Vec3 value;
};

// previous is the position at the last rollOver, and since is the time the finger came down. A
// lifted finger stays for one frame with ended set, so that its end can be read.
struct Finger {
    Vec2 position, previous;
    double since = 0;
    bool began = false, ended = false;
};

void smooth(float& value, float target, float dt) {
    if (target != 0 && value != 0 && (target > 0) != (value > 0)) value = 0;  // reversing snaps through zero
    // At 0.1 s a frame the step is 0.3: a value of 0.9 going to 1 stops at 1, and one at -0.5
    // heading for 1 is first put to 0 and then reaches 0.3. Released keys bring it back to 0 at
    // the same speed.
    float step = kAxisSpeed * dt;
    value = value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

namespace detail {

struct InputState {
    std::deque<InputEvent> pending;
    // Holds SDL key codes as they arrive and is searched with int(KeyCode), so the values of
    // KeyCode must equal SDL's.
    std::set<int> keys, previousKeys;
    bool buttons[3] = {}, previousButtons[3] = {};
    Vec2 mouse, previousMouse;
    // When the left button last went down, for the duration of the touch it plays.
    double mouseSince = 0;
    Vec2 scroll;
    std::map<int, Finger> fingers;
    std::vector<Touch> touches;
    Vec3 acceleration;
    float horizontal = 0, vertical = 0;
    std::map<long long, int> sdlFingers;              // SDL's finger ids to ours
    std::set<std::string, std::less<>> unknownNames;  // each logged once

    bool key(KeyCode k) const { return keys.count(int(k)) > 0; }
    bool keyBefore(KeyCode k) const { return previousKeys.count(int(k)) > 0; }
    // Gives -1, 0 or 1: opposite keys cancel out, and both keys of one side count once.
    float raw(const NamedAxis& axis) const {
        auto held = [&](const KeyCode(&keys)[2]) { return key(keys[0]) || key(keys[1]); };
        return float(held(axis.plus)) - float(held(axis.minus));
    }
    void push(EventKind kind, int code = 0, Vec2 position = {}, Vec3 value = {}) {
        pending.push_back({kind, code, position, value});
    }
    void unknown(std::string_view what, std::string_view name) {
        // emplace reports true just for the first insertion, which keeps a reading made every
        // frame from filling the log.
        if (unknownNames.emplace(name).second) log::error("Input {0} \"{1}\" is not set up", what, name);
    }

    // What was this frame becomes what was the frame before; fingers lifted last frame are gone.
    void rollOver();
    // Applies the queued events in order. A key, button or finger changes at most once a frame, so that a
    // press and a release queued together are both seen: the first event that would change one again
    // waits, with all after it, for the next frame.
    void applyPending(double now);
    // This frame's touches; the left mouse button plays the first finger when no real one does.
    void collectTouches(double now, float dt);

  private:
    // What has changed so far in this frame; it lives for one applyPending call.
    struct FrameChanges {
        std::set<int> keys, fingers;
        bool buttons[3] = {};
        bool any() const {
            return !keys.empty() || !fingers.empty() ||
                   std::find(std::begin(buttons), std::end(buttons), true) != std::end(buttons);
        }
    };
    // Applies one event; false when it must wait for the next frame.
    bool apply(const InputEvent& e, FrameChanges& changed, double now);
};

// Has to run before the new events are applied, or presses and releases would have no earlier
// state to differ from.
void InputState::rollOver() {
    previousKeys = keys;
    std::copy(std::begin(buttons), std::end(buttons), previousButtons);
    previousMouse = mouse;
    // Scrolling is an amount per frame and starts again from zero, while the mouse position and
    // the acceleration last until the next event.
    scroll = {};
    std::erase_if(fingers, [](const auto& f) { return f.second.ended; });
    for (auto& [id, f] : fingers) {
        f.previous = f.position;
        f.began = false;
    }
}

// A refused event stays at the front and is tried first in the next frame, so the arrival order
// holds. For a key down and up queued together, the down is applied now and the up one frame
// later.
void InputState::applyPending(double now) {
    FrameChanges changed;
    while (!pending.empty() && apply(pending.front(), changed, now)) pending.pop_front();
}

bool InputState::apply(const InputEvent& e, FrameChanges& changed, double now) {
    switch (e.kind) {
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            const bool down = e.kind == EventKind::KeyDown;
            // Tested before the state is compared, so even an event that would change nothing
            // waits once its key has changed in this frame.
            if (changed.keys.count(e.code)) return false;
            // A press of a held key or a release of a free one is used up without marking a
            // change, so it holds nothing back.
            if (down != (keys.count(e.code) > 0)) {
                if (down)
                    keys.insert(e.code);
                else
                    keys.erase(e.code);
                changed.keys.insert(e.code);
            }
            return true;
        }
        case EventKind::ButtonDown:
        case EventKind::ButtonUp: {
            const bool down = e.kind == EventKind::ButtonDown;
            // Must count as applied: a refused event with such a code would block the queue for
            // good.
            if (e.code < 0 || e.code > 2) return true;
            if (changed.buttons[e.code]) return false;
            if (down != buttons[e.code]) {
                buttons[e.code] = down;
                changed.buttons[e.code] = true;
                if (down && e.code == 0) mouseSince = now;
            }
            return true;
        }
        case EventKind::Move:
            mouse = e.position;
            return true;
        case EventKind::Scroll:
            // Several wheel events in one frame add up.
            scroll += e.position;
            return true;
        case EventKind::TouchDown: {
            if (changed.fingers.count(e.code)) return false;
            // A finger already down is just moved; its start time and phase stay as they were.
            if (auto it = fingers.find(e.code); it != fingers.end()) {
                it->second.position = e.position;
            } else {
                // Both positions start equal, and began lasts until the next rollOver.
                fingers[e.code] = {e.position, e.position, now, true, false};
                changed.fingers.insert(e.code);
            }
            return true;
        }
        // Moves never wait: several in one frame leave the last position. Those for an unknown or
        // already lifted finger are ignored.
        case EventKind::TouchMove:
            if (auto it = fingers.find(e.code); it != fingers.end() && !it->second.ended)
                it->second.position = e.position;
            return true;
        case EventKind::TouchUp:
            if (changed.fingers.count(e.code)) return false;
            if (auto it = fingers.find(e.code); it != fingers.end()) {
                it->second.ended = true;
                changed.fingers.insert(e.code);
            }
            return true;
        case EventKind::Accelerate:
            acceleration = e.value;
            return true;
        case EventKind::ReleaseAll:
            // Waits for a frame in which nothing has changed yet, so a press queued just before it
            // is still seen for one frame.
            if (changed.any()) return false;
            // Copied before clearing, so what was held counts as changed and a new press of it
            // waits for the next frame. exchange does the same for the buttons, marking just those
            // that were down.
            changed.keys = keys;
            keys.clear();
            for (int b = 0; b < 3; ++b) changed.buttons[b] = std::exchange(buttons[b], false);
            for (auto& [id, f] : fingers) {
                f.ended = true;
                changed.fingers.insert(id);
            }
            return true;
    }
    return true;
}

void InputState::collectTouches(double now, float dt) {
    touches.clear();
    auto phaseOf = [](bool began, bool ended, Vec2 delta) {
        if (began) return TouchPhase::Began;
        if (ended) return TouchPhase::Ended;
        return delta == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    };
    // The previous state counts too, so the frame after a release still gives a touch, with phase
    // Ended. This touch comes first in the list.
    if (!fingers.count(0) && (buttons[0] || previousButtons[0])) {
        Touch t;
        t.fingerId = 0;
        t.position = mouse;
        const bool began = !previousButtons[0];
        t.deltaPosition = began ? Vec2{} : mouse - previousMouse;
        t.phase = phaseOf(began, !buttons[0], t.deltaPosition);
        t.deltaTime = began ? 0 : dt;
        t.duration = static_cast<float>(now - mouseSince);
        touches.push_back(t);
    }
    // A map keeps the fingers sorted by id, so an index into touches can shift when a finger with
    // a lower id comes or goes; fingerId is what stays the same.
    for (auto& [id, f] : fingers) {
        Touch t;
        t.fingerId = id;
        t.position = f.position;
        t.deltaPosition = f.began ? Vec2{} : f.position - f.previous;
        t.phase = phaseOf(f.began, f.ended, t.deltaPosition);
        t.deltaTime = f.began ? 0 : dt;
        t.duration = static_cast<float>(now - f.since);
        touches.push_back(t);
    }
}

}  // namespace detail

// InputState is complete only in this file, and the unique_ptr needs the full type to create and
// destroy it, so both functions are defined here.
InputSystem::InputSystem() : state_(std::make_unique<detail::InputState>()) {}
InputSystem::~InputSystem() = default;

// Null without an engine or an input system; callers have to test for it.
detail::InputState* InputSystem::current() {
    if (!Engine::exists()) return nullptr;
    auto* system = Engine::current().system<InputSystem>();
    return system ? system->state_.get() : nullptr;
}

// The touches and raw axis values are read from the state that applyPending leaves, so both steps
// come after it.
void InputSystem::beginFrame() {
    detail::InputState& s = *state_;
    const double now = engine().time().realtime;
    const float dt = engine().time().realDelta;
    s.rollOver();
    s.applyPending(now);
    s.collectTouches(now, dt);
    smooth(s.horizontal, s.raw(kHorizontal), dt);
    smooth(s.vertical, s.raw(kVertical), dt);
}

// Besides the quit flag and the table of finger ids, this only queues; readings change at the next
// beginFrame.
void InputSystem::handleEvent(const SDL_Event& e) {
    detail::InputState& s = *state_;
    auto windowSize = [](Uint32 windowId) {
        int w = 0, h = 0;
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
        return Vec2(float(w), float(h));
    };
    // SDL counts rows from the top; the game from the bottom.
    auto screenPoint = [&](Uint32 windowId, int x, int y) {
        // In a window 600 high, row 100 becomes 500. When the window is not found the height is 0
        // and y is passed on unflipped.
        float h = windowSize(windowId).y;
        return Vec2(float(x), h > 0 ? h - float(y) : float(y));
    };
    // SDL numbers the middle button before the right one; here right is 1 and middle 2. Others
    // give -1 and are dropped.
    auto buttonIndex = [](Uint8 b) {
        return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
    };
    switch (e.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_KEYDOWN:
            // A repeat arriving in the same frame as the press would be made to wait, and hold
            // back everything queued behind it.
            if (!e.key.repeat) s.push(EventKind::KeyDown, int(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            s.push(EventKind::KeyUp, int(e.key.keysym.sym));
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this id. The fingers have events of
            // their own, so these would count twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                s.push(EventKind::Move, 0, screenPoint(e.motion.windowID, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || buttonIndex(e.button.button) < 0) break;
            // Queued ahead of the button, so the mouse is at the place of the click when the press
            // is applied, even if no motion was reported.
            s.push(EventKind::Move, 0, screenPoint(e.button.windowID, e.button.x, e.button.y));
            s.push(e.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp,
                   buttonIndex(e.button.button));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            s.push(EventKind::Scroll, 0, Vec2(float(e.wheel.x), float(e.wheel.y)) * sign);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse case, a touch SDL made from the mouse; collectTouches already derives
            // one from the left button.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            Vec2 size = windowSize(e.tfinger.windowID);
            // Finger positions are fractions of the window counted from the top: (0.25, 0.25) in
            // an 800 by 600 window becomes (200, 450).
            Vec2 at{e.tfinger.x * size.x, (1 - e.tfinger.y) * size.y};
            auto known = s.sdlFingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // Takes the lowest free number: with fingers 0 and 1 down, lifting 0 gives 0 to
                // the next finger.
                int id = 0;
                while (std::any_of(s.sdlFingers.begin(), s.sdlFingers.end(),
                                   [&](auto& p) { return p.second == id; }))
                    ++id;
                s.sdlFingers[e.tfinger.fingerId] = id;
                s.push(EventKind::TouchDown, id, at);
            } else if (known != s.sdlFingers.end()) {
                s.push(e.type == SDL_FINGERUP ? EventKind::TouchUp : EventKind::TouchMove, known->second, at);
                // The number is free at once, though its TouchUp may still be queued. A new
                // TouchDown with it waits in apply until the frame after that, so the two touches
                // stay apart.
                if (e.type == SDL_FINGERUP) s.sdlFingers.erase(known);
            }
            break;
        }
        default:
            break;
    }
}

// ---- Readings ---------------------------------------------------------------------------------------------

namespace {

// Whether the named button is held now and whether it was last frame; nullopt (logged once) when unknown.
std::optional<std::pair<bool, bool>> buttonState(detail::InputState* s, std::string_view name) {
    if (!s) return std::pair{false, false};
    for (const NamedButton& b : kButtons) {
        if (b.name != name) continue;
        // Judges the button as a whole, for this frame and the last alike. Pressing Space while
        // Return is held is therefore no new press of "Submit", and the release comes when the
        // last key is let go.
        auto held = [&](const std::set<int>& keys, const bool* buttons) {
            for (KeyCode k : b.keys)
                if (k != KeyCode::None && keys.count(int(k))) return true;
            return b.mouseButton >= 0 && buttons[b.mouseButton];
        };
        return std::pair{held(s->keys, s->buttons), held(s->previousKeys, s->previousButtons)};
    }
    s->unknown("button", name);
    return std::nullopt;
}

}  // namespace

bool Input::getKey(KeyCode key) {
    auto* s = InputSystem::current();
    return s && s->key(key);
}

bool Input::getKeyDown(KeyCode key) {
    auto* s = InputSystem::current();
    return s && s->key(key) && !s->keyBefore(key);
}

bool Input::getKeyUp(KeyCode key) {
    auto* s = InputSystem::current();
    return s && !s->key(key) && s->keyBefore(key);
}

bool Input::anyKey() {
    auto* s = InputSystem::current();
    return s && (!s->keys.empty() || s->buttons[0] || s->buttons[1] || s->buttons[2]);
}

// Unlike a named button, a new key counts here even while others are held.
bool Input::anyKeyDown() {
    auto* s = InputSystem::current();
    if (!s) return false;
    for (int k : s->keys)
        if (!s->previousKeys.count(k)) return true;
    for (int b = 0; b < 3; ++b)
        if (s->buttons[b] && !s->previousButtons[b]) return true;
    return false;
}

// The smoothed value, which takes a third of a second from 0 to 1; getAxisRaw follows the keys at
// once.
float Input::getAxis(std::string_view axis) {
    auto* s = InputSystem::current();
    if (!s) return 0;
    if (axis == "Horizontal") return s->horizontal;
    if (axis == "Vertical") return s->vertical;
    s->unknown("axis", axis);
    return 0;
}

float Input::getAxisRaw(std::string_view axis) {
    auto* s = InputSystem::current();
    if (!s) return 0;
    if (axis == "Horizontal") return s->raw(kHorizontal);
    if (axis == "Vertical") return s->raw(kVertical);
    s->unknown("axis", axis);
    return 0;
}

bool Input::getButton(std::string_view button) {
    auto state = buttonState(InputSystem::current(), button);
    return state && state->first;
}

bool Input::getButtonDown(std::string_view button) {
    auto state = buttonState(InputSystem::current(), button);
    return state && state->first && !state->second;
}

bool Input::getButtonUp(std::string_view button) {
    auto state = buttonState(InputSystem::current(), button);
    return state && !state->first && state->second;
}

bool Input::getMouseButton(int button) {
    auto* s = InputSystem::current();
    // The range is tested before the array is read, so an unknown button is simply not held.
    return s && button >= 0 && button < 3 && s->buttons[button];
}

bool Input::getMouseButtonDown(int button) {
    auto* s = InputSystem::current();
    return s && button >= 0 && button < 3 && s->buttons[button] && !s->previousButtons[button];
}

bool Input::getMouseButtonUp(int button) {
    auto* s = InputSystem::current();
    return s && button >= 0 && button < 3 && !s->buttons[button] && s->previousButtons[button];
}

Vec2 Input::mousePosition() {
    auto* s = InputSystem::current();
    return s ? s->mouse : Vec2{};
}

Vec2 Input::mouseScrollDelta() {
    auto* s = InputSystem::current();
    return s ? s->scroll : Vec2{};
}

int Input::touchCount() {
    auto* s = InputSystem::current();
    return s ? static_cast<int>(s->touches.size()) : 0;
}

Touch Input::getTouch(int index) {
    auto* s = InputSystem::current();
    // Valid indexes run from 0 to touchCount() - 1. Anything else is logged at each call and gives
    // a default Touch.
    if (!s || index < 0 || index >= static_cast<int>(s->touches.size())) {
        log::error("Input.getTouch: there is no touch {0} (touches this frame: {1})", index, touchCount());
        return {};
    }
    return s->touches[index];
}

Vec3 Input::acceleration() {
    auto* s = InputSystem::current();
    return s ? s->acceleration : Vec3{};
}

std::optional<KeyCode> Input::keyFromName(std::string_view name) {
    // Letter codes are the lower-case characters, so "A" gives 'a'; a lower-case name is not
    // accepted.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return KeyCode(name[0] - 'A' + 'a');
    if (name.size() == 6 && name.starts_with("Alpha") && name[5] >= '0' && name[5] <= '9')
        return KeyCode(name[5]);
    // "F5" gives F1 + 4, which relies on the twelve codes being consecutive. The number must fill
    // the rest of the name, so "F1x" fails, as do "F13" and "F05"; "F" alone was taken as a letter
    // above.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 12 && name[1] != '0')
            return KeyCode(int(KeyCode::F1) + n - 1);
    }
    for (const KeyName& k : kKeyNames)
        if (k.name == name) return k.key;
    return std::nullopt;
}

// Gives the first key only: "Fire1" yields LeftControl and not its mouse button.
std::optional<KeyCode> Input::buttonKey(std::string_view button) {
    for (const NamedButton& b : kButtons)
        if (b.name == button) return b.keys[0];
    return std::nullopt;
}

// The positive key comes first: "Horizontal" gives RightArrow, then LeftArrow.
std::optional<std::pair<KeyCode, KeyCode>> Input::axisKeys(std::string_view axis) {
    for (const NamedAxis* a : kAxes)
        if (a->name == axis) return std::pair{a->plus[0], a->minus[0]};
    return std::nullopt;
}

// ---- Injection --------------------------------------------------------------------------------------------

namespace {
// Uses the same queue as real events, so an injected one is also seen from the next beginFrame on
// and obeys the one change a frame.
void inject(detail::InputState* s, EventKind kind, int code = 0, Vec2 position = {}, Vec3 value = {}) {
    if (s) s->push(kind, code, position, value);
}
}  // namespace

void InputInjector::keyDown(KeyCode key) {
    inject(InputSystem::current(), EventKind::KeyDown, int(key));
}
void InputInjector::keyUp(KeyCode key) {
    inject(InputSystem::current(), EventKind::KeyUp, int(key));
}

// Takes two frames to play out: getKeyDown is true in the first and getKeyUp in the second.
void InputInjector::tapKey(KeyCode key) {
    keyDown(key);
    keyUp(key);
}

void InputInjector::mouseMove(Vec2 screenPosition) {
    inject(InputSystem::current(), EventKind::Move, 0, screenPosition);
}
// Carries no position; the press happens where the mouse was last put, so call mouseMove first.
void InputInjector::mouseDown(int button) {
    inject(InputSystem::current(), EventKind::ButtonDown, button);
}
void InputInjector::mouseUp(int button) {
    inject(InputSystem::current(), EventKind::ButtonUp, button);
}
void InputInjector::scroll(Vec2 delta) {
    inject(InputSystem::current(), EventKind::Scroll, 0, delta);
}

// The id is used as given and shares its numbers with real fingers, so one that is already down is
// moved instead.
void InputInjector::touchDown(int fingerId, Vec2 screenPosition) {
    inject(InputSystem::current(), EventKind::TouchDown, fingerId, screenPosition);
}
void InputInjector::touchMove(int fingerId, Vec2 screenPosition) {
    inject(InputSystem::current(), EventKind::TouchMove, fingerId, screenPosition);
}
// The finger ends at its last position; an id that is not down is ignored.
void InputInjector::touchUp(int fingerId) {
    inject(InputSystem::current(), EventKind::TouchUp, fingerId);
}

void InputInjector::setAcceleration(Vec3 value) {
    inject(InputSystem::current(), EventKind::Accelerate, 0, {}, value);
}
void InputInjector::releaseAll() {
    inject(InputSystem::current(), EventKind::ReleaseAll);
}

}  // namespace engine
