// Buttons (by pointer, by "Submit" when selected, from code; bound calls from a scene file) and sliders.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/input/input.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_fixture.h"
#include "support/folders.h"

using namespace engine;
using namespace engine::test;

namespace {

// Presses buttons, event triggers and sliders on a test canvas and compares what they called with
// the expected list. Probe components and listeners append a string to the fixture's journal, so
// one comparison checks which calls ran, with what argument and in what order. The journal keeps
// growing until a test clears it, which is why steps are separated by a clear. Input arrives by
// simulated pointer steps, by direct calls on the event system or by injected devices and frames,
// and the bindings come from code or from a JSON scene.
class ControlsTest : public UiFixture {
  protected:
    void SetUp() override {
        GameObject* root = canvas("Canvas");
        target = h.engine().createObject("Target");
        probe(target);
        // The rectangle is x, y, width and height, so the button covers 100 to 300 across and 100
        // to 180 up: {150, 130} is on it and {600, 500} is well off it.
        buttonObject = &image("OK", root, {100, 100, 200, 80})->gameObject();
        button = buttonObject->addComponent<Button>();
        // The fields are the target, the component type, the method, whether an argument is
        // passed, and the argument. Bound calls run in the order they are added, ahead of the
        // listener, and the expected list relies on that.
        button->onClick.calls.push_back({target, "UiProbe", "Hit", false, {}});
        PersistentCall withArgument{target, "UiProbe", "HitWith", true, {}};
        withArgument.argument.intValue = 3;
        button->onClick.calls.push_back(withArgument);
        button->onClick.addListener([this] { journal().push_back("listener"); });
    }
    const std::vector<std::string> clicked{"Target:Hit", "Target:HitWith 3", "listener"};

    GameObject* target = nullptr;
    GameObject* buttonObject = nullptr;
    Button* button = nullptr;
};

}  // namespace

TEST_F(ControlsTest, APointerClickPressesTheButton) {
    clickAt({150, 130});
    EXPECT_EQ(journal(), clicked);
    journal().clear();
    // pressed on the button, released elsewhere: no click
    pointer({150, 130}, true);
    // The button is still held here, so the pointer has left by the time of the release.
    pointer({600, 500}, true);
    pointer({600, 500}, false);
    EXPECT_TRUE(journal().empty());
}

TEST_F(ControlsTest, SubmitPressesTheSelectedButton) {
    events->submit();
    EXPECT_TRUE(journal().empty()) << "nothing selected yet";
    clickAt({150, 130});  // a press selects it
    EXPECT_EQ(events->currentSelectedGameObject(), buttonObject);
    journal().clear();
    events->submit();
    EXPECT_EQ(journal(), clicked);
    journal().clear();
    clickAt({600, 500});  // a press on nothing deselects
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    events->submit();
    EXPECT_TRUE(journal().empty());
    // Selecting from code is enough for Submit; no pointer step has to come first.
    events->setSelectedGameObject(buttonObject);
    events->submit();
    EXPECT_EQ(journal(), clicked);
}

// The same through the frame: the event system reads the mouse and "Submit" from the input system.
TEST_F(ControlsTest, TheFrameReadsTheMouseAndSubmit) {
    InputInjector::mouseMove({150, 130});
    // The event system picks input up while a frame runs, so each injected step needs a frame
    // before its effect can be checked.
    h.frame();
    InputInjector::mouseDown(0);
    h.frame();
    EXPECT_EQ(events->currentSelectedGameObject(), buttonObject);
    EXPECT_TRUE(events->isPointerOverGameObject());
    InputInjector::mouseUp(0);
    h.frame();
    EXPECT_EQ(journal(), clicked);
    journal().clear();
    // Moving away without pressing leaves the selection alone, so Submit still reaches the button
    // although the pointer is over nothing.
    InputInjector::mouseMove({600, 500});
    InputInjector::tapKey(KeyCode::Return);
    // The extra frames would show a second click if one tap of the key were counted again.
    h.frames(3);
    EXPECT_EQ(journal(), clicked) << "Submit presses the selected button once";
    EXPECT_FALSE(events->isPointerOverGameObject());
    // The injector is driven through static functions, so keys and buttons are let go here to keep
    // them from reaching a later test.
    InputInjector::releaseAll();
}

TEST_F(ControlsTest, AnEventTriggerCallsOnPressAndOnTheRelease) {
    GameObject* held = &image("Hold", canvas("Pad"), {400, 100, 100, 100})->gameObject();
    auto* trigger = held->addComponent<EventTrigger>();
    trigger->pointerDown.calls.push_back({target, "UiProbe", "Hit", false, {}});
    CallArg two;
    two.intValue = 2;
    PersistentCall up{target, "UiProbe", "HitWith", true, two};
    trigger->pointerUp.calls.push_back(up);
    pointer({450, 150}, false);
    pointer({450, 150}, true);
    EXPECT_EQ(journal(), std::vector<std::string>{"Target:Hit"});
    pointer({700, 500}, true);
    pointer({700, 500}, false);  // let go elsewhere: the press still ends
    EXPECT_EQ(journal(), (std::vector<std::string>{"Target:Hit", "Target:HitWith 2"}));
    journal().clear();
    trigger->setEnabled(false);
    clickAt({450, 150});
    EXPECT_TRUE(journal().empty()) << "a disabled trigger hears nothing";
}

TEST_F(ControlsTest, CancelGoesToTheSelectedObject) {
    // The target is a plain object outside the canvas: cancel follows the selection, not the
    // pointer or the layout.
    events->setSelectedGameObject(target);
    events->cancel();
    EXPECT_EQ(journal(), std::vector<std::string>{"Target:cancel"});
}

TEST_F(ControlsTest, AButtonThatIsNotInteractableIgnoresEveryPress) {
    // The group sits on the button's parent, so the second case checks that a button is also held
    // back by a group above it.
    auto* group = buttonObject->transform().parent()->gameObject().addComponent<CanvasGroup>();
    struct Case {
        bool buttonInteractable, groupInteractable;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        button->interactable = c.buttonInteractable;
        group->interactable = c.groupInteractable;
        clickAt({150, 130});
        // Selected explicitly, so that Submit has a receiver whether or not the ignored press
        // selected the button.
        events->setSelectedGameObject(buttonObject);
        events->submit();
        button->click();
        EXPECT_TRUE(journal().empty()) << c.buttonInteractable << c.groupInteractable;
    }
    button->interactable = true;
    group->interactable = true;
    button->click();
    EXPECT_EQ(journal(), clicked);
    journal().clear();
    buttonObject->setActive(false);
    button->click();
    EXPECT_TRUE(journal().empty());
}

// Both bound calls point at the destroyed object. Each is passed over, the failure is logged with
// the button's name and the method, and the listener after them still runs.
TEST_F(ControlsTest, ABoundCallWhoseTargetIsGoneIsAnError) {
    h.engine().destroyImmediate(target);
    button->click();
    EXPECT_EQ(journal(), std::vector<std::string>{"listener"});
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "OK: the target of UiProbe.Hit is missing"));
}

namespace {

// Anchors and pivot at zero make the position and size a plain rectangle from 100, 100 to 300,
// 180, so the same click point works as in the tests above. The bindings refer to an object that
// is defined later in the text, so loading has to resolve references that point forward.
const char* kButtonScene = R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "ok", "name": "OK", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                           "anchoredPosition": [100, 100], "sizeDelta": [200, 80]}},
      {"type": "Image", "fields": {"color": "#336699"}},
      {"type": "Button", "fields": {"onClick": [
        {"target": {"$ref": "target"}, "component": "UiProbe", "method": "Hit"},
        {"target": {"$ref": "target"}, "component": "UiProbe", "method": "HitWith", "argument": 7}]}}]}]},
  {"id": "target", "name": "Target", "components": [{"type": "UiProbe"}]}
]})";

// The stream is a temporary that closes at the end of its statement, so the text is fully written
// before the path is returned. A file of the same name is overwritten.
std::filesystem::path writeScene(const std::string& name, const std::string& text) {
    auto file = support::scratchFolder() / name;
    std::ofstream(file) << text;
    return file;
}

using SceneButtonTest = UiFixture;

}  // namespace

TEST_F(SceneButtonTest, ABindingFromASceneFileCallsTheNamedMethod) {
    ASSERT_TRUE(h.loadSceneFile(writeScene("ui-button.json", kButtonScene)));
    clickAt({150, 130});
    EXPECT_EQ(journal(), (std::vector<std::string>{"Target:Hit", "Target:HitWith 7"}));
}

TEST_F(SceneButtonTest, ABadBindingNamesTheFileAndTheMethod) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"\"method\": \"Hit\"", "\"method\": \"Nope\"", "UiProbe has no method \"Nope\""},
        {"\"component\": \"UiProbe\", \"method\": \"Hit\"",
         "\"component\": \"NoSuchType\", \"method\": \"Hit\"", "no component type \"NoSuchType\""},
        {"\"method\": \"Hit\"}", "\"method\": \"Hit\", \"argument\": 2}", "UiProbe.Hit takes no argument"},
        {"\"method\": \"Hit\"}", "\"method\": \"Hit\", \"when\": 2}", "unknown member \"when\""},
    };
    for (const Case& c : cases) {
        std::string text = kButtonScene;
        // Each case edits a fresh copy, and the first match is in the first binding, because the
        // closing quote after Hit keeps HitWith from matching. The searched text must occur in the
        // scene: otherwise find returns npos and replace throws.
        text.replace(text.find(c.from), std::strlen(c.from), c.to);
        EXPECT_FALSE(h.loadSceneFile(writeScene("ui-bad-button.json", text))) << c.expected;
        EXPECT_TRUE(h.log().contains(LogLevel::Error, "ui-bad-button.json")) << c.expected;
        EXPECT_TRUE(h.log().contains(LogLevel::Error, c.expected)) << c.expected;
    }
}

namespace {

class SliderTest : public UiFixture {
  protected:
    void SetUp() override {
        GameObject* root = canvas("Canvas");
        GameObject* target = h.engine().createObject("Target");
        probe(target);
        GameObject* object = &image("Volume", root, {100, 100, 400, 20})->gameObject();
        slider = object->addComponent<Slider>();
        // The fill starts with no size of its own; the slider shapes it by moving its anchors.
        GameObject* fill = element("Fill", object, {0, 0, 0, 0});
        slider->fillRect = &RectTransform::of(*fill);
        slider->onValueChanged.calls.push_back({target, "UiProbe", "Volume", false, {}});
    }
    Slider* slider = nullptr;
};

}  // namespace

TEST_F(SliderTest, ThePointerSetsTheValueAlongTheBar) {
    pointer({400, 110}, false);
    // The bar runs from 100 to 500, so the value is (400 - 100) / 400 = 0.75.
    pointer({400, 110}, true);  // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.75f);
    pointer({200, 110}, true);  // dragged back
    // This point is off the bar, yet the held drag still drives the slider: (50 - 100) / 400 is
    // negative and is clamped to 0.
    pointer({50, 110}, true);   // past the start
    pointer({50, 110}, false);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"Target:Volume 75", "Target:Volume 25", "Target:Volume 0"}));
}

TEST_F(SliderTest, ValuesAreClampedAndRounded) {
    slider->minValue = 0;
    slider->maxValue = 6;
    slider->wholeNumbers = true;
    // 0.7 of the range 0 to 6 is 4.2, which whole numbers round to 4.
    slider->setNormalizedValue(0.7f);  // 4.2
    EXPECT_FLOAT_EQ(slider->value(), 4);
    slider->setValue(10);
    EXPECT_FLOAT_EQ(slider->value(), 6);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    journal().clear();
    // The silent setter must still store the value; otherwise the next call would count as a
    // change and raise an event.
    slider->setValueWithoutNotify(2);
    slider->setValue(2);  // no change, no event
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_TRUE(journal().empty());
    slider->direction = SliderDirection::RightToLeft;
    // Half the range from the right fills the bar from 1 - 0.5 = 0.5 to 1.
    slider->setValue(3);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1);
}
