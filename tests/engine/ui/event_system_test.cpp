// Pointer raycasts (front to back across canvases, camera canvases by layer and in their camera's
// rectangle), "pointer over canvas", canvas-group blocking, enter and exit, and the order of drag and drop.
#include <gtest/gtest.h>

#include "engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

using EventSystemTest = UiFixture;

// Checks which objects a pointer reaches and in what order they hear about it, on an 800 x 600
// screen whose y runs upwards. The first tests ask the canvases for their raycast hits, and this
// helper reduces those to object names in the same order, front first. The later ones feed pointer
// steps, a position and whether the button is held, to the event system and read the probes'
// journal. Each step is judged against the one before it, so the sequence of steps matters: a
// press needs a held step, and enter and exit depend on where the pointer was last.
std::vector<std::string> names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject ? h.gameObject->name : "?");
    return out;
}

}  // namespace

TEST_F(EventSystemTest, RaycastsGoFrontToBackAcrossCanvases) {
    GameObject* back = canvas("Back", 0);
    GameObject* front = canvas("Front", 5);
    GameObject* camera = canvas("CameraCanvas", 50, RenderMode::ScreenSpaceCamera);
    image("back-panel", back, {0, 0, 400, 400});
    image("back-button", back, {100, 100, 100, 100});  // later sibling: drawn over back-panel
    image("front-panel", front, {150, 150, 100, 100});
    image("camera-panel", camera, {0, 0, 800, 600});  // camera canvases are under overlay ones
    // This image and the inactive one below fill the front canvas and come after its panel, so
    // either would head the lists if it were counted.
    Image* ghost = image("ghost", front, {0, 0, 800, 600});
    ghost->raycastTarget = false;
    image("inactive", front, {0, 0, 800, 600})->gameObject().setActive(false);

    // The point lies in all four remaining images. The camera canvas comes last although its
    // order, 50, is the highest.
    EXPECT_EQ(names(canvases->raycast({175, 175})),
              (std::vector<std::string>{"front-panel", "back-button", "back-panel", "camera-panel"}));
    EXPECT_EQ(names(canvases->raycast({50, 50})), (std::vector<std::string>{"back-panel", "camera-panel"}));
    // Naming a canvas limits the hits to that canvas, so the camera panel drops out.
    EXPECT_EQ(names(canvases->raycast({50, 50}, back->getComponent<Canvas>())),
              (std::vector<std::string>{"back-panel"}));
    // sorting order decides, not creation order
    back->getComponent<Canvas>()->sortingOrder = 10;
    EXPECT_EQ(names(canvases->raycast({175, 175})),
              (std::vector<std::string>{"back-button", "back-panel", "front-panel", "camera-panel"}));
}

TEST_F(EventSystemTest, CameraCanvasesAreHitInTheirCamerasRectangle) {
    Camera* camera = h.engine().createObject("Camera")->addComponent<Camera>();
    camera->rect = {0.5f, 0, 0.5f, 0.5f};  // (400, 0) to (800, 300)
    GameObject* boxed = canvas("Boxed", 0, RenderMode::ScreenSpaceCamera);
    boxed->getComponent<Canvas>()->worldCamera = camera;
    // Positions count from the lower left corner of the camera's rectangle, so this image covers
    // 400 to 500 across and 0 to 100 up on the screen.
    image("corner", boxed, {0, 0, 100, 100});
    image("outside", boxed, {-300, 0, 100, 100});  // left of the rectangle: never hit
    image("wide", boxed, {0, 0, 400, 400});        // its top quarter lies above the rectangle
    struct Case {
        Vec2 point;
        std::vector<std::string> hits;
    } cases[] = {
        {{450, 50}, {"wide", "corner"}},
        {{600, 250}, {"wide"}},
        {{150, 50}, {}},   // on "outside", out of the rectangle
        {{50, 50}, {}},    // where "corner" would be on the whole screen
        {{600, 350}, {}},  // on "wide", above the rectangle
    };
    // At {450, 50} the wide image comes first because it is the later sibling. It reaches up to
    // 400, but the rectangle ends at 300, so {600, 350} finds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(names(canvases->raycast(c.point)), c.hits) << c.point.x << ", " << c.point.y;
}

TEST_F(EventSystemTest, CameraCanvasesGoBySortingLayerThenOrder) {
    // the test project lists Default, Fix, Foreground
    struct Spec {
        const char* name;
        const char* layer;
        // The orders are chosen to contradict the layers: plain has the highest order but the
        // lowest layer and ends up at the back. Order counts within one layer, where 0 puts later
        // in front of note at -5.
        int order;
    } specs[] = {{"note", "Foreground", -5},
                 {"front", "Fix", 20},
                 {"plain", "Default", 50},
                 {"later", "Foreground", 0}};
    for (const Spec& s : specs) {
        GameObject* o = canvas(s.name, s.order, RenderMode::ScreenSpaceCamera);
        o->getComponent<Canvas>()->sortingLayerName = s.layer;
        image(s.name, o, {0, 0, 100, 100});
    }
    image("overlay", canvas("Overlay", -100), {0, 0, 100, 100});
    EXPECT_EQ(names(canvases->raycast({50, 50})),
              (std::vector<std::string>{"overlay", "later", "note", "front", "plain"}));
    std::vector<std::string> painted;
    // The canvas list runs from back to front, the order of painting, and so is the reverse of the
    // hit order above.
    for (Canvas* c : canvases->canvases()) painted.push_back(c->gameObject().name);
    EXPECT_EQ(painted, (std::vector<std::string>{"plain", "front", "note", "later", "Overlay"}));
}

TEST_F(EventSystemTest, PointerOverThisCanvas) {
    GameObject* journalCanvas = canvas("Journal", 10);
    GameObject* hud = canvas("Hud", 0);
    image("book", journalCanvas, {500, 100, 200, 300});
    image("icon", hud, {20, 20, 60, 60});
    const Canvas& journalC = *journalCanvas->getComponent<Canvas>();
    const Canvas& hudC = *hud->getComponent<Canvas>();

    EXPECT_FALSE(events->isPointerOverGameObject()) << "before any pointer";
    pointer({600, 200}, false);
    EXPECT_TRUE(events->isPointerOverGameObject());
    EXPECT_TRUE(events->isPointerOverCanvas(journalC));
    EXPECT_FALSE(events->isPointerOverCanvas(hudC));
    pointer({50, 50}, false);
    EXPECT_FALSE(events->isPointerOverCanvas(journalC));
    EXPECT_TRUE(events->isPointerOverCanvas(hudC));
    // This point is above the book, which ends at 400, and far from the icon.
    pointer({300, 500}, false);
    EXPECT_FALSE(events->isPointerOverGameObject());
    EXPECT_FALSE(events->isPointerOverCanvas(journalC));
    // a canvas switched off takes no pointer
    pointer({600, 200}, false);
    // No pointer step follows, so the answer has to change with the canvas and not wait for the
    // next move.
    journalCanvas->getComponent<Canvas>()->setEnabled(false);
    EXPECT_FALSE(events->isPointerOverCanvas(journalC));
}

TEST_F(EventSystemTest, CanvasGroupsBlockOrLetThePointerThrough) {
    GameObject* root = canvas("Canvas");
    probe(&image("slot", root, {100, 100, 100, 100})->gameObject());
    // The cover fills the screen and is a later sibling than the slot, so it takes the pointer
    // first.
    GameObject* cover = element("cover", root, {0, 0, 800, 600});
    cover->addComponent<Image>();
    probe(cover);
    auto* group = cover->addComponent<CanvasGroup>();

    clickAt({150, 150});
    EXPECT_EQ(journal(), (std::vector<std::string>{"cover:enter", "cover:down", "cover:up", "cover:click"}));

    journal().clear();
    group->alpha = 0;  // invisible still blocks
    clickAt({150, 150});
    // There is no second enter, because the pointer has not left the cover since the first click.
    EXPECT_EQ(journal(), (std::vector<std::string>{"cover:down", "cover:up", "cover:click"}));

    journal().clear();
    group->blocksRaycasts = false;
    clickAt({150, 150});
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"cover:exit", "slot:enter", "slot:down", "slot:up", "slot:click"}));

    // a group below that ignores its parents blocks again
    journal().clear();
    GameObject* inner = element("inner", cover, {100, 100, 100, 100});
    inner->addComponent<Image>();
    probe(inner);
    auto* innerGroup = inner->addComponent<CanvasGroup>();
    // Without this flag the cover's setting would reach the inner image too, and the click would
    // fall through to the slot.
    innerGroup->ignoreParentGroups = true;
    clickAt({150, 150});
    // Enter runs from the object hit up to its parents, so the cover hears it although it does not
    // block the pointer itself. The press goes to the inner object alone, as the nearest handler.
    EXPECT_EQ(journal(), (std::vector<std::string>{"slot:exit", "inner:enter", "cover:enter", "inner:down",
                                                   "inner:up", "inner:click"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerThroughTheHierarchy) {
    GameObject* root = canvas("Canvas");
    GameObject* panel = &image("panel", root, {0, 0, 400, 400})->gameObject();
    probe(panel);
    probe(&image("a", panel, {0, 0, 100, 100})->gameObject());
    probe(&image("b", panel, {200, 0, 100, 100})->gameObject());
    pointer({50, 50}, false);
    pointer({250, 50}, false);
    pointer({350, 350}, false);
    pointer({700, 500}, false);
    // Moving from a to b stays inside their parent, so the panel hears neither an exit nor a
    // second enter. It exits at the last step, when the pointer leaves the panel itself.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:enter", "panel:enter", "a:exit", "b:enter", "b:exit",
                                                   "panel:exit"}));
}

// The box game's order: the block stops blocking the pointer when its drag begins, so the slot under it hears
// the drop, before the block's end of drag puts it home.
TEST_F(EventSystemTest, DropComesBeforeEndDrag) {
    GameObject* root = canvas("Canvas");
    probe(&image("slot", root, {500, 100, 100, 100})->gameObject());
    GameObject* block = &image("block", root, {100, 100, 80, 80})->gameObject();
    auto* group = block->addComponent<CanvasGroup>();
    // Lets the pointer through for the length of a drag. Both handlers use the group without a
    // check, so it must be set before the first drag begins.
    struct Blocker : Component, BeginDragHandler, EndDragHandler {
        CanvasGroup* group = nullptr;
        void onBeginDrag(PointerEventData&) override { group->blocksRaycasts = false; }
        void onEndDrag(PointerEventData&) override { group->blocksRaycasts = true; }
    };
    block->addComponent<Blocker>()->group = group;
    probe(block);

    pointer({140, 140}, false);
    pointer({140, 140}, true);
    pointer({145, 140}, true);  // under the drag threshold
    // The drag begins on this step, 160 pixels from the press, and the first drag event comes in
    // the same step. The block itself stays where it is in this test, so the pointer leaves it and
    // the exit comes first.
    pointer({300, 140}, true);
    pointer({550, 150}, true);
    // One release gives three events in a fixed order: up on the block, drop on the slot, then end
    // of drag, which turns blocking on again. No click follows a drag.
    pointer({550, 150}, false);
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             "block:enter", "block:down", "block:exit", "block:beginDrag", "block:drag",
                             "slot:enter", "block:drag", "block:up", "slot:drop block", "block:endDrag"}));
    EXPECT_TRUE(group->blocksRaycasts);
}

TEST_F(EventSystemTest, AShortMoveIsAClickAndADragIsNot) {
    GameObject* root = canvas("Canvas");
    probe(&image("item", root, {100, 100, 200, 200})->gameObject());
    pointer({150, 150}, false);
    pointer({150, 150}, true);
    // This is a move of about 5.4 pixels, short enough to remain a click.
    pointer({155, 152}, true);
    pointer({155, 152}, false);
    EXPECT_EQ(journal(), (std::vector<std::string>{"item:enter", "item:down", "item:up", "item:click"}));
    journal().clear();
    // The pointer is already over the item from the click before, so no enter is expected.
    pointer({150, 150}, true);
    pointer({200, 150}, true);
    pointer({200, 150}, false);
    // The item still blocks the pointer while it is dragged and lies under the release, so it
    // receives its own drop.
    EXPECT_EQ(journal(), (std::vector<std::string>{"item:down", "item:beginDrag", "item:drag", "item:up",
                                                   "item:drop item", "item:endDrag"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
    GameObject* root = canvas("Canvas");
    GameObject* button = &image("button", root, {100, 100, 200, 80})->gameObject();
    probe(button);
    image("label", button, {10, 10, 100, 40});  // no handlers: its parent hears the press
    // The label covers 110 to 210 across and 110 to 150 up, so this point hits the label first,
    // and the events climb from there to the button.
    clickAt({150, 130});
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"button:enter", "button:down", "button:up", "button:click"}));
}
