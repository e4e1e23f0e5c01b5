// Input: edges fixed per frame (physics steps included), axes raw and smoothed, named buttons, the mouse,
// touches with their phases and a long press, the accelerometer, and events from the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// Injected events wait until the next harness frame, which turns them into the state that the
// static Input calls read. The tests therefore inject, step a frame and then read, and a reading
// taken before the frame still shows the old state. A plain frame lasts 0.02 s, from which the
// expected axis values and press durations are worked out. Keys stay held across frames until they
// are released, so tests that loop over cases let go and step a frame before the next one. Window
// events take another way in, through handleEvent, but end in the same readings.
struct InputTest : ::testing::Test {
    test::Harness h;
    InputSystem& system() { return *h.engine().system<InputSystem>(); }
};

// What a physics step saw of a key.
struct StepReader : Component {
    int downs = 0, steps = 0;
    void fixedUpdate() override {
        ++steps;
        // Adds 1 for a step that sees the press and 0 otherwise, so comparing it with steps shows
        // whether every step in a frame saw the edge.
        downs += Input::getKeyDown(KeyCode::Space);
    }
};

}  // namespace

TEST_F(InputTest, KeyEdgesHoldForExactlyOneFrame) {
    struct Reading {
        bool down, held, up;
    };
    auto read = [] {
        return Reading{Input::getKeyDown(KeyCode::A), Input::getKey(KeyCode::A), Input::getKeyUp(KeyCode::A)};
    };
    // Checks the three readings together, since an edge is defined by how they combine: down comes
    // with held, up comes without it.
    auto expect = [&](Reading r, const char* when) {
        Reading got = read();
        EXPECT_EQ(got.down, r.down) << when;
        EXPECT_EQ(got.held, r.held) << when;
        EXPECT_EQ(got.up, r.up) << when;
    };
    InputInjector::keyDown(KeyCode::A);
    expect({false, false, false}, "before the frame");
    h.frame();
    expect({true, true, false}, "pressed");
    EXPECT_TRUE(Input::anyKeyDown());
    h.frame();
    expect({false, true, false}, "held");
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    InputInjector::keyUp(KeyCode::A);
    h.frame();
    expect({false, false, true}, "released");
    h.frame();
    expect({false, false, false}, "after");
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, ATapBetweenTwoFramesIsNotLost) {
    // Press and release both arrive before the frame. Applied together they would cancel out and
    // nobody would see the key, so the release is put off to the following frame and each edge
    // gets a frame of its own.
    InputInjector::tapKey(KeyCode::Return);
    InputInjector::keyDown(KeyCode::B);  // arrives after the tap, so it waits with the release
    h.frame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::getKeyUp(KeyCode::Return));
    EXPECT_FALSE(Input::getKey(KeyCode::B));
    h.frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Return));
    EXPECT_TRUE(Input::getKeyDown(KeyCode::B));
    // The mouse buttons follow the same rule as the keys.
    InputInjector::mouseDown(0);
    InputInjector::mouseUp(0);
    h.frame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    h.frame();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
}

TEST_F(InputTest, PhysicsStepsReadTheFramesEdges) {
    auto* reader = h.engine().createObject("reader")->addComponent<StepReader>();
    // No step reaches the reader in this frame: the total of 2 checked below comes entirely from
    // the next one.
    h.frame();
    InputInjector::keyDown(KeyCode::Space);
    h.frame(0.04);  // two steps in this frame: both see the press
    EXPECT_EQ(reader->steps, 2);
    EXPECT_EQ(reader->downs, 2);
    // The key is still held and further steps may run, but the edge belonged to the previous
    // frame, so the count stays at 2.
    h.frame(0.04);
    EXPECT_EQ(reader->downs, 2);
}

TEST_F(InputTest, RawAxesFollowTheirKeys) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    // Opposite keys add up to nothing: LeftArrow gives -1 and D gives +1, so the axis reads 0.
    // Arrows and letters feed the same axis and can be mixed.
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::LeftArrow, KeyCode::D}, 0, 0},
        {{KeyCode::UpArrow}, 0, 1},
        {{KeyCode::W, KeyCode::RightArrow}, 1, 1},
        {{KeyCode::S}, 0, -1},
        {{KeyCode::DownArrow, KeyCode::A}, -1, -1},
        {{KeyCode::UpArrow, KeyCode::S}, 0, 0},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held) InputInjector::keyDown(k);
        h.frame();
        EXPECT_EQ(Input::getAxisRaw("Horizontal"), c.horizontal) << c.held.size();
        EXPECT_EQ(Input::getAxisRaw("Vertical"), c.vertical) << c.held.size();
        // The release needs a frame to take effect; without it this row's keys would still be held
        // in the next.
        InputInjector::releaseAll();
        h.frame();
    }
}

TEST_F(InputTest, SmoothedAxesRampAtThreeUnitsASecondAndSnapWhenReversing) {
    InputInjector::keyDown(KeyCode::RightArrow);
    h.frame();
    // One frame at 3 units a second: 3 x 0.02 = 0.06.
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.06f, 1e-5);
    h.frames(9);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.6f, 1e-4);
    h.frames(10);
    // Twenty frames would come to 1.2, so the value is held at exactly 1.
    EXPECT_EQ(Input::getAxis("Horizontal"), 1);  // and no further
    InputInjector::keyUp(KeyCode::RightArrow);
    h.frames(10);
    // Falls back at the same rate: 1 - 10 x 0.06 = 0.4. The raw axis has no such tail and is
    // already 0.
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.4f, 1e-4);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0);
    InputInjector::keyDown(KeyCode::A);  // reversing: through zero at once
    h.frame();
    // Without the snap the axis would only have come down from 0.4 to 0.34. It restarts from 0
    // instead and moves one step the other way.
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.06f, 1e-5);
    InputInjector::keyUp(KeyCode::A);
    h.frames(5);
    // One frame is enough to bring -0.06 back to 0; the other four check that it stops there and
    // does not swing past.
    EXPECT_EQ(Input::getAxis("Horizontal"), 0);
    EXPECT_EQ(Input::getAxis("Vertical"), 0);
}

TEST_F(InputTest, NamedButtonsTakeTheirKeys) {
    struct Case {
        const char* button;
        KeyCode key;  // None: the left mouse button
    };
    const Case cases[] = {{"Submit", KeyCode::Return},     {"Submit", KeyCode::KeypadEnter},
                          {"Submit", KeyCode::Space},      {"Cancel", KeyCode::Escape},
                          {"Fire1", KeyCode::LeftControl}, {"Fire1", KeyCode::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Lets the same steps serve keys and the mouse; KeyCode::None marks the row that uses the
        // left button.
        auto press = [&](bool down) {
            if (c.key == KeyCode::None)
                down ? InputInjector::mouseDown(0) : InputInjector::mouseUp(0);
            else
                down ? InputInjector::keyDown(c.key) : InputInjector::keyUp(c.key);
        };
        press(true);
        h.frame();
        EXPECT_TRUE(Input::getButtonDown(c.button));
        EXPECT_TRUE(Input::getButton(c.button));
        // Asks for a button other than the one pressed, so that a press cannot pass by turning
        // every button on.
        EXPECT_FALSE(Input::getButton(std::string_view(c.button) == "Cancel" ? "Submit" : "Cancel"));
        h.frame();
        EXPECT_FALSE(Input::getButtonDown(c.button));
        EXPECT_TRUE(Input::getButton(c.button));
        press(false);
        h.frame();
        EXPECT_TRUE(Input::getButtonUp(c.button));
        EXPECT_FALSE(Input::getButton(c.button));
    }
    // Names that are not set up read as false or 0. "Jump" is asked for through two different
    // calls that share a single report, and the axis adds the second error.
    EXPECT_FALSE(Input::getButton("Jump"));
    EXPECT_FALSE(Input::getButtonDown("Jump"));
    EXPECT_EQ(Input::getAxis("Mouse Z"), 0);
    EXPECT_EQ(h.log().count(LogLevel::Error), 2);  // each unknown name once
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "Input button \"Jump\" is not set up"));
}

TEST_F(InputTest, MouseButtonsPositionAndScroll) {
    InputInjector::mouseMove({320, 40});
    InputInjector::mouseDown(1);
    // Scrolling within a frame adds up, 1 + 2 = 3, and starts again from zero in the next.
    InputInjector::scroll({0, 1});
    InputInjector::scroll({0, 2});
    h.frame();
    EXPECT_EQ(Input::mousePosition(), (Vec2{320, 40}));
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 3}));
    EXPECT_EQ(Input::touchCount(), 0);  // only the left button plays a finger
    h.frame();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 0}));
    EXPECT_TRUE(Input::getMouseButton(1));
    // A button number that was not pressed reads as up and needs no special handling by the
    // caller.
    EXPECT_FALSE(Input::getMouseButton(7));
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    InputInjector::touchDown(2, {10, 10});
    h.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The argument is a position in the list of current touches, not a finger id: finger 2 is
    // found at 0.
    Touch t = Input::getTouch(0);
    EXPECT_EQ(t.fingerId, 2);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    h.frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    InputInjector::touchMove(2, {15, 8});
    h.frame();
    t = Input::getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // Measured from the previous frame's position: 15 - 10 = 5 and 8 - 10 = -2.
    EXPECT_EQ(t.deltaPosition, (Vec2{5, -2}));
    EXPECT_EQ(t.position, (Vec2{15, 8}));
    InputInjector::touchUp(2);
    h.frame();
    // A lifted finger stays in the list for one more frame so that its end can be read, and is
    // gone in the next.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    h.frame();
    EXPECT_EQ(Input::touchCount(), 0);
    LogCapture log;
    // An index past the end gives a Touch with finger id 0 and logs an error, so the id alone does
    // not tell whether there was a touch.
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "there is no touch 0"));
}

TEST_F(InputTest, ALongPressOfThePrimaryPointerIsStationaryAndTimed) {
    struct Case {
        const char* name;
        std::function<void()> press, release;
    };
    // The left mouse button must be indistinguishable from a real finger 0, so both rows go
    // through the same checks.
    const Case cases[] = {
        {"mouse",
         [] {
             InputInjector::mouseMove({50, 60});
             InputInjector::mouseDown(0);
         },
         [] { InputInjector::mouseUp(0); }},
        {"finger",
         [] {
             InputInjector::touchDown(0, {50, 60});
         },
         [] { InputInjector::touchUp(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.press();
        h.frame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
        EXPECT_EQ(Input::getTouch(0).duration, 0);
        // The duration is 0 in the frame of the press and grows by 0.02 s with each one after it,
        // so frame 75 reads 1.5 s. The assertions inside stop at the first wrong frame and do not
        // report the same failure up to 75 times.
        for (int i = 1; i <= 75; ++i) {
            h.frame();
            ASSERT_EQ(Input::touchCount(), 1);
            Touch t = Input::getTouch(0);
            ASSERT_EQ(t.fingerId, 0);
            ASSERT_EQ(t.phase, TouchPhase::Stationary) << i;
            ASSERT_NEAR(t.duration, 0.02f * i, 1e-4);
            ASSERT_EQ(t.position, (Vec2{50, 60}));
        }
        EXPECT_NEAR(Input::getTouch(0).duration, 1.5f, 1e-4);
        c.release();
        h.frame();
        EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
        // The ended touch has to leave the list before the next case, which expects exactly one
        // touch after its own press.
        h.frame();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(InputTest, TheAccelerometerReadsZeroUnlessFed) {
    h.frame();
    EXPECT_EQ(Input::acceleration(), (Vec3{0, 0, 0}));
    InputInjector::setAcceleration({0.1f, -1, 0});
    EXPECT_EQ(Input::acceleration(), (Vec3{0, 0, 0}));  // from the next frame on
    h.frame();
    EXPECT_EQ(Input::acceleration(), (Vec3{0.1f, -1, 0}));
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    InputInjector::keyDown(KeyCode::W);
    InputInjector::mouseDown(0);
    InputInjector::touchDown(3, {1, 1});
    h.frame();
    InputInjector::releaseAll();
    h.frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    // Two touches from one finger: the left mouse button counts as the other. Both pass through
    // Ended, as in an ordinary release.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Ended);
    h.frame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, WindowEventsFeedTheSameReadings) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LEFT;
    system().handleEvent(e);
    e.key.repeat = 1;  // held-key repeats are no new presses
    system().handleEvent(e);
    SDL_Event click{};
    // SDL numbers the right button 3, while the engine's readings call it 1, so this also checks
    // the translation.
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.x = 30;
    click.button.y = 40;
    system().handleEvent(click);
    h.frame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::LeftArrow));
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), -1);
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), (Vec2{30, 40}));  // no window here to turn the rows around
    // The event is used again with its key unchanged. The repeat mark set above has to be cleared,
    // as a real release does not carry it.
    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    system().handleEvent(e);
    h.frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::LeftArrow));

    EXPECT_FALSE(system().quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    system().handleEvent(quit);
    // The request to quit shows at once, without the frame that keys and buttons wait for.
    EXPECT_TRUE(system().quitRequested());
}
