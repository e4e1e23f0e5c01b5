// Clip lengths, aspect-ratio labels, layer-mask tests and the pointer over a canvas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/util/misc.h"
#include "support/folders.h"

using Orvanne::Miscellaneous::Misc;

namespace {

// The game's data holds no controller with two clips of one name, the engine's test data does: load it from
// there while the controller is set.
struct EngineAnimationData {
    support::ScopedDataPath data{TESSALOOM_TESTS_DIR "/engine/data"};
};

}  // namespace

TEST(Misc, ClipLengthOfTheLastClipOfThatNameAndZeroForAMissingOne) {
    engine::test::Harness h;
    auto* animator = h.engine().createObject("Animated")->addComponent<engine::Animator>();
    {
        // The inner braces end this object's life right after the controller is set, so the checks
        // below run with the clips already held by the animator.
        EngineAnimationData data;
        animator->setController("Test/Twins");  // clips "Test/Short" (0.1 s), then "Other/Short" (0.4 s)
    }
    ASSERT_EQ(animator->controllerName(), "Twins");
    // Both clips are called "Short" after their folder. The result is 0.4 and not 0.1, so the
    // later one wins.
    EXPECT_FLOAT_EQ(Misc::GetAnimationClipLength(*animator, "Short"), 0.4f);
    EXPECT_FALSE(h.log().contains(engine::LogLevel::Error, "No found the animation clip"));

    // A missing name gives 0, the same value as a clip of no length; only the logged error tells
    // the two apart.
    EXPECT_EQ(Misc::GetAnimationClipLength(*animator, "short"), 0) << "names compare exactly";
    ASSERT_EQ(h.log().count(engine::LogLevel::Error), 1) << "one error for one missing clip";
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error,
                                 "No found the animation clip \"short\", the value will return 0.0f"));

    // A clip is there or not by its name: one of length 0 (data cannot hold one, code may build one) is
    // no missing clip.
    const_cast<engine::AnimationClip*>(animator->findClip("Short"))->length = 0;
    EXPECT_EQ(Misc::GetAnimationClipLength(*animator, "Short"), 0);
    // The count is still the 1 from the missing "short" above, so the second 0 was returned
    // without an error.
    EXPECT_EQ(h.log().count(engine::LogLevel::Error), 1);
}

TEST(Misc, ClipLengthOfAGameController) {
    engine::test::Harness h;
    auto* animator = h.engine().createObject("Logo")->addComponent<engine::Animator>();
    animator->setController("Logo/Logo");
    EXPECT_FLOAT_EQ(Misc::GetAnimationClipLength(*animator, "Idle"), 1);
}

TEST(Misc, PointerOverTheGivenCanvasOnly) {
    engine::test::Harness h;
    engine::Screen::setResolution(800, 600, false);
    // Builds a canvas with a single panel covering the given rectangle. With anchors and pivot all
    // at the corner (0, 0), the anchored position is the panel's lower corner and sizeDelta its
    // full size.
    auto canvas = [&](const char* name, engine::Rect r) {
        auto* root = h.engine().createObject(name);
        auto* c = root->addComponent<engine::Canvas>();
        auto* panel = h.engine().createObject(std::string(name) + " panel", &root->transform());
        auto& rt = engine::RectTransform::of(*panel);
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        panel->addComponent<engine::Image>();
        return c;
    };
    engine::Canvas* journal = canvas("Journal", {500, 100, 200, 300});
    engine::Canvas* hud = canvas("Hud", {20, 20, 60, 60});

    struct Case {
        engine::Vec2 pointer;
        bool overJournal, overHud;
    };
    // The journal covers x 500 to 700 and y 100 to 400, the HUD 20 to 80 on both axes. (600, 200)
    // is inside the first, (50, 50) inside the second and (300, 500) outside both.
    const Case cases[] = {{{600, 200}, true, false}, {{50, 50}, false, true}, {{300, 500}, false, false}};
    for (const Case& c : cases) {
        engine::InputInjector::mouseMove(c.pointer);
        // A frame has to run before the injected pointer position is looked at.
        h.frame();
        // Both canvases are asked for each pointer position, so a test that reported a hit on any
        // interface element at all would fail.
        EXPECT_EQ(Misc::IsPointerOverUIObject(*journal), c.overJournal) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(Misc::IsPointerOverUIObject(*hud), c.overHud) << c.pointer.x << "," << c.pointer.y;
    }
}

TEST(Misc, AspectRatioLabels) {
    struct Case {
        int w, h;
        const char* label;
    };
    // Labels allow for small differences: 1366 / 768 is 1.779 and 1360 / 768 is 1.771, and both
    // count as 16 : 9 (1.778). Likewise 2436 / 1125 is 2.165, near 19.5 : 9 (2.167). Ratios of
    // 2.0, 2.06 and 2.11 fall between the known ones and get an empty label, as does a height of
    // 0.
    const Case cases[] = {
        {1920, 1080, "16 : 9"}, {1280, 720, "16 : 9"},    {1366, 768, "16 : 9"},    {1360, 768, "16 : 9"},
        {1280, 800, "16 : 10"}, {1440, 960, "3 : 2"},     {1024, 768, "4 : 3"},     {2224, 1668, "4 : 3"},
        {1280, 1024, "5 : 4"},  {2436, 1125, "19.5 : 9"}, {2340, 1080, "19.5 : 9"}, {1792, 828, "19.5 : 9"},
        {2160, 1080, ""},       {2220, 1080, ""},         {2280, 1080, ""},         {100, 0, ""},
    };
    for (auto& c : cases) EXPECT_EQ(Misc::aspectRatio(c.w, c.h), c.label) << c.w << "x" << c.h;
}

TEST(Misc, LayerMaskTestsUseTheLowFiveBits) {
    EXPECT_TRUE(Misc::IsCotainLayerMask(1 << 8, 8));
    // 40 is 32 + 8, so its low five bits are 8 and it tests the same bit as layer 8.
    EXPECT_TRUE(Misc::IsCotainLayerMask(1 << 8, 40));
    EXPECT_FALSE(Misc::IsCotainLayerMask(1 << 8, 9));
    // Layer 31 lies in the sign bit, so the mask is negative as an int. The shift is done unsigned
    // and then converted, and the test must compare with "not zero" and not with "greater than
    // zero".
    EXPECT_TRUE(Misc::IsCotainLayerMask(static_cast<int>(1u << 31), 31));
    EXPECT_TRUE(Misc::IsntCotainLayerMask(0, 3));
    // -1 has all its bits set, so no layer is outside that mask.
    EXPECT_FALSE(Misc::IsntCotainLayerMask(-1, 3));
}
