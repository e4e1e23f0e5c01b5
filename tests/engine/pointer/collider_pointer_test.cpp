// Pointer presses on colliders: the topmost collider under the primary pointer gets the mouse messages.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/pointer/collider_pointer.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// Each target object carries a box collider and a probe that writes every mouse message it
// receives to one static journal as "name:message". The tests inject mouse or touch input, run a
// frame so that the engine delivers it, then compare the whole journal, which checks order and
// missing messages as well as the receiver. The journal outlives a single test, so the fixture
// empties it before it creates its targets.
struct MouseProbe : Component {
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    void note(const char* what) { journal().push_back(gameObject().name + ":" + what); }
    void onMouseDown() override { note("down"); }
    void onMouseDrag() override { note("drag"); }
    void onMouseUp() override { note("up"); }
    void onMouseUpAsButton() override { note("click"); }
};

struct PointerTest : ::testing::Test {
    test::Harness h;
    std::vector<std::string>& journal = MouseProbe::journal();

    PointerTest() {
        journal.clear();
        // Both cover world (1, 1), which the default mapping puts at screen (100, 100).
        target("Back", {1, 1, 2});
        target("Front", {1, 1, -1});
        target("Aside", {4, 1, 0});
        h.frame();
    }
    void target(const char* name, Vec3 at) {
        GameObject* o = h.engine().createObject(name);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider2D>();
        o->addComponent<MouseProbe>();
    }
};

}  // namespace

TEST_F(PointerTest, APressAndReleaseOnTheTopmostColliderIsAClick) {
    InputInjector::mouseMove({100, 100});
    InputInjector::mouseDown(0);
    h.frame();
    EXPECT_EQ(journal, std::vector<std::string>{"Front:down"});
    // Three held frames give three drags. Neither the press frame nor the release frame adds one.
    h.frames(3);
    InputInjector::mouseUp(0);
    h.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Front:down", "Front:drag", "Front:drag", "Front:drag",
                                                 "Front:up", "Front:click"}));
    h.frames(2);
    EXPECT_EQ(journal.size(), 6u);
}

// The press picks the receiver: with the pointer over "Aside", drag and up still go to "Front",
// and the click is dropped because the release is not over it.
TEST_F(PointerTest, ReleasedElsewhereIsNoClickAndTheDragFollowsThePressedObject) {
    InputInjector::mouseMove({100, 100});
    InputInjector::mouseDown(0);
    h.frame();
    InputInjector::mouseMove({400, 100});  // over "Aside" now
    h.frame();
    InputInjector::mouseUp(0);
    h.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Front:down", "Front:drag", "Front:up"}));
}

TEST_F(PointerTest, AFingerPressesTooAndOtherButtonsDoNot) {
    InputInjector::mouseMove({400, 100});
    InputInjector::mouseDown(1);
    InputInjector::touchDown(1, {100, 100});  // a second finger is not the primary pointer
    h.frame();
    EXPECT_TRUE(journal.empty());
    // At 100 pixels a unit this is world (4.1, 1.1), inside "Aside" though off its centre.
    InputInjector::touchDown(0, {410, 110});
    h.frame();
    InputInjector::touchUp(0);
    h.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Aside:down", "Aside:up", "Aside:click"}));
}

TEST_F(PointerTest, TheCameraHookMapsTheScreenAndCanSeeNothing) {
    auto* pointer = h.engine().system<ColliderPointerSystem>();
    // Screen (0, 0) becomes world (4, 1), the centre of "Aside". Without the early return, x = -5
    // would give 3.5 and not nothing, so the second press must leave the journal unchanged.
    pointer->screenToWorld = [](Vec2 screen) -> std::optional<Vec2> {
        if (screen.x < 0) return std::nullopt;  // no camera shows this part of the screen
        return Vec2{screen.x / 10 + 4, screen.y / 10 + 1};
    };
    InputInjector::mouseMove({0, 0});
    InputInjector::mouseDown(0);
    h.frame();
    InputInjector::mouseUp(0);
    h.frame();
    InputInjector::mouseMove({-5, 0});
    InputInjector::mouseDown(0);
    h.frame();
    InputInjector::mouseUp(0);
    h.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Aside:down", "Aside:up", "Aside:click"}));
}
