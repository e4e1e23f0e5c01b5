// Input as game code reads it: keys, the "Horizontal" and "Vertical" axes, named buttons, the mouse, touches
// and the accelerometer. Edges (pressed or released this frame) are fixed when the frame begins and hold for
// the whole frame, physics steps included. Screen positions are in pixels with the origin at the bottom left.
//
// Every reading goes to the running engine's input system, which polls the window's events or, in tests,
// takes what is injected through the same class.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/math.h"
#include "engine/runtime/engine_system.h"

union SDL_Event;

namespace engine {

namespace detail {
struct InputState;
}

// Key codes: letters and digits are their lower-case characters; the others follow SDL's key codes.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = '0',
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    // Non-character keys (SDL's scancode | 1 << 30).
    F1 = (58 | (1 << 30)),
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightArrow = (79 | (1 << 30)),
    LeftArrow = (80 | (1 << 30)),
    DownArrow = (81 | (1 << 30)),
    UpArrow = (82 | (1 << 30)),
    KeypadEnter = (88 | (1 << 30)),
    LeftControl = (224 | (1 << 30)),
    LeftShift = (225 | (1 << 30)),
    LeftAlt = (226 | (1 << 30)),
    RightControl = (228 | (1 << 30)),
    RightShift = (229 | (1 << 30)),
    RightAlt = (230 | (1 << 30)),
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    float duration = 0;  // real seconds since the touch began (how long a press has been held)
};

class Input {
  public:
    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // "Horizontal" (left/right arrows, A/D) and "Vertical" (up/down arrows, W/S): raw is -1, 0 or 1; the
    // smoothed axis moves towards the raw value by 3 units a second and snaps to 0 when reversing.
    static float getAxis(std::string_view axis);
    static float getAxisRaw(std::string_view axis);

    // "Submit" (Return, keypad Enter, Space), "Cancel" (Escape), "Fire1" (left mouse, left Ctrl).
    static bool getButton(std::string_view button);
    static bool getButtonDown(std::string_view button);
    static bool getButtonUp(std::string_view button);

    // 0 left, 1 right, 2 middle.
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();

    // Touches of this frame; a held left mouse button counts as the primary touch (finger 0).
    static int touchCount();
    static Touch getTouch(int index);

    // Zero where the device has no accelerometer.
    static Vec3 acceleration();

    // The engine's key names, as scripts and tools write them: the KeyCode names ("A", "Alpha1", "Return",
    // "LeftArrow", "F5" ...); nullopt for another name.
    static std::optional<KeyCode> keyFromName(std::string_view name);
    // The key that presses a named button first ("Submit": Return, "Cancel": Escape, "Fire1": left Ctrl),
    // and an axis' positive and negative arrow keys; nullopt for a name that is neither.
    static std::optional<KeyCode> buttonKey(std::string_view button);
    static std::optional<std::pair<KeyCode, KeyCode>> axisKeys(std::string_view axis);
};

// What tests (and the window's event pump) feed in. Changes take effect at the next frame's start.
class InputInjector {
  public:
    static void keyDown(KeyCode key);
    static void keyUp(KeyCode key);
    static void tapKey(KeyCode key);  // down at the next frame, up at the one after
    static void mouseMove(Vec2 screenPosition);
    static void mouseDown(int button);
    static void mouseUp(int button);
    static void scroll(Vec2 delta);
    static void touchDown(int fingerId, Vec2 screenPosition);
    static void touchMove(int fingerId, Vec2 screenPosition);
    static void touchUp(int fingerId);
    static void setAcceleration(Vec3 value);
    static void releaseAll();
};

// The engine system behind Input: it fixes each frame's readings when the frame begins, from what the window
// fed in through handleEvent and what tests injected, in arrival order. A key, button or finger that changes
// twice before a frame keeps its second change for the next frame, so a press is never lost.
class InputSystem : public EngineSystem {
  public:
    InputSystem();
    ~InputSystem() override;

    int order() const override { return -1000; }  // before every other system
    void beginFrame() override;

    // The app's event pump hands every SDL event here (keys, mouse, fingers, quit).
    void handleEvent(const SDL_Event& event);
    // The window or the platform asked the game to close.
    bool quitRequested() const { return quitRequested_; }

  private:
    friend class Input;
    friend class InputInjector;
    static detail::InputState* current();  // the running engine's input state, or nullptr

    std::unique_ptr<detail::InputState> state_;
    bool quitRequested_ = false;
};

}  // namespace engine
