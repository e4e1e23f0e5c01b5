// The program: opens the game's window (or runs headless), loads the first scene of the build list and runs
// frames until the window is closed.
//
//   tessaloom [--headless] [--frames N] [--screenshot out.png]
//
// --headless draws on the software renderer without a window (1280 x 720) and steps 1/60 s per frame, so
// runs repeat exactly; --frames N stops after N frames; --screenshot writes the last frame as PNG (headless).
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"

namespace {

struct Options {
    bool headless = false;
    std::optional<long long> frames;
    std::string screenshot;
};

constexpr const char* kUsage = "usage: tessaloom [--headless] [--frames N] [--screenshot out.png]\n";
constexpr double kFrameTime = 1.0 / 60;

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames" && i + 1 < argc) {
            std::string_view n = argv[++i];
            long long count = 0;
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), count);
            if (ec != std::errc() || end != n.data() + n.size() || count < 1) {
                std::fprintf(stderr, "--frames needs a positive whole number, not \"%s\"\n", argv[i]);
                return std::nullopt;
            }
            o.frames = count;
        } else if (a == "--screenshot" && i + 1 < argc) {
            o.screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "unknown or incomplete option \"%s\"\n", argv[i]);
            return std::nullopt;
        }
    }
    if (!o.screenshot.empty() && !o.headless) {
        std::fprintf(stderr, "--screenshot needs --headless\n");
        return std::nullopt;
    }
    return o;
}

// The game's folders: $TESSALOOM_DATA, else the data folder the build was made from; $TESSALOOM_SAVE_DIR
// (tests, portable installs), else the user's preference folder for the game.
void nameFolders() {
    const char* data = std::getenv("TESSALOOM_DATA");
    engine::files::setDataPath(data && *data ? std::filesystem::path(data) : TESSALOOM_DATA_DIR);
    const char* saves = std::getenv("TESSALOOM_SAVE_DIR");
    std::filesystem::path folder = saves && *saves ? std::filesystem::path(saves)
                                                   : engine::files::preferencePath("Orvanne", "Tessaloom");
    if (!folder.empty()) engine::files::setPersistentDataPath(folder);
}

int runHeadless(engine::Engine& engine, const Options& options) {
    const long long frames = options.frames.value_or(1);
    for (long long i = 0; i < frames; ++i) engine.runFrame(kFrameTime);
    if (!options.screenshot.empty() && !engine.system<engine::RenderSystem>()->screenshot(options.screenshot))
        return 1;
    return 0;
}

int runWindow(engine::Engine& engine, const Options& options) {
    auto* render = engine.system<engine::RenderSystem>();
    if (!render->openWindow("Tessaloom", engine::RenderSystem::kDefaultWidth,
                            engine::RenderSystem::kDefaultHeight))
        return 1;
    auto* input = engine.system<engine::InputSystem>();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        SDL_Event event;
        bool quit = false;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) quit = true;
            if (input) input->handleEvent(event);
        }
        if (quit || (input && input->quitRequested())) break;
        Uint64 now = SDL_GetPerformanceCounter();
        engine.runFrame((now - last) / ticks);
        last = now;
        // Without vsync, hold the frame rate near 60 a second rather than spinning.
        if (!render->vsync()) {
            double spent = (SDL_GetPerformanceCounter() - now) / ticks;
            if (spent < kFrameTime) SDL_Delay(static_cast<Uint32>((kFrameTime - spent) * 1000));
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parse(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!options->headless && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL cannot start: %s\n", SDL_GetError());
        return 1;
    }
    nameFolders();
    int result;
    {
        engine::Engine engine;
        if (engine.scenes().sceneCount() == 0) engine::log::error("The build list has no scenes");
        engine.scenes().loadScene(0);
        result = options->headless ? runHeadless(engine, *options) : runWindow(engine, *options);
    }
    SDL_Quit();
    return result;
}
