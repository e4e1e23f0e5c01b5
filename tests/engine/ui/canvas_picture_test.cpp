// Picture test: canvases painted over a world picture on the software renderer (scaled canvas, sorting order,
// camera canvas under overlay ones, sprite and plain images, the five fill methods, a half-transparent canvas
// group, a label), and a camera canvas kept to its camera's rectangle. Regenerate the golden with
// TESSALOOM_UPDATE_GOLDEN=1 and look at it before committing.
#include <gtest/gtest.h>

#include <SDL.h>

#include "support/picture.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"

using namespace engine;
using namespace engine::test;

namespace {

using CanvasPicture = UiFixture;

// A 16 x 16 checker sprite.
SpriteRef checker() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Uint32* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
            *p = ((x / 4 + y / 4) % 2) ? SDL_MapRGBA(s->format, 240, 240, 240, 255)
                                       : SDL_MapRGBA(s->format, 40, 40, 40, 255);
        }
    return std::make_shared<Sprite>("test/checker", s, 100.0f, Vec2{0.5f, 0.5f});
}

Image* filled(Image* image, FillMethod method, int origin, float amount) {
    image->type = ImageType::Filled;
    image->fillMethod = method;
    image->fillOrigin = origin;
    image->fillAmount = amount;
    return image;
}

}  // namespace

TEST_F(CanvasPicture, CanvasesOverTheWorld) {
    SoftwarePicture picture(400, 300, Color{0.35f, 0.55f, 0.35f});
    // the world: a sky band and a road
    picture.fill(0, 0, 400, 120, Color{0.55f, 0.7f, 0.9f});
    picture.fill(0, 220, 400, 40, Color{0.3f, 0.3f, 0.3f});

    GameObject* hud = canvas("Hud", 0);
    auto* scaler = hud->addComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {200, 150};  // twice as large on the 400 x 300 picture
    Image* bar = image("bar", hud, {0, 0, 0, 30}, Color{0.1f, 0.1f, 0.3f, 0.7f});
    bar->rectTransform().anchorMax = {1, 0};
    image("sprite", hud, {5, 40, 30, 30})->sprite = checker();
    filled(image("horizontal", hud, {40, 40, 30, 30}, Color{0.9f, 0.2f, 0.2f}), FillMethod::Horizontal, 0,
           0.6f);
    filled(image("vertical", hud, {75, 40, 30, 30}, Color{0.2f, 0.8f, 0.2f}), FillMethod::Vertical, 1, 0.3f);
    filled(image("radial360", hud, {110, 40, 30, 30}, Color{0.95f, 0.85f, 0.1f}), FillMethod::Radial360, 2,
           0.7f);
    filled(image("radial90", hud, {145, 40, 30, 30}, Color{0.1f, 0.8f, 0.9f}), FillMethod::Radial90, 0, 0.5f);
    filled(image("radial180", hud, {5, 80, 30, 30}, Color{0.8f, 0.2f, 0.8f}), FillMethod::Radial180, 0, 0.5f);
    // half-transparent group: a white card with a dark square on it
    Image* card = image("card", hud, {40, 80, 60, 40}, Color::white());
    card->gameObject().addComponent<CanvasGroup>()->alpha = 0.5f;
    image("square", &card->gameObject(), {10, 10, 20, 20}, Color{0.1f, 0.1f, 0.1f});
    // a label on the bar
    Text* label = element("label", hud, {5, 2, 190, 26})->addComponent<Text>();
    label->font = Font::get("Arial.ttf");
    label->fontSize = 12;
    label->alignment = TextAnchor::MiddleLeft;
    label->setText("Canvas over the world");

    // a later canvas draws over the first; a camera canvas, whatever its order, draws under overlay canvases
    GameObject* popup = canvas("Popup", 5);
    image("popup", popup, {300, 150, 80, 80}, Color{1, 0.55f, 0.1f});
    GameObject* behind = canvas("Behind", 99, RenderMode::ScreenSpaceCamera);
    image("behind", behind, {280, 130, 80, 80}, Color{0.2f, 0.2f, 0.9f});

    canvases->paintOverlay(picture.renderer(), picture.width(), picture.height());
    EXPECT_TRUE(picture.matchesGolden("canvas_over_world"));
    // a few pixels whose colour the arrangement decides
    EXPECT_EQ(picture.pixel(350, 100), 0xFF8C1AFFu) << "the popup canvas is in front";
    EXPECT_EQ(picture.pixel(285, 165), 0x3333E6FFu) << "the camera canvas shows where nothing covers it";
}

TEST_F(CanvasPicture, ACameraCanvasPaintsOnlyInItsCamerasRectangle) {
    Camera* camera = h.engine().createObject("Camera")->addComponent<Camera>();
    GameObject* boxed = canvas("Boxed", 0, RenderMode::ScreenSpaceCamera);
    boxed->getComponent<Canvas>()->worldCamera = camera;
    // reaching a whole screen to the left and below the canvas's corner
    image("wide", boxed, {-400, -300, 800, 600}, Color{1, 0, 0});
    const unsigned red = 0xFF0000FFu, background = 0x0000FFFFu;
    struct Case {
        Rect cameraRect;
        int x, y;  // picture pixels from the top left
        unsigned shown;
    } cases[] = {
        {{0.5f, 0, 0.5f, 1}, 250, 150, red},         {{0.5f, 0, 0.5f, 1}, 150, 150, background},
        {{0, 0, 0.5f, 0.5f}, 50, 250, red},          {{0, 0, 0.5f, 0.5f}, 50, 50, background},
        {{0.25f, 0.25f, 0.5f, 0.5f}, 150, 100, red}, {{0.25f, 0.25f, 0.5f, 0.5f}, 350, 100, background},
    };
    for (const Case& c : cases) {
        SoftwarePicture picture(400, 300, Color{0, 0, 1});
        camera->rect = c.cameraRect;
        canvases->paintOverlay(picture.renderer(), picture.width(), picture.height());
        EXPECT_EQ(picture.pixel(c.x, c.y), c.shown)
            << c.cameraRect.x << ", " << c.cameraRect.y << " at " << c.x << ", " << c.y;
    }
}

// A sliced vector panel: its corners keep their size (and are drawn at the canvas's scale), its edges and
// middle stretch; a rectangle smaller than the borders shrinks them alike; unsliced it stretches whole.
TEST_F(CanvasPicture, SlicedPanels) {
    SoftwarePicture picture(400, 300, Color{0.3f, 0.35f, 0.45f});
    GameObject* hud = canvas("Hud", 0);
    auto* scaler = hud->addComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {200, 150};  // twice as large on the 400 x 300 picture
    SpriteRef panel = h.engine().resources().load<Sprite>("Art/Test/Panel");
    ASSERT_TRUE(panel->isVector());
    auto sliced = [&](const char* name, Rect r, ImageType type) {
        Image* i = image(name, hud, r);
        i->sprite = panel;
        i->type = type;
        return i;
    };
    sliced("wide", {5, 95, 140, 50}, ImageType::Sliced);
    sliced("tall", {150, 20, 40, 125}, ImageType::Sliced);
    sliced("small", {5, 60, 20, 20}, ImageType::Sliced);
    sliced("unsliced", {40, 10, 100, 70}, ImageType::Simple)->color = Color{1, 1, 1, 0.8f};
    canvases->paintOverlay(picture.renderer(), picture.width(), picture.height());
    EXPECT_TRUE(picture.matchesGolden("sliced_panels"));
    // The wide panel's corner dot sits 8 canvas units (16 pixels) in from its corner, however wide it is.
    EXPECT_EQ(picture.pixel(10 + 16, 10 + 16) >> 8, 0xC9564Bu);
    EXPECT_EQ(picture.pixel(290 - 16, 110 - 16) >> 8, 0x4F8FD9u);
}
