// Software pictures and golden comparison.
#include "support/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/renderer_life.h"
#include "support/folders.h"

namespace engine::test {

namespace {
// Draws into a surface in memory through SDL's software renderer and compares the result with a
// stored PNG. The renderer draws into the surface, so the surface is made first and freed last,
// and the methods that read pixels flush the queued drawing beforehand. Colour channels from 0 to
// 1 are clamped and rounded to bytes here, so 0.5 becomes 128.
Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255));
}
}  // namespace

SoftwarePicture::SoftwarePicture(int width, int height, Color background, std::filesystem::path goldenFolder)
    : goldenFolder_(std::move(goldenFolder)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    fill(0, 0, width, height, background);
}

SoftwarePicture::~SoftwarePicture() {
    // Called while the renderer still exists, before SDL frees it.
    rendererDestroyed(renderer_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

int SoftwarePicture::width() const {
    return surface_->w;
}
int SoftwarePicture::height() const {
    return surface_->h;
}

void SoftwarePicture::fill(int x, int y, int w, int h, Color c) {
    // Without blending the fill replaces what was there, alpha included, so a half transparent
    // colour is stored as given.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_Rect r{x, y, w, h};
    SDL_RenderFillRect(renderer_, &r);
}

unsigned SoftwarePicture::pixel(int x, int y) const {
    SDL_RenderFlush(renderer_);
    // Rows are pitch bytes apart, which may be more than 4 x width. RGBA32 means the bytes lie in
    // the order r, g, b, a on any machine, so opaque red comes back as 0xFF0000FF.
    const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
}

::testing::AssertionResult SoftwarePicture::matchesGolden(const std::string& name, int tolerance,
                                                          int maxBadPixels) const {
    SDL_RenderFlush(renderer_);
    const std::filesystem::path golden = goldenFolder_ / (name + ".png");
    // The variable's presence is enough, whatever its value: the golden is then written and
    // nothing is compared.
    if (std::getenv("TESSALOOM_UPDATE_GOLDEN")) {
        if (IMG_SavePNG(surface_, golden.c_str()) != 0)
            return ::testing::AssertionFailure() << "cannot write " << golden << ": " << IMG_GetError();
        return ::testing::AssertionSuccess() << "wrote " << golden;
    }
    // Run just on the failing paths that call it, so a passing comparison leaves no picture
    // behind.
    auto actual = [&] {
        auto file = support::failureFile(name + ".actual.png");
        IMG_SavePNG(surface_, file.c_str());
        return file;
    };
    SDL_Surface* loaded = IMG_Load(golden.c_str());
    if (!loaded) {
        return ::testing::AssertionFailure()
               << "no golden " << golden << " (" << IMG_GetError() << "); this run's picture is " << actual();
    }
    // The PNG may load in another pixel format; after this both pictures have four bytes a pixel
    // in the same order.
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (expected->w != surface_->w || expected->h != surface_->h) {
        SDL_FreeSurface(expected);
        return ::testing::AssertionFailure() << "golden " << golden << " has another size";
    }
    int bad = 0, worst = 0;
    for (int y = 0; y < surface_->h; ++y) {
        const Uint8* a = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint8* b = static_cast<const Uint8*>(expected->pixels) + y * expected->pitch;
        for (int x = 0; x < surface_->w * 4; x += 4) {
            int d = 0;
            // A pixel's difference is its largest channel difference. With a tolerance of 2,
            // differences of 1, 2, 0, 0 pass and a single 3 makes the pixel bad.
            for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(int(a[x + k]) - int(b[x + k])));
            worst = std::max(worst, d);
            if (d > tolerance) ++bad;
        }
    }
    SDL_FreeSurface(expected);
    if (bad > maxBadPixels) {
        return ::testing::AssertionFailure() << bad << " pixels differ from " << golden << " (worst by "
                                             << worst << "); this run's picture is " << actual();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine::test
