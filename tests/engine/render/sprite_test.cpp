// Sprites: vector pictures at their own size and at the size drawn, sheet frames, placeholder drawings from
// descriptors, a PNG that wins, the descriptor's box or the magenta box for missing or broken art with errors
// that name the file and the place, sprite fields, and textures that outlive their renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/placeholder_art.h"
#include "engine/render/renderer_life.h"
#include "engine/render/sprite.h"
#include "engine/testing/harness.h"
#include "render_fixture.h"
#include "support/folders.h"

using namespace engine;

namespace {

// The surface holds 32 bit words with alpha in the top byte, then red, green and blue, so
// 0xFFDC2828 comes back as {220, 40, 40, 255}. The pitch is in bytes and may include padding,
// hence the division by 4 to step over whole rows of words. Coordinates are not checked and must
// lie inside the surface.
Rgba8 pixel(const Sprite& s, int x, int y) {
    auto* row = static_cast<const std::uint32_t*>(s.surface()->pixels) + y * (s.surface()->pitch / 4);
    std::uint32_t p = row[x];
    return {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)};
}

constexpr Rgba8 kMagenta{255, 0, 255, 255};

struct SpriteTest : ::testing::Test {
    test::Harness h;
    SpriteRef load(const std::string& path) { return h.engine().resources().load<Sprite>(path); }
};

struct Sample {
    int x, y;
    Rgba8 expected;
};

struct ShapeCase {
    const char* path;
    int width, height;
    float pixelsPerUnit;
    Vec2 pivot;
    std::vector<Sample> samples;
};

}  // namespace

TEST_F(SpriteTest, DrawsPlaceholdersFromDescriptors) {
    const Rgba8 clear{0, 0, 0, 0};
    const ShapeCase cases[] = {
        {"Art/Test/Square",
         20,
         20,
         20,
         {0.5f, 0.5f},
         {{10, 10, {255, 255, 255, 255}}, {0, 0, {255, 255, 255, 255}}}},
        {"Art/Test/Circle",
         40,
         40,
         20,
         {0.5f, 0.5f},
         {{20, 20, {255, 255, 255, 255}}, {0, 0, clear}, {39, 39, clear}}},
        {"Art/Test/Egg",
         40,
         60,
         20,
         {0.5f, 0.5f},
         {{20, 30, {224, 192, 112, 255}},
          {20, 1, {96, 64, 32, 255}},
          {1, 30, {96, 64, 32, 255}},
          {0, 0, clear}}},
        {"Art/Test/Badge",
         120,
         60,
         20,
         {0.5f, 0.0f},
         {{0, 0, clear}, {60, 0, {240, 240, 240, 255}}, {10, 30, {48, 96, 192, 255}}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.path);
        SpriteRef s = load(c.path);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->width(), c.width);
        EXPECT_EQ(s->height(), c.height);
        EXPECT_FLOAT_EQ(s->pixelsPerUnit(), c.pixelsPerUnit);
        EXPECT_EQ(s->pivot(), c.pivot);
        for (const Sample& p : c.samples) {
            // Where nothing is drawn only alpha is compared, because the colour stored under a
            // fully clear pixel has no visible effect.
            if (p.expected.a == 0)
                EXPECT_EQ(pixel(*s, p.x, p.y).a, 0) << p.x << ", " << p.y;
            else
                EXPECT_EQ(pixel(*s, p.x, p.y), p.expected) << p.x << ", " << p.y;
        }
    }
    // Drawing from a descriptor alone is allowed: it warns that the picture is not drawn yet but
    // logs no error.
    EXPECT_EQ(h.log().count(LogLevel::Error), 0);
    EXPECT_TRUE(h.log().contains(LogLevel::Warning, "Sprite Art/Test/Square: not drawn yet"));
}

TEST_F(SpriteTest, LabelIsDrawnInTheMiddleInAContrastingInk) {
    SpriteRef s = load("Art/Test/Badge");
    int ink = 0;
    // Looks only at columns 10 to 109 and rows 15 to 44, away from the badge's own light outline.
    // The blue fill (48, 96, 192) already fails on its red channel, so what is counted is
    // lettering; more than 60 of the 3000 pixels are enough.
    for (int y = 15; y < 45; ++y)
        for (int x = 10; x < 110; ++x)
            if (Rgba8 p = pixel(*s, x, y); p.r > 200 && p.g > 200 && p.b > 200) ++ink;  // light type on blue
    EXPECT_GT(ink, 60) << "the label's letters";
}

TEST_F(SpriteTest, APngAtThePathWinsOverTheDrawing) {
    SpriteRef s = load("Art/Test/Halves");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->isVector()) << "the PNG wins over the SVG beside it too";
    EXPECT_EQ(s->width(), 20);
    EXPECT_EQ(s->height(), 10);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 10) << "from the descriptor";
    EXPECT_EQ(s->pivot(), Vec2(0, 0));
    EXPECT_EQ(s->worldSize(), Vec2(2, 1));
    EXPECT_EQ(pixel(*s, 2, 5), (Rgba8{220, 40, 40, 255}));
    EXPECT_EQ(pixel(*s, 12, 8), (Rgba8{40, 40, 220, 255}));
    EXPECT_EQ(s->alphaAt(18, 1), 0);
    EXPECT_EQ(s->alphaAt(18, 6), 255);
    EXPECT_EQ(s->alphaAt(-1, 6), 0) << "outside the picture";
}

TEST_F(SpriteTest, MissingOrBrokenArtIsAMagentaBoxAndAnErrorNamesIt) {
    struct Case {
        const char* path;
        const char* error;
    } cases[] = {{"Art/Test/Nowhere", "Art/Test/Nowhere"}, {"Art/Test/Broken", "Broken.sprite.json:3:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SpriteRef s = load(c.path);
        ASSERT_TRUE(s) << "a visible stand-in, never nothing";
        EXPECT_EQ(s->path(), c.path);
        EXPECT_EQ(s->width(), 100);
        EXPECT_EQ(pixel(*s, 50, 50), kMagenta);
        EXPECT_TRUE(h.log().contains(LogLevel::Error, c.error));
    }
}

// The picture drawn at width x height through the software renderer's path, onto a clear picture.
Picture drawnAt(const Sprite& s, int width, int height) {
    // RGBA32 means the byte order red, green, blue, alpha on every machine, the order Picture
    // keeps, so rows can be copied as bytes without conversion.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_Texture* t = s.preparedTexture(renderer, width, height, Rgba8{}, false, false);
    // Without blending, the texture's colour and alpha land unchanged. Blended onto the clear
    // target, the colour of a half covered rim pixel would be darkened by its alpha.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, t, nullptr, nullptr);
    Picture p{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
    // Rows are copied one at a time because the surface's pitch may be larger than width * 4,
    // while Picture has no gaps between rows.
    for (int y = 0; y < height; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch, width * 4,
                    &p.rgba[static_cast<size_t>(y) * width * 4]);
    // The sprite must let go of its texture before SDL_DestroyRenderer, which frees the textures
    // the renderer made; a sprite that still held one could use or free it again. The target goes
    // last, as the renderer draws into it.
    rendererDestroyed(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return p;
}

// Pixels only partly covered: the soft rim of every edge.
int partlyCovered(const Picture& p) {
    // Starts at byte 3 to step through alpha alone; values 1 to 254 count, fully clear and fully
    // opaque pixels do not.
    int n = 0;
    for (size_t i = 3; i < p.rgba.size(); i += 4) n += p.rgba[i] > 0 && p.rgba[i] < 255;
    return n;
}

TEST_F(SpriteTest, AVectorPictureTakesItsSizeFromTheFileAndHowItSitsFromTheDescriptor) {
    SpriteRef s = load("Art/Test/Star");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isVector());
    EXPECT_EQ(s->width(), 80);
    EXPECT_EQ(s->height(), 60);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 20);
    EXPECT_EQ(s->pivot(), Vec2(0.5f, 0));
    EXPECT_EQ(s->worldSize(), Vec2(4, 3));
    EXPECT_EQ(pixel(*s, 40, 15), (Rgba8{0xf2, 0xc1, 0x4e, 255})) << "the star's fill";
    EXPECT_EQ(pixel(*s, 46, 30), (Rgba8{0x2b, 0x1d, 0x3a, 255})) << "its eye";
    EXPECT_EQ(s->alphaAt(2, 2), 0);
    EXPECT_EQ(h.log().count(LogLevel::Error), 0);
    EXPECT_EQ(h.log().count(LogLevel::Warning), 0);
}

TEST_F(SpriteTest, AVectorPictureIsDrawnAnewAtTheSizeItIsDrawnNotScaledUp) {
    SpriteRef vector = load("Art/Test/Star");
    // The bitmap star starts from the same 80 x 60 pixels as the vector one but has no vector
    // source behind it, so at 240 x 180 it can only be enlarged.
    SDL_Surface* own = SDL_ConvertSurfaceFormat(vector->surface(), SDL_PIXELFORMAT_ARGB8888, 0);
    Sprite bitmap("bitmap star", own, 20, {0.5f, 0});
    const int natural = partlyCovered(drawnAt(*vector, 80, 60));
    const int drawn = partlyCovered(drawnAt(*vector, 240, 180));
    const int scaled = partlyCovered(drawnAt(bitmap, 240, 180));
    EXPECT_GT(natural, 50);
    // Three times as large, a drawn rim is about three times as long and still a pixel wide; a scaled one is
    // also three pixels thick.
    EXPECT_LT(drawn, natural * 5);
    // With a natural rim of 100 pixels, a fresh drawing at three times the size has about 300 and
    // a scaled one about 900: 300 is below the limit of 500, and twice 300 is still below 900.
    EXPECT_LT(drawn * 2, scaled);
    const Picture big = drawnAt(*vector, 240, 180);
    EXPECT_EQ(big.at(120, 45), (Rgba8{0xf2, 0xc1, 0x4e, 255}));
}

TEST_F(SpriteTest, SheetFramesAreCutByNumberAlongTheRows) {
    const Rgba8 colours[] = {{0xd9, 0x4f, 0x4f, 255}, {0xe8, 0x9b, 0x3c, 255}, {0xe8, 0xd8, 0x3c, 255},
                             {0x5b, 0xbf, 0x5b, 255}, {0x4f, 0x8f, 0xd9, 255}, {0x9b, 0x5b, 0xd9, 255}};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        SpriteRef s = load("Art/Test/Walk#" + std::to_string(k));
        ASSERT_TRUE(s->isVector());
        EXPECT_EQ(s->width(), 20);
        EXPECT_EQ(s->height(), 30);
        EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 20);
        EXPECT_EQ(s->pivot(), Vec2(0.5f, 0));
        EXPECT_EQ(pixel(*s, 6, 15), colours[k]);
        int dots = 0;
        bool white = false;
        // Walks down column 10 and counts where white begins, not white pixels: a dot adds one on
        // its first row and nothing on the rows after it, until a row that is not white has been
        // seen again.
        for (int y = 4; y < 27; ++y) {
            Rgba8 p = pixel(*s, 10, y);
            // The smallest channel decides, so only near white passes; each of the six fills has a
            // channel of 0x5b or less.
            bool now = std::min({p.r, p.g, p.b}) > 200;
            dots += now && !white;
            white = now;
        }
        EXPECT_EQ(dots, k + 1) << "frame k has k + 1 dots";
    }
    EXPECT_EQ(pixel(*load("Art/Test/Walk"), 6, 15), colours[0])
        << "the sheet's path alone is its first frame";
    EXPECT_EQ(h.log().count(LogLevel::Error), 0);

    // Six frames are numbered 0 to 5, so 6 is the first number beyond the sheet. This load comes
    // after the check for no errors because it logs one.
    SpriteRef beyond = load("Art/Test/Walk#6");
    EXPECT_TRUE(h.log().contains(LogLevel::Error,
                                 "Sprite Art/Test/Walk#6: Art/Test/Walk has 6 frame(s), no frame 6"));
    EXPECT_FALSE(beyond->isVector());
    EXPECT_EQ(pixel(*beyond, 5, 5), (Rgba8{0xa0, 0xa0, 0xa0, 255})) << "the descriptor's box";
}

TEST_F(SpriteTest, ABrokenOrRefusedPictureIsItsDescriptorsBoxAndAnErrorNamesTheFileAndThePlace) {
    struct Case {
        const char* path;
        const char* error;
        int width;
        Rgba8 middle;
    } cases[] = {
        {"Art/Test/Truncated", "Truncated.svg:3:5: <rect is never closed", 40, {0x6a, 0x9f, 0xd8, 255}},
        {"Art/Test/Gradient", "Gradient.svg:2:3: <linearGradient> is not drawn", 100, kMagenta},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SpriteRef s = load(c.path);
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->isVector());
        EXPECT_EQ(s->width(), c.width);
        // Half the width serves for both coordinates, so a box must be taller than that: the
        // sample is in row 20 for the 40 pixel box and in row 50 for the 100 pixel one.
        EXPECT_EQ(pixel(*s, c.width / 2, c.width / 2), c.middle);
        EXPECT_TRUE(h.log().contains(LogLevel::Error, c.error));
    }
}

TEST_F(SpriteTest, LoadsOnceAndSharesTheSprite) {
    SpriteRef a = load("Art/Test/Square");
    EXPECT_EQ(load("Art/Test/Square"), a);
}

TEST(SpriteDescriptorTest, MalformedDescriptorsNameTheFileAndTheMember) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"shape": "hexagon"})", "\"shape\": expected"},
        {R"({"size": [0, 10]})", "\"size\": expected whole numbers"},
        {R"({"size": [10.5, 10]})", "\"size\": expected whole numbers"},
        {R"({"size": [10]})", "\"size\": expected two numbers"},
        {R"({"color": "red"})", "\"color\": expected \"#rrggbb\""},
        {R"({"outline": "#12345"})", "\"outline\": expected"},
        {R"({"pivot": "middle"})", "\"pivot\": expected two numbers"},
        {R"({"pixelsPerUnit": -1})", "\"pixelsPerUnit\": expected a positive number"},
        {R"({"label": 7})", "\"label\": expected a string"},
        {R"({"colour": "#ffffff"})", "unknown member \"colour\""},
        {R"({"border": [1, 2, 3]})", "\"border\": expected four numbers"},
        {R"({"border": [1, 2, 3, -4]})", "\"border\": expected four numbers"},
        {R"({"frames": [0, 2]})", "\"frames\": expected whole numbers"},
        {R"({"frames": [2.5, 1]})", "\"frames\": expected whole numbers"},
        {R"([1, 2])", "expected an object"},
        {"{\n  \"shape\": \"rect\",,\n}", ":2:"},
    };
    auto file = support::scratchFolder() / "descriptor.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The stream is a temporary, closed at the end of this statement, so the text is
        // completely written before the descriptor is read. Opening the file again also truncates
        // what the case before left.
        std::ofstream(file) << c.text;
        // A new capture for each case keeps an error logged by an earlier case from satisfying the
        // checks of this one.
        LogCapture log;
        EXPECT_FALSE(readSpriteDescriptor(file));
        EXPECT_TRUE(log.contains(LogLevel::Error, file.string())) << "names the file";
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error));
    }
    std::filesystem::remove(file);
}

TEST_F(SpriteTest, SpriteFieldsReadAPathOrNull) {
    // The context looks up objects and components, which a sprite field does not need: a path or
    // null is enough, so both lookups may return nothing.
    struct NoRefs : FieldContext {
        GameObject* object(const std::string&) override { return nullptr; }
        Component* component(const std::string&) override { return nullptr; }
    } ctx;
    SpriteRef field;
    FieldTraits<SpriteRef>::read(field, Value("Art/Test/Circle"), ctx);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->width(), 40);
    EXPECT_EQ(FieldTraits<SpriteRef>::write(field).asString(), "Art/Test/Circle");
    // A null value clears a field that already held a sprite, whereas a number is refused with
    // FieldError.
    FieldTraits<SpriteRef>::read(field, Value(), ctx);
    EXPECT_FALSE(field);
    EXPECT_THROW(FieldTraits<SpriteRef>::read(field, Value(3), ctx), FieldError);
}

TEST_F(SpriteTest, ATextureIsRemadeForANewRendererAndNeverFreedTwice) {
    SpriteRef s = load("Art/Test/Square");
    auto makeRenderer = [] {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        return std::pair(target, SDL_CreateSoftwareRenderer(target));
    };
    auto [surfaceA, a] = makeRenderer();
    SDL_Texture* first = s->texture(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(s->texture(a), first) << "kept";
    // The sprite keeps the texture it made for a renderer and must let go of it here, before SDL
    // frees it. A new renderer may even get the address of the old one, so comparing renderer
    // pointers alone could not tell that the texture is dead.
    rendererDestroyed(a);
    SDL_DestroyRenderer(a);  // frees the texture with it
    auto [surfaceB, b] = makeRenderer();
    SDL_Texture* second = s->texture(b);
    ASSERT_NE(second, nullptr);
    int w = 0;
    EXPECT_EQ(SDL_QueryTexture(second, nullptr, nullptr, &w, nullptr), 0);
    EXPECT_EQ(w, 20);
    rendererDestroyed(b);
    SDL_DestroyRenderer(b);
    SDL_FreeSurface(surfaceA);
    SDL_FreeSurface(surfaceB);
    // Drops the test's own reference, so that unloadUnused finds exactly one sprite that nobody
    // holds. Both renderers and their textures are gone by now.
    s.reset();
    EXPECT_EQ(h.engine().resources().unloadUnused(), 1u)
        << "the sprite goes without touching the dead texture";
}
