// The screen: the output's size in pixels, resolution and full-screen mode. Headless runs report the size
// of their off-screen picture (1280 x 720 unless set).
#pragma once

#include <vector>

namespace engine {

struct Resolution {
    int width = 0, height = 0;
    bool operator==(const Resolution&) const = default;
};

class Screen {
  public:
    static int width();
    static int height();
    static bool fullScreen();
    static void setResolution(int width, int height, bool fullScreen);
    static void setFullScreen(bool fullScreen);
    // The display's own size, and the sizes it offers.
    static Resolution currentResolution();
    static std::vector<Resolution> resolutions();
};

}  // namespace engine
