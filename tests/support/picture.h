// Picture tests of the interface: a software renderer drawing into a surface, and comparison with golden PNGs
// (in tests/engine/data/golden_ui/ unless the test names another folder). Run with TESSALOOM_UPDATE_GOLDEN=1
// to write the goldens from the current pictures (then look at them before committing).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::test {

class SoftwarePicture {
  public:
    SoftwarePicture(int width, int height, Color background,
                    std::filesystem::path goldenFolder = std::filesystem::path(TESSALOOM_TESTS_DIR) /
                                                         "engine/data/golden_ui");
    ~SoftwarePicture();
    SoftwarePicture(const SoftwarePicture&) = delete;
    SoftwarePicture& operator=(const SoftwarePicture&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    int width() const;
    int height() const;
    // Fills a rectangle (top-left origin) with a colour, for backgrounds.
    void fill(int x, int y, int w, int h, Color color);
    // The pixel at (x, y) from the top left as 0xRRGGBBAA.
    unsigned pixel(int x, int y) const;

    // Compares with <golden folder>/<name>.png: each channel may differ by `tolerance`, and at most
    // `maxBadPixels` pixels may differ by more. The picture is saved next to the build for a look when it
    // does not match.
    ::testing::AssertionResult matchesGolden(const std::string& name, int tolerance = 8,
                                             int maxBadPixels = 40) const;

  private:
    std::filesystem::path goldenFolder_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

}  // namespace engine::test
