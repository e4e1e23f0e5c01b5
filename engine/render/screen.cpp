// The screen statics, answered by the render system's output.
#include "engine/render/screen.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/render_system.h"

namespace engine {

// Answers size and mode questions from the render system, or from fixed defaults when there is
// none, in which case the setters do nothing. Display queries ask SDL about display 0 and fall
// back to the output's size.
int Screen::width() {
    RenderSystem* r = RenderSystem::find();
    return r ? r->width() : RenderSystem::kDefaultWidth;
}

int Screen::height() {
    RenderSystem* r = RenderSystem::find();
    return r ? r->height() : RenderSystem::kDefaultHeight;
}

bool Screen::fullScreen() {
    RenderSystem* r = RenderSystem::find();
    return r && r->fullScreen();
}

void Screen::setResolution(int width, int height, bool fullScreen) {
    RenderSystem* r = RenderSystem::find();
    if (!r) return;
    // The size is applied with full screen off; the requested mode comes last.
    r->setFullScreen(false);
    r->setOutputSize(width, height);
    r->setFullScreen(fullScreen);
}

void Screen::setFullScreen(bool fullScreen) {
    if (RenderSystem* r = RenderSystem::find()) r->setFullScreen(fullScreen);
}

Resolution Screen::currentResolution() {
    SDL_DisplayMode mode;
    // Without SDL's video part, or when the query fails, the output's size answers instead.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
    return {width(), height()};
}

std::vector<Resolution> Screen::resolutions() {
    std::vector<Resolution> out;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
            Resolution r{mode.w, mode.h};
            // Modes differing only in refresh rate or pixel format collapse into one: 1920 x 1080
            // at 60 and 144 Hz is listed once.
            if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
        }
        std::sort(out.begin(), out.end(), [](Resolution a, Resolution b) {
            return a.width != b.width ? a.width < b.width : a.height < b.height;
        });
    }
    // Callers get at least one entry, even headless.
    if (out.empty()) out.push_back(currentResolution());
    return out;
}

}  // namespace engine
