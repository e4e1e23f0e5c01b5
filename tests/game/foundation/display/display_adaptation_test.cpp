// The display adapters on the screen shapes that matter: the camera tables, the ratio curves, the
// notch-screen adjusters and the computer adjusters.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/display/adaptive.h"
#include "game/foundation/display/aspect_ratio_curves.h"
#include "game/foundation/display/aspect_ratio_settings.h"
#include "game/foundation/display/iphonex_adjusters.h"
#include "game/foundation/display/pc_adjusters.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Puts display adapters on sleeping objects, sets the screen size and the computer flag, wakes the
// objects and compares the result with either the adapter's value or the value the object had
// before. The order matters: the camera settings choose their table entry while waking, so screen
// and flag come first. Most tests loop over table rows and destroy their objects at the end of a
// pass, which keeps one row's cameras and canvases out of the next.
struct DisplayTest : ::testing::Test {
    FreshRecords records;
    engine::test::Harness h;

    // The screen and the canvas system hold the size separately. Both are set to the same numbers
    // so that the shape the adapters see and the layout of the canvases agree.
    void screen(int width, int height) {
        engine::Screen::setResolution(width, height, false);
        engine::CanvasSystem::current()->setScreenSize(width, height);
    }
    // An object that stays asleep until `wake`, so that fields are set before it wakes.
    GameObject* asleep(const char* name, GameObject* parent = nullptr) {
        // Without a parent the object stands at the top level of the scene. A child stays asleep
        // until its parent is active as well.
        GameObject* o = h.engine().createObject(name, parent ? &parent->transform() : nullptr);
        o->setActive(false);
        return o;
    }
    engine::Camera* camera(GameObject* o, float size) {
        auto* c = o->addComponent<engine::Camera>();
        // This is the size that remains when an adapter decides not to act, so tests choose one
        // that differs from the table values.
        c->orthographicSize = size;
        return c;
    }
};

}  // namespace

TEST_F(DisplayTest, CameraSizeByLabelAndPlatformWhenItWakes) {
    struct Case {
        int width, height;
        bool pc;
        float size;
    };
    // The camera starts at 6, so an expected 6 means it was left alone. 1280x800 is 1.6 and takes
    // the second entry, 4.8; 1440x960 is 1.5 and takes 5.2; 1280x1024 is 1.25 and takes 5.8. An
    // entry of 0 counts as not set.
    const Case cases[] = {
        {1920, 1080, false, 4.5f}, {1920, 1080, true, 3.75f}, {1280, 800, false, 4.8f},
        {1440, 960, false, 5.2f},  {1024, 768, false, 5.5f},  {1280, 1024, false, 5.8f},
        {2436, 1125, false, 6},  // 0 in the table
        {2280, 1080, false, 6},  // no label
        {1024, 768, true, 6},    // 0 in the computer table
    };
    for (const Case& c : cases) {
        screen(c.width, c.height);
        DataManager::playData.IsPc = c.pc;
        GameObject* o = asleep("Main Camera");
        engine::Camera* cam = camera(o, 6);
        auto* settings = o->addComponent<AspectRatioSettings>();
        settings->orthographicSizeSetting = {4.5f, 4.8f, 5.2f, 5.5f, 5.8f, 0};
        settings->orthographicSizeSetting_Pc = {3.75f, 0, 0, 0, 0, 0};
        o->setActive(true);
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.size) << c.width << "x" << c.height << " pc " << c.pc;
        // The stored size is the one in force after the table was applied, or the camera's own 6
        // when no entry applied.
        EXPECT_FLOAT_EQ(settings->oriOrthographicSize, c.size);
        EXPECT_EQ(settings->cam(), cam);
        h.engine().destroyImmediate(o);
    }
}

TEST_F(DisplayTest, ViewportByLabelWhenItWakes) {
    using VR = AspectRatioSettings::ViewportRect;
    // Differs from all the table entries below, so an untouched viewport can be told from an
    // applied one.
    const engine::Rect own{0.1f, 0.1f, 0.8f, 0.8f};  // the scene's viewport
    struct Case {
        int width, height;
        bool setViewport;
        engine::Rect rect;
    };
    // The applied rectangles are centred. For 1024x768 a bottom edge of 0.125 and a height of 0.75
    // leave 0.125 at the top; for 2436x1125 it is the width that shrinks, by 0.05 on both sides.
    const Case cases[] = {
        {1280, 800, true, {0, 0.05f, 1, 0.9f}},
        {1440, 960, true, {0, 0.1f, 1, 0.8f}},
        {1024, 768, true, {0, 0.125f, 1, 0.75f}},
        {1280, 1024, true, {0, 0.15f, 1, 0.7f}},
        {2436, 1125, true, {0.05f, 0, 0.9f, 1}},
        {1920, 1080, true, own},  // the designed shape keeps its viewport; _16_9 is not read
        {2280, 1080, true, own},  // no label
        {1024, 768, false, own},  // not asked to
    };
    for (const Case& c : cases) {
        screen(c.width, c.height);
        GameObject* o = asleep("Main Camera");
        engine::Camera* cam = camera(o, 5);
        cam->rect = own;
        auto* settings = o->addComponent<AspectRatioSettings>();
        settings->setViewport = c.setViewport;
        // The first entry matches no expected rectangle, so reading it for 1920x1080 would fail
        // that row.
        settings->viewportSetting = {VR{0.3f, 0.3f, 0.4f, 0.4f}, VR{0, 0.05f, 1, 0.9f},
                                     VR{0, 0.1f, 1, 0.8f},       VR{0, 0.125f, 1, 0.75f},
                                     VR{0, 0.15f, 1, 0.7f},      VR{0.05f, 0, 0.9f, 1}};
        o->setActive(true);
        EXPECT_EQ(cam->rect, c.rect) << c.width << "x" << c.height << " setViewport " << c.setViewport;
        h.engine().destroyImmediate(o);
    }
}

TEST_F(DisplayTest, SettingsWithoutACameraDoNothing) {
    screen(1920, 1080);
    GameObject* o = asleep("Not a camera");
    auto* settings = o->addComponent<AspectRatioSettings>();
    // A usable entry for this very screen shape, so that the missing camera is what stops the
    // adapter.
    settings->orthographicSizeSetting._16_9 = 4;
    o->setActive(true);
    EXPECT_EQ(settings->cam(), nullptr);
    EXPECT_EQ(settings->oriOrthographicSize, 0);
}

TEST_F(DisplayTest, RatioCurvesSetCameraSizesAndElementSizes) {
    screen(1600, 900);
    // About 1.778. Used as a key in the curves below, it lets the expected value be read straight
    // off that key.
    const float r = 1600.0f / 900.0f;
    GameObject* camObject = asleep("Camera");
    engine::Camera* cam = camera(camObject, 5);
    // The ratio lies between the two keys, where the size falls by 2 for a ratio step of 1: 6 - 2
    // * (1.778 - 1.25) is about 4.944.
    camObject->addComponent<AspectRatioCurve_Camera>()->aspectRatioCurve_OrthographicSize =
        engine::Curve({{1.25f, 6}, {2.25f, 4}});
    GameObject* multiObject = asleep("Multi");
    engine::Camera* multi = camera(multiObject, 5);
    auto* both = multiObject->addComponent<MutilPlatformAspectRatioCurve_Camera>();
    // The value 9 occurs in no other curve here, so the camera size tells which of the two curves
    // was read.
    both->aspectRatioCurve_StandaloneConsole_OrthographicSize = engine::Curve({{1, 9}});
    both->aspectRatioCurve_Mobile_OrthographicSize = engine::Curve({{1, 3}, {r, 3.5f}, {3, 8}});
    GameObject* canvas = h.engine().createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    GameObject* panel = asleep("Panel", canvas);
    auto& rect = engine::RectTransform::of(*panel);
    auto* sized = panel->addComponent<AspectRatioCurve_RectTransform>();
    // The curve value is multiplied by 1000 to give the size: 0.8 at this ratio becomes 800 wide,
    // and 0.45 in the other curve becomes 450 high.
    sized->aspectRatioCurve_SizeDeltaX = engine::Curve({{1, 0.2f}, {r, 0.8f}, {3, 1}});
    sized->aspectRatioCurve_SizeDeltaY = engine::Curve({{1, 0}, {r, 0.45f}});
    for (GameObject* o : {camObject, multiObject, panel}) o->setActive(true);
    h.frame();
    EXPECT_NEAR(cam->orthographicSize, 6 - 2 * (r - 1.25f), 1e-5f);
    EXPECT_FLOAT_EQ(multi->orthographicSize, 3.5f) << "the phone curve applies, the computer one does not";
    EXPECT_FLOAT_EQ(rect.sizeDelta.x, 800);
    EXPECT_FLOAT_EQ(rect.sizeDelta.y, 450);
    EXPECT_EQ(sized->RectTransform(), &rect);
}

namespace {

// Everything the notch adjusters touch, as the scene left it.
struct NotchRig {
    engine::Animator* animator;
    engine::Canvas* canvas;
    engine::CanvasScaler* scaler;
    // Starts inactive, and the canvas setting switches it on when it takes effect.
    GameObject* renderCamera;
    GameObject* world;
    engine::RectTransform* element;
};

}  // namespace

TEST_F(DisplayTest, NotchAdjustersActOnlyOnNotchScreens) {
    struct Case {
        int width, height;
        bool notch;
    };
    // The two notch screens have a ratio of about 2.16. 2280x1080 is close at 2.11 but does not
    // count as one, so it must give the same results as 1920x1080.
    for (const Case c :
         {Case{2436, 1125, true}, Case{1792, 828, true}, Case{2280, 1080, false}, Case{1920, 1080, false}}) {
        screen(c.width, c.height);
        NotchRig rig{};
        GameObject* animated = asleep("Animated");
        rig.animator = animated->addComponent<engine::Animator>();
        animated->addComponent<IPhoneX_AnimatorSwitch>()->switchedAnimator = "Logo/Logo";

        rig.renderCamera = h.engine().createObject("Note Camera");
        camera(rig.renderCamera, 5);
        rig.renderCamera->setActive(false);
        GameObject* canvasObject = asleep("Canvas");
        rig.canvas = canvasObject->addComponent<engine::Canvas>();
        // The canvas setting adds 1000 to the order already there, which gives 1005. Applying it
        // twice would give 2005.
        rig.canvas->sortingOrder = 5;
        rig.scaler = canvasObject->addComponent<engine::CanvasScaler>();
        auto* setting = canvasObject->addComponent<IPhoneX_CanvasSetting>();
        setting->renderCamera = rig.renderCamera->getComponent<engine::Camera>();
        // The reference resolution and the match value have their own switches, so both are turned
        // on for their values to be used.
        setting->adjustScalerReferenceResolution = true;
        setting->scalerReferenceResolution = {2436, 1125};
        setting->adjustScalerMatch = true;
        setting->scalerScalerMatch = 1;

        rig.world = asleep("World");
        // The adjuster on this object gets no scale of its own. Its zero scale must be skipped,
        // otherwise the object would shrink to nothing instead of keeping 2, 2, 1.
        rig.world->transform().setLocalScale({2, 2, 1});
        auto* worldAdjust = rig.world->addComponent<IPhoneX_TransformAdjust>();
        worldAdjust->adjustedPosition = {1, 2, 3};
        worldAdjust->sizeDelta = {10, 10};  // no rectangle: not applied

        GameObject* elementObject = asleep("Element", canvasObject);
        rig.element = &engine::RectTransform::of(*elementObject);
        // With anchors and pivot in the lower left corner, anchoredPosition counts from the same
        // corner as the adjusted position, so 30, 40 comes back unchanged. Centred anchors would
        // shift the numbers by half the canvas size.
        rig.element->anchorMin = rig.element->anchorMax = rig.element->pivot = {0, 0};
        auto* elementAdjust = elementObject->addComponent<IPhoneX_TransformAdjust>();
        elementAdjust->localScale = {0.5f, 0.5f, 1};
        elementAdjust->sizeDelta = {300, 80};
        elementAdjust->adjustedPosition = {30, 40, 0};

        // By now all fields are set. The canvas comes before its child, so the element finds an
        // active canvas when it wakes.
        for (GameObject* o : {animated, canvasObject, rig.world, elementObject}) o->setActive(true);
        h.frame();

        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(rig.animator->controllerName(), c.notch ? "Logo" : "") << at;
        EXPECT_EQ(rig.renderCamera->activeSelf(), c.notch) << at;
        EXPECT_EQ(rig.canvas->renderMode,
                  c.notch ? engine::RenderMode::ScreenSpaceCamera : engine::RenderMode::ScreenSpaceOverlay)
            << at;
        EXPECT_EQ(rig.canvas->worldCamera.get(),
                  c.notch ? rig.renderCamera->getComponent<engine::Camera>() : nullptr)
            << at;
        EXPECT_EQ(rig.canvas->sortingLayerName, c.notch ? "Note" : "Default") << at;
        EXPECT_EQ(rig.canvas->sortingOrder, c.notch ? 1005 : 5) << at;
        // On the other screens the expected values are those of freshly created components, such
        // as 800 by 600 here and 100 by 100 for the element's size.
        EXPECT_EQ(rig.scaler->referenceResolution, (c.notch ? Vec2{2436, 1125} : Vec2{800, 600})) << at;
        EXPECT_EQ(rig.scaler->matchWidthOrHeight, c.notch ? 1 : 0) << at;
        EXPECT_EQ(rig.world->transform().localPosition(), (c.notch ? Vec3{1, 2, 3} : Vec3{})) << at;
        EXPECT_EQ(rig.world->transform().localScale(), (Vec3{2, 2, 1}))
            << at << ": a zero scale is not applied";
        EXPECT_EQ(worldAdjust->rectTrans(), nullptr);
        EXPECT_EQ(rig.element->sizeDelta, (c.notch ? Vec2{300, 80} : Vec2{100, 100})) << at;
        EXPECT_EQ(elementObject->transform().localScale(), (c.notch ? Vec3{0.5f, 0.5f, 1} : Vec3{1, 1, 1}))
            << at;
        // Placed relative to the canvas's pivot, its lower left corner.
        EXPECT_EQ(rig.element->anchoredPosition, (c.notch ? Vec2{30, 40} : Vec2{})) << at;

        // The element is missing from this list because it is destroyed together with its canvas.
        for (GameObject* o : {animated, canvasObject, rig.world, rig.renderCamera})
            h.engine().destroyImmediate(o);
    }
}

TEST_F(DisplayTest, ComputerAdjustmentsApplyOnlyOnAComputer) {
    screen(1920, 1080);
    // The second pass builds the same objects with the flag off and expects default values, which
    // shows that the flag alone decides.
    for (bool pc : {true, false}) {
        DataManager::playData.IsPc = pc;
        GameObject* canvas = h.engine().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        GameObject* label = asleep("Label", canvas);
        auto& rect = engine::RectTransform::of(*label);
        auto* text = label->addComponent<engine::Text>();
        auto* adjust = label->addComponent<Pc_TransformAdjust>();
        adjust->localScale = {1.5f, 1.5f, 1};
        adjust->anchoredPosition = {12, -8};
        adjust->sizeDelta = {400, 60};
        // These anchors stretch the label along the top edge, where sizeDelta is added to the
        // anchored span: the label is 400 wider than the canvas, not 400 wide. The checks compare
        // the stored fields and not the resulting rectangle.
        adjust->anchors_Min = {0, 1};
        adjust->anchors_Max = {1, 1};
        adjust->fontSize = 28;
        GameObject* world = asleep("World");
        world->transform().setLocalPosition({5, 5, 0});
        auto* worldAdjust = world->addComponent<Pc_TransformAdjust>();
        // An object without a rectangle is moved through adjustedPosition, which becomes its local
        // position. The label above uses anchoredPosition instead.
        worldAdjust->adjustedPosition = {-1, 0, 0};
        worldAdjust->fontSize = 20;  // no text: nothing happens
        label->setActive(true);
        world->setActive(true);
        h.frame();

        EXPECT_EQ(label->transform().localScale(), (pc ? Vec3{1.5f, 1.5f, 1} : Vec3{1, 1, 1})) << "pc " << pc;
        EXPECT_EQ(rect.anchoredPosition, (pc ? Vec2{12, -8} : Vec2{})) << "pc " << pc;
        EXPECT_EQ(rect.sizeDelta, (pc ? Vec2{400, 60} : Vec2{100, 100})) << "pc " << pc;
        EXPECT_EQ(rect.anchorMin, (pc ? Vec2{0, 1} : Vec2{0.5f, 0.5f})) << "pc " << pc;
        EXPECT_EQ(rect.anchorMax, (pc ? Vec2{1, 1} : Vec2{0.5f, 0.5f})) << "pc " << pc;
        EXPECT_EQ(text->fontSize, pc ? 28 : 14) << "pc " << pc;
        EXPECT_EQ(adjust->text(), text);
        EXPECT_EQ(world->transform().localPosition(), (pc ? Vec3{-1, 0, 0} : Vec3{5, 5, 0})) << "pc " << pc;
        // Takes the label with it, so the second pass starts with an empty scene apart from what
        // the harness loaded.
        h.engine().destroyImmediate(canvas);
        h.engine().destroyImmediate(world);
    }
}

TEST_F(DisplayTest, ObjectSwitchKeepsTheObjectOnExactlyWhenMobileEnableIsSet) {
    struct Case {
        bool pcEnable, mobileEnable, pc;
    };
    // The two flags are opposed in all rows, so the result shows which one decides: {true, false,
    // true} ends off and {false, true, true} ends on, the same as with the computer flag cleared.
    const Case cases[] = {
        {true, false, true}, {true, false, false}, {false, true, true}, {false, true, false}};
    for (const Case& c : cases) {
        DataManager::playData.IsPc = c.pc;
        GameObject* o = asleep("Switched");
        auto* s = o->addComponent<PC_GameOjbectSwitch>();
        s->pcEnable = c.pcEnable;
        s->mobileEnable = c.mobileEnable;
        s->switchEnable = true;
        o->setActive(true);
        h.frame();
        EXPECT_EQ(o->activeSelf(), c.mobileEnable) << "pc " << c.pc << " pcEnable " << c.pcEnable;
        h.engine().destroyImmediate(o);
    }
}
