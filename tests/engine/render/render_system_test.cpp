// The render system: which renderables are drawn, cameras by depth and clear flags, post effects,
// overlays painted after the world in their order, screenshots, and the screen's size headless.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/overlay.h"
#include "engine/render/screen.h"
#include "render_fixture.h"
#include "support/folders.h"

using namespace engine;

namespace {

constexpr Rgba8 kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255},
    kGreen{0, 255, 0, 255};

// Overlay painters that join every engine; they paint only while a test collects their calls.
std::vector<int>* paintJournal = nullptr;

// Both painters fill the same top left quarter, 80 x 45 pixels of a 320 x 180 picture, each in its
// own shade, so the colour left there tells which one painted last.
template <int Order, Uint8 Shade>
struct OrderedPainter : EngineSystem, ScreenPainter {
    int overlayOrder() const override { return Order; }
    void paintOverlay(SDL_Renderer* renderer, int width, int height) override {
        // With no journal set the painter leaves the picture alone, so the pixel checks of the
        // other tests see only cameras and sprites.
        if (!paintJournal) return;
        paintJournal->push_back(Order);
        SDL_Rect corner{0, 0, width / 4, height / 4};
        SDL_SetRenderDrawColor(renderer, Shade, Shade, 0, 255);
        SDL_RenderFillRect(renderer, &corner);
    }
};
// Order 5 is defined before order -1, and objects in one file are initialised in the order they
// are written. The overlay test expects -1 first, so painting in that order would not pass it.
RegisterSystem<OrderedPainter<5, 200>> laterPainter;
RegisterSystem<OrderedPainter<-1, 100>> earlierPainter;

struct RenderSystemTest : test::RenderFixture {};

}  // namespace

TEST_F(RenderSystemTest, DrawsOnlyLiveRenderables) {
    struct Case {
        const char* what;
        std::function<void(SpriteRenderer&)> change;
        bool drawn;
    } cases[] = {
        {"as made", [](SpriteRenderer&) {}, true},
        {"disabled", [](SpriteRenderer& s) { s.setEnabled(false); }, false},
        {"inactive", [](SpriteRenderer& s) { s.gameObject().setActive(false); }, false},
        {"under an inactive parent",
         [this](SpriteRenderer& s) {
             GameObject* parent = h.engine().createObject("Parent");
             s.transform().setParent(&parent->transform());
             parent->setActive(false);
         },
         false},
        {"destroyed this frame", [this](SpriteRenderer& s) { h.engine().destroy(&s.gameObject()); }, false},
        {"without a sprite", [](SpriteRenderer& s) { s.sprite.reset(); }, false},
        {"fully transparent", [](SpriteRenderer& s) { s.color.a = 0; }, false},
    };
    makeCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* s = makeSprite("Square", "Art/Test/Square", {2, 1, 0}, Color::white());
        c.change(*s);
        // Taken after the change, so in the parented case it is the parent and not the square. It
        // is a handle because the frame itself may free the object, as in the case destroyed this
        // frame; the check below then finds it empty.
        Handle<GameObject> root = &s->transform().root()->gameObject();
        EXPECT_EQ(frameAndPixelAt({2, 1}), c.drawn ? kWhite : kBlack);
        if (root) h.engine().destroyImmediate(root.get());
    }
}

// Flipping mirrors a sprite around its pivot, exactly as a negative scale does, however it is turned.
TEST_F(RenderSystemTest, FlipsMirrorAroundThePivotLikeANegativeScale) {
    // In each pair the first case mirrors by its flags and the second by the sign of its scale,
    // with the same size and rotation. The last pair is doubled and turned by 30 degrees, where
    // mirroring after the rotation instead of before it would give another picture.
    struct Case {
        bool flipX, flipY;
        Vec3 scale;
        float rotation;
    } pairs[][2] = {
        {{true, false, {1, 1, 1}, 0}, {false, false, {-1, 1, 1}, 0}},
        {{false, true, {1, 1, 1}, 0}, {false, false, {1, -1, 1}, 0}},
        {{true, true, {1, 1, 1}, 0}, {false, false, {-1, -1, 1}, 0}},
        {{true, false, {2, 2, 1}, 30}, {false, false, {-2, 2, 1}, 30}},
    };
    makeCamera();
    auto draw = [&](const Case& c) {
        SpriteRenderer* s = makeSprite("Halves", "Art/Test/Halves", {0, 0, 0}, Color::white());
        s->flipX = c.flipX;
        s->flipY = c.flipY;
        s->transform().setLocalScale(c.scale);
        s->transform().setRotation(c.rotation);
        h.frame();
        // The sprite goes before capture() is called, which still returns the frame drawn just
        // above. Left alive, it would show up in the next picture, and the two of a pair could not
        // be compared.
        h.engine().destroyImmediate(&s->gameObject());
        return render.capture();
    };
    for (auto& [flipped, scaled] : pairs) {
        SCOPED_TRACE(testing::Message() << flipped.flipX << flipped.flipY << " turned " << flipped.rotation);
        Picture a = draw(flipped), b = draw(scaled);
        EXPECT_EQ(a.rgba, b.rgba);
    }
    // Halves is 20 x 10 pixels at 10 per unit with its pivot in the lower left corner, so
    // unflipped it covers x from 0 to 2. Flipped it covers -2 to 0, and the half next to the pivot
    // stays next to it: red at -0.5, blue at -1.5.
    Picture across = draw(pairs[0][0]);
    EXPECT_EQ(pixelAt(across, {-0.5f, 0.5f}), (Rgba8{220, 40, 40, 255})) << "red half, left of the pivot";
    EXPECT_EQ(pixelAt(across, {-1.5f, 0.5f}), (Rgba8{40, 40, 220, 255}));
    EXPECT_EQ(pixelAt(across, {0.5f, 0.5f}), kBlack) << "nothing right of the pivot";
}

TEST_F(RenderSystemTest, CamerasDrawByDepthAndClearAsTheirFlagsSay) {
    // Camera B stands 4 units to the right, so the square at the origin appears at x = 160 for A
    // and at 160 - 4 * 20 = 80 for B. The higher depth draws later: in the first case B keeps A's
    // picture, in the second its green clear wipes A's square, and in the third A draws last and
    // its red clear wipes B's.
    struct Case {
        float depthA, depthB;
        CameraClearFlags clearB;
        Rgba8 seenByA, seenByB;  // the pixels where each camera shows the square
    } cases[] = {
        {0, 1, CameraClearFlags::Depth, kWhite, kWhite},
        {0, 1, CameraClearFlags::SolidColor, kGreen, kWhite},
        {1, 0, CameraClearFlags::SolidColor, kWhite, kRed},
    };
    makeSprite("Square", "Art/Test/Square", {0, 0, 0}, Color::white());
    Camera* a = makeCamera({0, 0, -10}, 4.5f, {1, 0, 0});
    Camera* b = makeCamera({4, 0, -10}, 4.5f, {0, 1, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depthA << " " << c.depthB);
        a->depth = c.depthA;
        b->depth = c.depthB;
        b->clearFlags = c.clearB;
        h.frame();
        Picture frame = render.capture();
        EXPECT_EQ(frame.at(160, 90), c.seenByA);
        EXPECT_EQ(frame.at(80, 90), c.seenByB);
    }
}

TEST_F(RenderSystemTest, APostEffectDrawsTheCamerasPicture) {
    struct Case {
        const char* what;
        std::function<void(PostEffectFrame&)> effect;
        Rgba8 square, background;
    } cases[] = {
        {"none", nullptr, kWhite, kRed},
        {"a copy", [](PostEffectFrame& f) { f.copySource(); }, kWhite, kRed},
        {"inverted pixels",
         [](PostEffectFrame& f) {
             Picture p = f.readSource();
             for (size_t i = 0; i < p.rgba.size(); i += 4)
                 for (size_t k = 0; k < 3; ++k) p.rgba[i + k] = 255 - p.rgba[i + k];
             f.drawPicture(p);
         },
         kBlack,
         {0, 255, 255, 255}},
        {"drawing nothing", [](PostEffectFrame&) {}, kBlack, kBlack},
        {"throwing", [](PostEffectFrame&) { throw std::runtime_error("broken effect"); }, kBlack, kBlack},
    };
    makeSprite("Square", "Art/Test/Square", {0, 0, 0}, Color::white());
    Camera* camera = makeCamera({0, 0, -10}, 4.5f, {1, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Once an effect is set, only what it draws reaches the output. One that draws nothing or
        // throws leaves black, not the camera's red, and the exception ends as a logged error
        // while the test goes on.
        camera->postEffect = c.effect;
        h.frame();
        Picture frame = render.capture();
        EXPECT_EQ(pixelAt(frame, {0, 0}), c.square);
        EXPECT_EQ(pixelAt(frame, {3, 3}), c.background);
    }
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "broken effect"));
}

TEST_F(RenderSystemTest, OverlaysPaintAfterTheWorldInTheirOrder) {
    std::vector<int> journal;
    paintJournal = &journal;
    makeCamera({0, 0, -10}, 4.5f, {0, 0, 1});
    h.frame();
    // Cleared before journal goes out of scope, as the painters join later engines too and would
    // otherwise write to a vector that is gone.
    paintJournal = nullptr;
    EXPECT_EQ(journal, (std::vector<int>{-1, 5}));
    Picture frame = render.capture();
    EXPECT_EQ(frame.at(10, 10), (Rgba8{200, 200, 0, 255})) << "the later painter on top, over the world";
    EXPECT_EQ(frame.at(300, 170), (Rgba8{0, 0, 255, 255}));
}

TEST_F(RenderSystemTest, WritesTheLastFrameAsPng) {
    makeCamera({0, 0, -10}, 4.5f, {0.2f, 0.4f, 0.6f});
    makeSprite("Circle", "Art/Test/Circle", {1, 1, 0}, {1, 0.5f, 0, 1});
    h.frame();
    auto file = support::scratchFolder() / "shot.png";
    ASSERT_TRUE(render.screenshot(file));
    auto written = readPng(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(written);
    Picture frame = render.capture();
    EXPECT_EQ(written->width, kWidth);
    EXPECT_EQ(written->height, kHeight);
    EXPECT_EQ(written->rgba, frame.rgba);
    EXPECT_FALSE(render.screenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "/nonexistent-folder/shot.png"));
}

TEST(ScreenTest, HeadlessOutputIs1280By720UntilSet) {
    // A bare harness, because RenderFixture sets the output to 320 x 180 in its constructor and
    // would hide the default size.
    test::Harness h;
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_FALSE(Screen::fullScreen());
    Screen::setResolution(640, 360, true);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    EXPECT_TRUE(Screen::fullScreen());
    Screen::setFullScreen(false);
    EXPECT_FALSE(Screen::fullScreen());
    h.frame();
    EXPECT_EQ(RenderSystem::find()->capture().width, 640);
    EXPECT_FALSE(Screen::resolutions().empty());
}
