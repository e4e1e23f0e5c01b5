// datacheck [SOURCE_DIR]: checks the game's data against itself and against the code.
//  - every scene file (and so every scene of the build list) and every template loads and runs a frame
//    (a room made from a map with the scene that holds it), and what answers the pointer through a
//    collider is hit at the middle of the sprite it draws;
//  - every text table reads with its header, and every row of it (well-formed, UTF-8);
//  - every picture under data/resources/Art/ (vector, PNG or descriptor, each frame of a sheet) loads and
//  draws;
//  - every field of every object of every scene and template that the registry declares a name (a scene,
//    a key of a text table, a sound, an animator state, a sorting layer, a tag, a template) names one that
//    exists;
//  - every scene name, dialogue key and sound name that the code passes as a literal exists (when SOURCE_DIR
//    holds the code, game/, beside data/).
// SOURCE_DIR defaults to the source tree the tool was built from, so it runs from any folder. Prints one
// line per problem and exits non-zero when there is any; saves go to a scratch folder removed at the end.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/render/sprite.h"
#include "engine/resources/resources.h"
#include "engine/testing/harness.h"
#include "game/foundation/text/text_tables.h"
#include "tools/datacheck/click_targets.h"
#include "tools/datacheck/names.h"

namespace fs = std::filesystem;

namespace {

int problems = 0;

void problem(const std::string& what) {
    std::printf("datacheck: %s\n", what.c_str());
    ++problems;
}

// Runs fn with the log captured and reports every error it logged.
template <class F>
void reportErrors(const std::string& what, F&& fn) {
    engine::LogCapture capture;
    fn();
    for (auto& e : capture.entries())
        if (e.level == engine::LogLevel::Error) problem(what + ": " + e.text);
}

// The tables stay loaded for the whole check, so the scenes that read them do not load (and report) them
// again.
std::vector<std::shared_ptr<const void>> loadedTables;

template <class Table>
std::set<std::string> keysOf() {
    std::set<std::string> keys;
    auto table = textTable<Table>();
    for (auto& row : table->dataArray) keys.insert(row.command);
    loadedTables.push_back(table);
    return keys;
}

// A literal the code hands to one of these calls must name something that exists.
struct UseRule {
    const char* kind;
    std::regex pattern;  // group 1 is the name
};

// Every picture once, each frame of a sheet, drawn at its own size: a file that does not load fails here
// rather than when a scene first shows it.
void checkPictures(engine::test::Harness& h, const fs::path& resources) {
    std::set<std::string> pictures;
    std::error_code ec;
    for (auto& entry : fs::recursive_directory_iterator(resources / "Art", ec)) {
        std::string file = fs::relative(entry.path(), resources).generic_string();
        for (const char* ext : {".sprite.json", ".svg", ".png"})
            if (file.size() > std::strlen(ext) && file.ends_with(ext))
                pictures.insert(file.substr(0, file.size() - std::strlen(ext)));
    }
    for (const std::string& path : pictures) {
        reportErrors("picture \"" + path + "\"", [&] {
            engine::SpriteRef first = h.engine().resources().load<engine::Sprite>(path);
            first->surface();
            auto descriptor = engine::Resources::findFile(path + ".sprite.json", {});
            auto d = descriptor ? engine::readSpriteDescriptor(*descriptor) : std::nullopt;
            for (int k = 1; d && k < d->columns * d->rows; ++k)
                h.engine().resources().load<engine::Sprite>(path + "#" + std::to_string(k))->surface();
        });
    }
    h.engine().resources().unloadUnused();
}

constexpr const char* kUsage =
    "usage: datacheck [SOURCE_DIR]\n"
    "Checks the scenes, templates and text tables of SOURCE_DIR/data, and the names the code in\n"
    "SOURCE_DIR/game uses. SOURCE_DIR defaults to the source tree the tool was built from.\n";

// The folder the check's saves go to, removed however the check ends.
struct ScratchSaves {
    fs::path folder = fs::temp_directory_path() / ("tessaloom-datacheck-" + std::to_string(::getpid()));
    ScratchSaves() { fs::create_directories(folder); }
    ~ScratchSaves() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        const bool help =
            argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h");
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    const fs::path source = argc > 1 ? fs::path(argv[1]) : fs::path(TESSALOOM_SOURCE_DIR);
    if (!fs::is_directory(source / "data")) {
        problem("no data folder at " + (source / "data").string());
        std::printf("datacheck: %d problem\n", problems);
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::files::setDataPath(source / "data");
    ScratchSaves saves;
    engine::files::setPersistentDataPath(saves.folder);
    engine::log::setConsoleLevel(engine::LogLevel::Error);

    std::set<std::string> storyKeys, optionKeys;
    const datacheck::Names names(source / "data");
    {
        engine::test::Harness h;
        // The tables first, so that a scene that reads one does not take its errors.
        reportErrors("text tables", [&] {
            storyKeys = keysOf<StoryDialogue>();
            optionKeys = keysOf<DialogueOption>();
            keysOf<UI>();
            keysOf<VideoText>();
            keysOf<NoteAndObjects>();
            keysOf<BehindTheStory>();
        });
        auto& scenes = h.engine().scenes();
        if (scenes.sceneCount() == 0) problem("the build list data/scenes/build.json is empty or unreadable");
        for (int i = 0; i < scenes.sceneCount(); ++i) {
            std::string name = scenes.nameOf(i);
            if (!fs::is_regular_file(engine::SceneManager::scenePath(name)))
                problem("the build list names \"" + name + "\", which has no scene file");
        }
        // Every scene file, listed or loaded by name.
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(source / "data" / "scenes", ec)) {
            std::string name = entry.path().stem().string();
            if (entry.path().extension() != ".json" || name == "build") continue;
            reportErrors("scene \"" + name + "\"", [&] {
                h.loadScene(name);
                h.frame();
            });
            if (engine::Scene* scene = h.activeScene(); scene && scene->name() == name)
                for (engine::GameObject* root : scene->rootObjects())
                    datacheck::checkClickTargets(*root, "scene \"" + name + "\"", problem);
        }
        for (auto& entry : fs::directory_iterator(source / "data" / "templates", ec)) {
            if (entry.path().extension() != ".json") continue;
            std::string name = entry.path().stem().string();
            // A room made from a map belongs to its scene, whose objects it may name; it is checked there.
            if (name.starts_with("Room ")) continue;
            engine::GameObject* made = nullptr;
            reportErrors("template \"" + name + "\"", [&] {
                made = h.engine().instantiate(name);
                h.frame();
            });
            if (made) datacheck::checkClickTargets(*made, "template \"" + name + "\"", problem);
        }
        checkPictures(h, source / "data" / "resources");
        datacheck::checkFieldNames(source / "data", names, problem);
        loadedTables.clear();
    }

    const UseRule rules[] = {
        {"scene", std::regex(R"((?:loadScene|loadSceneAsync|FadeOutToTargetLevel)\([^;"]*"([^"]+)\")")},
        // The whole first argument: a key put together at run time is checked by its own test.
        {"dialogue key",
         std::regex(R"re((?:ObjDialogSet|GetObjDialog|playDialogue|sayAndWait)\(\s*"([^"]+)"\s*[,)])re")},
        {"question key", std::regex(R"((?:systemDialogSet|askQuestion)\(\s*"([^"]+)\")")},
        {"sound",
         std::regex(
             R"((?:PlayAudio|StopAudio|FadeInAudio|FadeOutAudio|CrossFadeAudio|AudioLength)\(\s*"([^"]+)\")")},
    };
    std::error_code noCode;
    if (!fs::is_directory(source / "game"))
        std::printf(
            "datacheck: %s has no game/ folder beside data/; the names the code uses are not checked\n",
            source.string().c_str());
    for (auto& entry : fs::recursive_directory_iterator(source / "game", noCode)) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        auto text = engine::files::readFile(entry.path());
        if (!text) continue;
        for (const auto& rule : rules) {
            for (std::sregex_iterator it(text->begin(), text->end(), rule.pattern), end; it != end; ++it) {
                std::string name = (*it)[1];
                const std::string kind = rule.kind;
                std::string why = kind == "scene"   ? names.unknown(engine::NameKind::Scene, name)
                                  : kind == "sound" ? names.unknown(engine::NameKind::Sound, name)
                                  : (kind == "dialogue key" ? storyKeys : optionKeys).count(name)
                                      ? std::string()
                                      : kind + " \"" + name + "\" does not exist";
                if (!why.empty()) problem(fs::relative(entry.path(), source).string() + ": " + why);
            }
        }
    }

    std::printf("datacheck: %d problem%s\n", problems, problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
}
