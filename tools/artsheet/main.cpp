// artsheet SOURCE_DIR OUT_DIR: pictures of the game's art for readers who do not run the game.
//  - contact-<folder>.png: every picture under data/resources/Art/<folder>/, each frame of a sheet, drawn by
//    the game's own loader at its own size on the art's neutral ground, with its path beneath;
//  - scene-<name>.png: the demo scenes played headless at 1280 x 720 to a moment that shows them.
// tools/art/refresh.sh draws the art and runs this; docs/art/ holds what it writes.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/input/input.h"
#include "engine/render/placeholder_art.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/resources/resources.h"
#include "engine/testing/harness.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSheetWidth = 1600, kGap = 10, kLabel = 16;
constexpr Uint32 kGround = 0xFFE8E2D6, kCell = 0xFFF4F0E8;

int problems = 0;

SDL_Surface* newSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

bool save(SDL_Surface* s, const fs::path& file) {
    engine::Picture p{s->w, s->h, std::vector<std::uint8_t>(static_cast<size_t>(s->w) * s->h * 4)};
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                      p.rgba.data(), s->w * 4);
    return engine::writePng(p, file);
}

// A label drawn by the placeholder painter: dark type on a clear strip.
SDL_Surface* label(const std::string& text, int width) {
    engine::SpriteDescriptor d;
    d.width = std::max(8, width);
    d.height = kLabel;
    d.color = {255, 255, 255, 0};
    d.label = text;
    return engine::drawPlaceholder(d);
}

struct Tile {
    std::string name;
    std::vector<engine::SpriteRef> frames;
};

// Lays tiles out in rows kSheetWidth wide; each tile shows its frames side by side (at `shrink` of their own
// size, less when a row is too narrow) and its name beneath.
SDL_Surface* contactSheet(const std::vector<Tile>& tiles, float shrink) {
    struct Placed {
        const Tile* tile;
        int x, y, w, h;
        float scale;
    };
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const Tile& t : tiles) {
        int w = 0, h = 0;
        for (auto& f : t.frames) {
            w += f->width() + (w ? 2 : 0);
            h = std::max(h, f->height());
        }
        float scale = std::min(shrink, float(kSheetWidth - 2 * kGap) / std::max(w, 1));
        int tw = std::max(int(w * scale), 120), th = int(h * scale) + kLabel;
        if (x + tw > kSheetWidth - kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({&t, x, y, tw, th, scale});
        x += tw + kGap;
        rowHeight = std::max(rowHeight, th);
    }
    SDL_Surface* sheet = newSurface(kSheetWidth, y + rowHeight + kGap);
    SDL_FillRect(sheet, nullptr, kGround);
    for (const Placed& p : placed) {
        SDL_Rect cell{p.x, p.y, p.w, p.h - kLabel};
        SDL_FillRect(sheet, &cell, kCell);
        int fx = p.x;
        for (auto& f : p.tile->frames) {
            SDL_Surface* s = f->surface();
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_Rect at{fx, p.y, int(f->width() * p.scale), int(f->height() * p.scale)};
            if (p.scale != 1 && at.w > 0 && at.h > 0) {
                SDL_Surface* small = newSurface(at.w, at.h);  // smoothly scaled, then laid on with its alpha
                SDL_SoftStretchLinear(s, nullptr, small, nullptr);
                SDL_SetSurfaceBlendMode(small, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(small, nullptr, sheet, &at);
                SDL_FreeSurface(small);
            } else {
                SDL_BlitSurface(s, nullptr, sheet, &at);
            }
            fx += at.w + 2;
        }
        if (SDL_Surface* l = label(p.tile->name, p.w)) {
            SDL_Rect at{p.x, p.y + p.h - kLabel, l->w, l->h};
            SDL_SetSurfaceBlendMode(l, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(l, nullptr, sheet, &at);
            SDL_FreeSurface(l);
        }
    }
    return sheet;
}

void contactSheets(engine::test::Harness& h, const fs::path& art, const fs::path& out) {
    std::map<std::string, std::set<std::string>> folders;  // top folder -> resource paths
    for (auto& entry : fs::recursive_directory_iterator(art)) {
        if (entry.path().extension() != ".svg") continue;
        fs::path rel = fs::relative(entry.path(), art.parent_path());
        std::string path = (rel.parent_path() / rel.stem()).generic_string();
        folders[fs::relative(entry.path(), art).begin()->string()].insert(path);
    }
    for (auto& [folder, paths] : folders) {
        std::vector<Tile> tiles;
        for (const std::string& path : paths) {
            engine::LogCapture log;
            Tile t{path.substr(4), {h.engine().resources().load<engine::Sprite>(path)}};
            auto descriptor = engine::Resources::findFile(path + ".sprite.json", {});
            auto d = descriptor ? engine::readSpriteDescriptor(*descriptor) : std::nullopt;
            for (int k = 1; d && k < d->columns * d->rows; ++k)
                t.frames.push_back(
                    h.engine().resources().load<engine::Sprite>(path + "#" + std::to_string(k)));
            for (auto& f : t.frames) f->surface();
            for (auto& e : log.entries())
                if (e.level == engine::LogLevel::Error) {
                    std::printf("artsheet: %s: %s\n", path.c_str(), e.text.c_str());
                    ++problems;
                }
            tiles.push_back(std::move(t));
        }
        // The many frames of the people and monsters at half their size keep those sheets small.
        const float shrink = folder == "Characters" || folder == "Monsters" ? 0.5f : 1.0f;
        SDL_Surface* sheet = contactSheet(tiles, shrink);
        fs::path file = out / ("contact-" + folder + ".png");
        if (!save(sheet, file)) ++problems;
        std::printf("artsheet: %s (%zu pictures)\n", file.string().c_str(), tiles.size());
        SDL_FreeSurface(sheet);
        h.engine().resources().unloadUnused();
    }
}

struct Shot {
    const char* picture;
    const char* scene;
    double seconds;
    std::function<void(engine::test::Harness&)>
        before;  // done once the scene is loaded, before its first frame
    std::function<void(engine::test::Harness&)> then;  // done after the wait, then a second, then the picture
};

// The dialogue demo's room with the journal open on its first page, two of its entries found.
void quietRoomWithJournal(engine::test::Harness& h) {
    h.engine().destroyImmediate(h.find("Opening"));
    h.engine().instantiate("Journal");
}
void openJournal(engine::test::Harness&) {
    for (const char* entry : {"百年不輟(一)", "百年不輟(三)"}) NoteImageText::instance()->GetObject(entry);
    NoteButton::current()->Click();
}

void screenshots(const fs::path& out) {
    const Shot shots[] = {
        {"Logo", "Logo", 1.5, nullptr, nullptr},
        {"Disclaimer", "Disclaimer", 2.5, nullptr, nullptr},
        {"Menu", "Menu", 6.0, nullptr, nullptr},
        {"Walk-Demo", "Walk Demo", 2.5, nullptr, nullptr},
        {"Television", "Menu(TV)", 2.5, nullptr, nullptr},
        {"Loading", "Loading Scene", 1.0, nullptr, nullptr},
        {"Battle", "Battle Demo (Punk)", 4.0, nullptr, nullptr},
        {"Dialogue-Demo", "Dialogue Demo", 3.0, nullptr, nullptr},
        {"Journal", "Dialogue Demo", 2.5, quietRoomWithJournal, openJournal},
    };
    for (const Shot& s : shots) {
        engine::test::Harness h;
        engine::RenderSystem::find()->setOutputSize(1280, 720);
        if (!h.loadScene(s.scene)) {
            std::printf("artsheet: the scene \"%s\" does not load\n", s.scene);
            ++problems;
            continue;
        }
        if (s.before) s.before(h);
        h.runFor(s.seconds);
        if (s.then) {
            s.then(h);
            h.runFor(1);
        }
        h.frame();
        fs::path file = out / ("scene-" + std::string(s.picture) + ".png");
        if (!engine::RenderSystem::find()->screenshot(file)) ++problems;
        std::printf("artsheet: %s\n", file.string().c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: artsheet SOURCE_DIR OUT_DIR\n", stderr);
        return 2;
    }
    const fs::path source = argv[1], out = argv[2];
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::files::setDataPath(source / "data");
    const fs::path saves = out / ".saves";
    fs::create_directories(saves);
    engine::files::setPersistentDataPath(saves);
    engine::log::setConsoleLevel(engine::LogLevel::Error);
    // The demo scenes in English, as the readers of the docs read them.
    DataManager::settingData = SettingData{};
    DataManager::settingData.language = static_cast<int>(Language::English);
    DataManager::SaveData();
    {
        engine::test::Harness h;
        contactSheets(h, source / "data" / "resources" / "Art", out);
    }
    screenshots(out);
    fs::remove_all(saves);
    SDL_Quit();
    return problems == 0 ? 0 : 1;
}
