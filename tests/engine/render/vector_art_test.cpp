// Vector pictures: what the SVG check accepts and refuses (with the place), rasters of exact sizes, the
// per-frame budget of new sizes, and a picture SDL_image cannot draw.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/render/vector_art.h"
#include "engine/testing/harness.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;

namespace {

// The red rectangle fills the whole viewBox, so each pixel sampled from a raster, even in its last
// corner, must be opaque red whatever the size.
constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20"><rect width="40" height="20" fill="#ff0000"/></svg>)";

Uint32 pixel(SDL_Surface* s, int x, int y) {
    return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

}  // namespace

TEST(SvgCheck, SizesOfGoodPictures) {
    // Width and height win over the viewBox: the second case is 64 x 32, not 8 x 4. From a viewBox
    // alone the size is its third and fourth number, 10 x 12.5, whatever its corner. A byte order
    // mark, commas between the numbers and a '<' inside CDATA do not disturb the check.
    struct Case {
        const char* text;
        float width, height;
    } cases[] = {
        {kSquare, 40, 20},
        {"<?xml version=\"1.0\"?>\n<!-- drawn by us -->\n<svg width=\"64px\" height='32' viewBox=\"0 0 8 4\">"
         "<g><path d=\"M0 0 L8 4\"/></g></svg>",
         64, 32},
        {"\xEF\xBB\xBF<svg viewBox=\"-5,-5,10,12.5\"><![CDATA[ <not a tag> ]]><circle r=\"2\"/></svg>", 10,
         12.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto size = inspectSvg(c.text, error);
        ASSERT_TRUE(size) << error;
        EXPECT_FLOAT_EQ(size->width, c.width);
        EXPECT_FLOAT_EQ(size->height, c.height);
    }
}

TEST(SvgCheck, BadPicturesAreRefusedWithThePlace) {
    // The error is a part looked for within the message. Places are line:column counted from 1,
    // with a tab as one column, so <text> after a newline and a tab is at 2:2. Something never
    // closed is reported where it begins, not where the text ends.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"<svg><rect/></svg>", "1:1: the <svg> element has neither a viewBox nor a width and height"},
        {"<svg viewBox=\"0 0 10\"/>", "1:6: viewBox: expected four numbers"},
        {"<svg viewBox=\"0 0 10 -2\"/>", "1:6: viewBox: expected four numbers with a positive"},
        {"<svg width=\"50%\" height=\"10\"/>", "1:6: width: expected a positive number of pixels"},
        {"<svg width=\"10\" viewBox=\"0 0 1 1\"/>", "1:1: the <svg> element needs both a width and a height"},
        {"<html viewBox=\"0 0 1 1\"/>", "1:1: the root element is <html>, not <svg>"},
        {"<svg viewBox=\"0 0 1 1\">\n  <g>\n  </svg>", "3:3: </svg> closes <g> (opened at 2:3)"},
        {"<svg viewBox=\"0 0 1 1\">\n<rect fill=\"#fff/>\n</svg>", "2:7: the value of fill is never closed"},
        {"<svg viewBox=\"0 0 1 1\">\n<rect width=\"3\"\n</svg>", "2:1: <rect is never closed"},
        {"<svg viewBox=\"0 0 1 1\"><rect fill=red/></svg>", "1:30: the value of fill is not in quotes"},
        {"<svg viewBox=\"0 0 1 1\"><g>", "1:24: <g> is never closed"},
        {"<svg viewBox=\"0 0 1 1\"/>\n<svg viewBox=\"0 0 1 1\"/>", "2:1: a second root element <svg>"},
        {"hello <svg viewBox=\"0 0 1 1\"/>", "1:1: text outside the <svg> element"},
        {"<svg viewBox=\"0 0 1 1\"><!-- never ends </svg>", "1:24: a comment that is never closed"},
        {"<svg viewBox=\"0 0 1 1\">\n\t<text>Hi</text></svg>",
         "2:2: <text> is not drawn by the game's picture loader"},
        {"<svg viewBox=\"0 0 1 1\"><radialGradient id=\"r\"/></svg>", "1:24: <radialGradient> is not drawn"},
        {"", "1:1: no <svg> element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(inspectSvg(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(VectorPictureTest, RastersHaveExactlyTheSizeAskedForAndAreKeptPerSize) {
    VectorPicture picture("square.svg", kSquare, {40, 20});
    bool provisional = true;
    // 37 x 19 and 80 x 10 do not have the picture's 2:1 shape, yet the raster must be filled to
    // its edges: the picture is stretched to the size asked for.
    for (auto [w, h] : {std::pair(40, 20), std::pair(37, 19), std::pair(123, 61), std::pair(80, 10)}) {
        SurfaceRef s = picture.frame(0, 0, 1, 1, w, h, false, provisional);
        ASSERT_TRUE(s);
        EXPECT_FALSE(provisional);
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_EQ(pixel(s.get(), w / 2, h / 2), 0xFFFF0000u) << w << " x " << h;
        EXPECT_EQ(pixel(s.get(), w - 1, h - 1) >> 24, 255u) << "filled to the last pixel";
    }
    EXPECT_EQ(picture.frame(0, 0, 1, 1, 80, 10, false, provisional),
              picture.frame(0, 0, 1, 1, 80, 10, false, provisional))
        << "the same raster again";
    // Beyond what SDL_image rasterises safely, a smaller raster is stretched.
    SurfaceRef huge = picture.frame(0, 0, 1, 1, 9000, 1000, false, provisional);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->w, 9000);
    EXPECT_EQ(pixel(huge.get(), 8999, 999), 0xFFFF0000u);
}

TEST(VectorPictureTest, BeyondTheFramesBudgetANewSizeIsScaledForNowAndDrawnExactlyOnceItSettles) {
    VectorPicture picture("square.svg", kSquare, {40, 20});
    bool provisional = false;
    // beginFrame sets, for the class and not for one picture, how many new rasters the frame may
    // make and how many pixels they may have together. Here the count is 8 but the pixels are 0,
    // so a deferrable request for a further size has to make do with a scaled raster.
    VectorPicture::beginFrame(8, 0);
    ASSERT_TRUE(picture.frame(0, 0, 1, 1, 40, 20, true, provisional));
    EXPECT_FALSE(provisional) << "a picture without any raster is always drawn";
    SurfaceRef scaled = picture.frame(0, 0, 1, 1, 60, 30, true, provisional);
    ASSERT_TRUE(scaled);
    EXPECT_TRUE(provisional) << "60 x 30 pixels are beyond a budget of none";
    EXPECT_EQ(scaled->w, 60);
    EXPECT_EQ(pixel(scaled.get(), 30, 15), 0xFFFF0000u);
    EXPECT_FALSE(picture.frame(0, 0, 1, 1, 60, 30, false, provisional) == nullptr);
    EXPECT_FALSE(provisional) << "not deferrable: drawn at once";

    // The budget is 1800 pixels and 50 x 36 uses exactly all of them, which is still within it.
    // Nothing is left for the 1352 pixels of 52 x 26.
    VectorPicture::beginFrame(8, 60 * 30);
    picture.frame(0, 0, 1, 1, 50, 36, true, provisional);
    EXPECT_FALSE(provisional) << "within the budget";
    picture.frame(0, 0, 1, 1, 52, 26, true, provisional);
    EXPECT_TRUE(provisional) << "the budget is spent";
    // Now pixels are plentiful, 1048576 against the 861 of 41 x 21, so it is the count of 1 that
    // holds back the second new size.
    VectorPicture::beginFrame(1, 1 << 20);
    picture.frame(0, 0, 1, 1, 41, 21, true, provisional);
    EXPECT_FALSE(provisional);
    picture.frame(0, 0, 1, 1, 43, 22, true, provisional);
    EXPECT_TRUE(provisional) << "one new raster this frame, and it is made";
    // A camera that stops: the size asked for last is asked for again in the next frame, which draws it.
    for (int frame = 0; frame < 2; ++frame) {
        VectorPicture::beginFrame(8, 0);
        picture.frame(0, 0, 1, 1, 90, 45, true, provisional);
    }
    // Only the second frame's answer is seen here: the repeated request for 90 x 45 is drawn
    // exactly although the pixel budget is 0 in that frame too.
    EXPECT_FALSE(provisional);
}

TEST(VectorPictureTest, APictureSdlImageCannotDrawIsLoggedOnceAndItsSpriteShowsTheBox) {
    test::Harness h;
    auto picture = std::make_shared<VectorPicture>("Art/Odd.svg", "not a picture", SvgSize{30, 20});
    SpriteDescriptor box;
    box.color = {10, 200, 30, 255};
    Sprite sprite("Art/Odd", VectorFrame{picture}, 30, 20, 100, {0.5f, 0.5f}, {}, box);
    EXPECT_TRUE(sprite.isVector());
    // Declared outside the block so that leak checking is off only while surface() runs. That call
    // is where the picture turns out to be undrawable; before it the sprite still counts as a
    // vector one.
    SDL_Surface* s = nullptr;
    {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler libraryLeak;  // SDL_image 2.6 keeps the parse of a picture it refuses
#endif
        s = sprite.surface();
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 30) << "the box keeps the picture's size";
    // The box colour {10, 200, 30, 255} as one word: alpha 0xFF, then 0x0A, 0xC8 and 0x1E.
    EXPECT_EQ(pixel(s, 15, 10), 0xFF0AC81Eu);
    EXPECT_FALSE(sprite.isVector());
    EXPECT_FALSE(picture->drawable());
    bool provisional = false;
    // Asking again gives no surface and no second log entry, as the count of 1 below shows.
    EXPECT_FALSE(picture->frame(0, 0, 1, 1, 30, 20, false, provisional));
    EXPECT_EQ(h.log().count(LogLevel::Error), 1);
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "Art/Odd.svg: cannot be drawn"));
}
