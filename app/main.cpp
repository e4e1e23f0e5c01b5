// The program: opens the game's window (or runs headless), loads the first scene of the build list (or the
// one asked for) and runs frames until the window is closed or the headless run ends. The options are the
// table kOptions below (`tessaloom --help` prints it); a new option is one line there and a field of
// Options.
//
// Exit status: 0 when the run went to its end, 1 when it failed (a play script's step, a picture that
// cannot be written, a bad script, a scene or the data folder that cannot be loaded), 2 for bad options.
// A window shows what failed on an error screen instead of the game.
#include <SDL.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "app/error_screen.h"
#include "app/frame_pacer.h"
#include "app/play/headless_run.h"
#include "app/play/play_script.h"
#include "app/sanitizer_support.h"
#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/system/system.h"
#include "game/foundation/language/china_export_setting.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/util/random.h"
#include "game/frontend/developer_mode.h"

namespace {

// Filled by parse through the apply functions of kOptions, then read by main and the two run
// functions. The optional fields keep "not given" apart from a value: without frames a window runs
// until it is closed, a script has no frame limit, and a headless run without a script does one
// frame.
struct Options {
    bool headless = false;
    bool help = false;
    bool developer = false;
    bool china = false;
    std::optional<long long> frames;
    std::string screenshot;
    std::string scene;  // a name or a build index; empty: build index 0
    std::string saveDir;
    std::optional<Language> language;
    std::string play;
    std::string trace;
    std::optional<long long> seed;
    bool timing = false;
};

using Fault = std::optional<std::string>;  // what is wrong with an option's value

// A row of the table that parse looks words up in and usage prints. apply is a plain function
// pointer, so a lambda in a row cannot capture anything. The fault it returns is a sentence
// without its subject: parse puts the name in front, as in --frames needs a positive whole number,
// not "0".
struct Option {
    std::string_view name;
    std::string_view value;  // the word it takes, or empty for a flag
    bool headlessOnly;
    std::string_view help;
    Fault (*apply)(Options& options, std::string_view value);
};

// Used by the pacer alone: the engine gets the measured time of each frame, so a slow machine
// shows fewer frames but the game's clock keeps up.
constexpr double kFrameTime = 1.0 / 60;  // the window's pace

struct LanguageCode {
    std::string_view code;
    Language language;
};
// Codes are matched exactly, upper and lower case included. The fault text of languageCode and the
// help of --language repeat the list by hand, so a new code has to be written there too.
constexpr LanguageCode kLanguages[] = {
    {"zh-Hant", Language::TranditionalChinese},
    {"zh-Hans", Language::SimplifiedChinese},
    {"en", Language::English},
    {"ja", Language::Japanese},
    {"ko", Language::Korean},
    {"fr", Language::French},
};

// The field is a template argument and not a parameter, so each field gets its own function with
// the signature that Option::apply needs.
template <bool Options::*field>
Fault flag(Options& options, std::string_view) {
    options.*field = true;
    return std::nullopt;
}

// An empty value is stored as it is and then reads as if the option had not been given, since the
// run functions test these strings with empty().
template <std::string Options::*field>
Fault text(Options& options, std::string_view value) {
    options.*field = value;
    return std::nullopt;
}

// The whole text has to be the number: "10x" stops at the x and fails the end check, "+5" and " 5"
// do not start with a digit, and a value too large for long long sets ec. On a fault out keeps its
// old value.
Fault positiveNumber(std::string_view text, std::optional<long long>& out) {
    long long n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1)
        return "needs a positive whole number, not \"" + std::string(text) + "\"";
    out = n;
    return std::nullopt;
}

Fault languageCode(std::string_view text, std::optional<Language>& out) {
    for (const LanguageCode& l : kLanguages)
        if (l.code == text) {
            out = l.language;
            return std::nullopt;
        }
    return "\"" + std::string(text) + "\" is not one of zh-Hant, zh-Hans, en, ja, ko, fr";
}

// The order here is the order in the help, within each of its two groups. headlessOnly decides
// both the group in usage and the refusal in parse.
const Option kOptions[] = {
    {"--headless", "", false, "run without a window, on the software renderer (1280 x 720), 1/60 s a frame",
     flag<&Options::headless>},
    {"--frames", "N", false, "stop after N frames (headless without --play: run N frames, default 1)",
     [](Options& o, std::string_view v) { return positiveNumber(v, o.frames); }},
    {"--screenshot", "FILE", true, "write the last frame as PNG", text<&Options::screenshot>},
    {"--scene", "NAME|INDEX", true, "start at that scene, not at build index 0", text<&Options::scene>},
    {"--save-dir", "DIR", true, "the save folder of this run (as $TESSALOOM_SAVE_DIR)",
     text<&Options::saveDir>},
    {"--language", "CODE", true, "the text language, set as the setting sets it: zh-Hant zh-Hans en ja ko fr",
     [](Options& o, std::string_view v) { return languageCode(v, o.language); }},
    {"--play", "FILE", true, "play the script FILE (the README says how to write one)", text<&Options::play>},
    {"--trace", "FILE", true, "write every event as a JSON line to FILE (- for standard output)",
     text<&Options::trace>},
    {"--developer", "", false, "developer mode: the developer menu (N) and its scene jumps and resets",
     flag<&Options::developer>},
    {"--china", "", false, "run the China edition: simplified Chinese, with the edition's texts and labels",
     flag<&Options::china>},
    {"--seed", "N", true, "start the game's random draws from N, so that a run repeats exactly",
     [](Options& o, std::string_view v) { return positiveNumber(v, o.seed); }},
    {"--timing", "", true, "add the wall time of each scene's load and of the slowest frame to the trace",
     flag<&Options::timing>},
    {"--help", "", false, "print this and exit", flag<&Options::help>},
};

std::string usage() {
    std::string out = "usage: tessaloom [OPTION]...\n";
    // Two passes over the same table, so rows of both kinds may stand in any order and still print
    // in two groups.
    for (bool headlessOnly : {false, true}) {
        if (headlessOnly) out += "with --headless:\n";
        for (const Option& o : kOptions) {
            if (o.headlessOnly != headlessOnly) continue;
            std::string left =
                "  " + std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
            // Pads the left column to 24 characters, or to two spaces past a longer entry. "
            // --scene NAME|INDEX" has 20 characters and is filled to 24; one of 23 would grow to
            // 25, so the help text keeps its gap.
            left.resize(std::max<size_t>(left.size() + 2, 24), ' ');
            out += left + std::string(o.help) + "\n";
        }
    }
    return out;
}

// Stops at the first bad word, prints what is wrong and returns nothing, and main adds the usage.
// An option given twice is applied twice, so the later value wins.
std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i];
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (o.name == word) option = &o;
        if (!option) {
            std::fprintf(stderr, "unknown option \"%s\"\n", argv[i]);
            return std::nullopt;
        }
        std::string_view value;
        if (!option->value.empty()) {
            if (i + 1 == argc) {
                std::fprintf(stderr, "%s needs %s\n", argv[i], std::string(option->value).c_str());
                return std::nullopt;
            }
            // The next word is taken as the value whatever it looks like, even with leading
            // dashes, and the loop goes on after it.
            value = argv[++i];
        }
        if (Fault fault = option->apply(options, value)) {
            std::fprintf(stderr, "%s %s\n", std::string(option->name).c_str(), fault->c_str());
            return std::nullopt;
        }
    }
    // This needs a second pass because --headless may come after the options that depend on it:
    // "--scene 3 --headless" is valid. With --headless given, the loop ends before its first
    // round.
    for (int i = 1; i < argc && !options.headless; ++i)
        for (const Option& o : kOptions)
            if (o.headlessOnly && o.name == argv[i]) {
                std::fprintf(stderr, "%s needs --headless\n", argv[i]);
                return std::nullopt;
            }
    return options;
}

// The game's folders: $TESSALOOM_DATA, else the data folder the build was made from; --save-dir, else
// $TESSALOOM_SAVE_DIR (tests, portable installs), else the user's preference folder for the game. Returns
// what is wrong with the data folder, naming where it came from, or nothing.
std::optional<std::string> nameFolders(const Options& options) {
    const char* data = std::getenv("TESSALOOM_DATA");
    if (data && !*data)
        engine::log::warning("$TESSALOOM_DATA is empty; the data folder the build was made from is used");
    const std::filesystem::path dataFolder = data && *data ? std::filesystem::path(data) : TESSALOOM_DATA_DIR;
    // Set before the folder is checked: main builds the engine in either case, and a window then
    // shows the returned problem on the error screen.
    engine::files::setDataPath(dataFolder);
    const char* saves = std::getenv("TESSALOOM_SAVE_DIR");
    std::filesystem::path folder = !options.saveDir.empty() ? std::filesystem::path(options.saveDir)
                                   : saves && *saves        ? std::filesystem::path(saves)
                                                     : engine::files::preferencePath("Orvanne", "Tessaloom");
    // An empty folder leaves the persistent path as it was.
    if (!folder.empty()) engine::files::setPersistentDataPath(folder);

    const std::string named = data && *data ? "$TESSALOOM_DATA names " + dataFolder.string()
                                            : "the data folder " + dataFolder.string();
    // The overloads with an error code return false where the file system reports an error,
    // instead of throwing, so such a failure comes back as a message as well.
    std::error_code error;
    if (!std::filesystem::is_directory(dataFolder, error)) return named + ", which does not exist";
    if (!std::filesystem::exists(dataFolder / "scenes" / "build.json", error))
        return named + ", which holds no game data (no scenes/build.json)";
    return std::nullopt;
}

// Where the run starts: a build index, or a scene by name.
struct Start {
    int index = 0;
    std::string name;  // when not empty, instead of the index
};

// A text that is a whole number is an index, anything else a name. "3b" reads a 3 but does not end
// there, so it is looked up as a name; the 3 left in index does no harm, since a name that is not
// empty wins. A number too large for int is tried as a name too.
std::optional<Start> startScene(const engine::SceneManager& scenes, const std::string& asked) {
    Start start;
    if (asked.empty()) return start;
    auto [end, ec] = std::from_chars(asked.data(), asked.data() + asked.size(), start.index);
    if (ec == std::errc() && end == asked.data() + asked.size()) {
        if (start.index >= 0 && start.index < scenes.sceneCount()) return start;
        std::fprintf(stderr, "--scene %d: the build list has %d scenes\n", start.index, scenes.sceneCount());
        return std::nullopt;
    }
    std::error_code error;
    // A scene missing from the build list is accepted when its file exists, so a run can start at
    // scenes that the game's own list does not reach.
    if (scenes.indexOf(asked) < 0 &&
        !std::filesystem::exists(engine::SceneManager::scenePath(asked), error)) {
        std::fprintf(stderr, "--scene: there is no scene \"%s\"\n", asked.c_str());
        return std::nullopt;
    }
    start.name = asked;
    return start;
}

// Checks the data folder, the start scene, the script and the trace file in that order, and
// returns before any frame when one of them fails. The data folder comes first because startScene
// relies on the build list.
int runHeadless(engine::Engine& engine, const Options& options,
                const std::optional<std::string>& dataProblem) {
    if (dataProblem) {
        std::fprintf(stderr, "%s\n", dataProblem->c_str());
        return 1;
    }
    engine::SceneManager& scenes = engine.scenes();
    const std::optional<Start> start = startScene(scenes, options.scene);
    if (!start) return 2;

    // The whole script is checked before the first frame.
    std::optional<play::Script> script;
    if (!options.play.empty()) {
        std::ifstream in(options.play, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "--play: cannot read %s: %s\n", options.play.c_str(), std::strerror(errno));
            return 2;
        }
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // Scene names in the script are accepted by the same rule as in startScene: in the build
        // list, or with a scene file of their own.
        play::Parsed parsed = play::parse(text, options.play, [&](std::string_view name) {
            std::error_code error;
            return scenes.indexOf(name) >= 0 ||
                   std::filesystem::exists(engine::SceneManager::scenePath(name), error);
        });
        // Prints all errors found, so a script can be corrected in one go.
        for (const std::string& error : parsed.errors) std::fprintf(stderr, "%s\n", error.c_str());
        if (!parsed.script) return 1;
        script = std::move(parsed.script);
    }

    // Opened after the script has been accepted, because mode "w" empties the file: a script with
    // errors leaves an earlier trace as it was. Without --trace the pointer stays null and no
    // lines are written.
    std::FILE* trace = nullptr;
    if (options.trace == "-") {
        trace = stdout;
    } else if (!options.trace.empty() && !(trace = std::fopen(options.trace.c_str(), "w"))) {
        std::fprintf(stderr, "--trace: cannot write %s: %s\n", options.trace.c_str(), std::strerror(errno));
        return 2;
    }

    play::RunSettings settings;
    // A pointer into the local script above, which therefore has to live until play::runHeadless
    // returns.
    settings.script = script ? &*script : nullptr;
    settings.trace = trace;
    settings.frames = options.frames;
    settings.screenshot = options.screenshot;
    settings.timing = options.timing;
    // Called by Run::play once the run is listening to the trace, so events from this setup are
    // recorded. The seed and the language are set before the scene is loaded, so that whatever the
    // load draws or reads already finds them.
    settings.beforeFirstFrame = [&] {
        if (options.seed) Random::generator().seed(static_cast<std::mt19937::result_type>(*options.seed));
        if (options.language) {
            // The field is changed between a load and a save, so the language goes on top of the
            // loaded data and is stored along with it.
            DataManager::LoadData();
            DataManager::settingData.language = static_cast<int>(*options.language);
            DataManager::SaveData();
        }
        if (start->name.empty())
            scenes.loadScene(start->index);
        else
            scenes.loadScene(start->name);
    };
    // The watcher has to be there before the first frame, since it notices a failed load in its
    // own update.
    const ErrorScreen* errorScreen = ErrorScreen::watch(engine);
    int status = play::runHeadless(engine, settings);
    if (trace && trace != stdout) std::fclose(trace);
    // A scene that could not be loaded fails the run, even where a script did not wait for it.
    if (!errorScreen->message().empty() || !scenes.loadFailure().empty()) {
        // Either source may hold the reason. The screen copies it during an update; when the run
        // ended before that, its message is still empty and the scene manager is asked directly.
        std::fprintf(
            stderr, "%s\n",
            (errorScreen->message().empty() ? scenes.loadFailure() : errorScreen->message()).c_str());
        // A status that already tells of a failure is kept.
        status = status == 0 ? 1 : status;
    }
    return status;
}

// Returns 1 when no window can be opened, else 0 once the loop ends. With a data problem no scene
// is loaded; the message is put up at once and the same loop then runs to show it.
int runWindow(engine::Engine& engine, const Options& options, const std::optional<std::string>& dataProblem) {
    ErrorScreen* errorScreen = ErrorScreen::watch(engine);
    if (dataProblem)
        errorScreen->show(*dataProblem);
    else
        engine.scenes().loadScene(0);
    auto* render = engine.system<engine::RenderSystem>();
    if (!render->openWindow("Tessaloom", engine::RenderSystem::kDefaultWidth,
                            engine::RenderSystem::kDefaultHeight))
        return 1;
    auto* input = engine.system<engine::InputSystem>();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    // Read after the window has opened, so that the first frame's time does not include the
    // opening.
    Uint64 last = SDL_GetPerformanceCounter();
    FramePacer pacer(kFrameTime);
    for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        SDL_Event event;
        bool quit = false;
        // Empties the queue each frame. A quit is noted and not acted on at once, so events behind
        // it still reach the input.
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) quit = true;
            if (input) input->handleEvent(event);
        }
        if (quit || (input && input->quitRequested()) || engine::system::quitRequested()) break;
        Uint64 now = SDL_GetPerformanceCounter();
        // Counter ticks over ticks per second give seconds: 20,000,000 ticks at 1,000,000,000 a
        // second are 0.02.
        engine.runFrame((now - last) / ticks);
        // The start of this frame, not its end, so the next difference covers the work and the
        // pacer's wait together.
        last = now;
        if (frame == 0) keepLibrariesLoaded();
        pacer.wait();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parse(argc, argv);
    if (!options) {
        std::fputs(usage().c_str(), stderr);
        return 2;
    }
    // Answered before SDL starts, so the help needs no display. It goes to standard output with
    // status 0, while the usage after a bad option goes to standard error.
    if (options->help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (!options->headless && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL cannot start: %s\n", SDL_GetError());
        return 1;
    }
    // Has to come before the engine is made, so that it finds its folders named. A problem is
    // handed on instead of ending the program here, because a window shows it and a headless run
    // prints it.
    const std::optional<std::string> dataProblem = nameFolders(*options);
    if (options->china) ChinaExportSetting::forChina_ = true;
    DeveloperMode::set(options->developer);
    int result;
    {
        // The inner block destroys the engine before SDL_Quit below; the other way round, its
        // window and whatever else it holds from SDL would be released after SDL had shut down.
        engine::Engine engine;
        result = options->headless ? runHeadless(engine, *options, dataProblem)
                                   : runWindow(engine, *options, dataProblem);
    }
    SDL_Quit();
    return result;
}
