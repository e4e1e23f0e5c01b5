// Drawing placeholder pictures from sprite descriptors, with a label set in Liberation Sans.
#include "engine/render/placeholder_art.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/resources/data_file.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {

// Turns a sprite descriptor file into a picture that can stand in for real art. The descriptor is
// parsed strictly, with any bad member logged and the whole file refused. Drawing then takes each
// pixel's distance from the shape's edge, which settles both its coverage and whether it shows
// outline or fill, and sets the label on top last. Label type comes from a font that fontconfig
// finds once per run; without one, pictures are drawn unlabelled.
std::string quoted(const char* member) {
    return std::string("\"") + member + "\"";
}

Rgba8 readColor(const DataNode& j, const char* member) {
    // The checks that follow rely on fail() not returning: they go on to index the string.
    auto bad = [&] { j.fail(quoted(member), "expected \"#rrggbb\" or \"#rrggbbaa\", got " + j.dump()); };
    if (!j.isString()) bad();
    std::string s = j.text(member);
    if (s.size() != 7 && s.size() != 9) bad();
    if (s[0] != '#' || !std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(c); })) bad();
    auto byte = [&](int i) {
        return static_cast<std::uint8_t>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16));
    };
    // Each channel is two hex digits after the hash: "#ff8000" gives 255, 128, 0 and, with no
    // fourth pair, alpha 255.
    return {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : std::uint8_t(255)};
}

std::pair<float, float> readPair(const DataNode& j, const char* member) {
    // Stays null for anything but an array, so the test below stops before it touches an element.
    const auto* items = j.isArray() ? &j.items(member) : nullptr;
    if (!items || items->size() != 2 || !(*items)[0].isNumber() || !(*items)[1].isNumber())
        j.fail(quoted(member), "expected two numbers, got " + j.dump());
    return {static_cast<float>((*items)[0].number(member)), static_cast<float>((*items)[1].number(member))};
}

SpriteDescriptor parse(const DataNode& root) {
    if (!root.isObject()) root.fail("(top)", "expected an object");
    SpriteDescriptor d;
    // Members the file leaves out keep the descriptor's defaults.
    for (auto& [key, value] : root.members("(top)")) {
        if (key == "shape") {
            static const std::pair<const char*, PlaceholderShape> shapes[] = {
                {"rect", PlaceholderShape::Rect},
                {"circle", PlaceholderShape::Circle},
                {"ellipse", PlaceholderShape::Ellipse},
                {"roundrect", PlaceholderShape::RoundRect}};
            auto it = std::find_if(std::begin(shapes), std::end(shapes),
                                   [&](auto& s) { return value.isString() && value.text(key) == s.first; });
            if (it == std::end(shapes))
                value.fail(
                    quoted("shape"),
                    "expected \"rect\", \"circle\", \"ellipse\" or \"roundrect\", got " + value.dump());
            d.shape = it->second;
        } else if (key == "size") {
            auto [w, h] = readPair(value, "size");
            // Range and wholeness are tested while the values are still floats, so the casts below
            // lose nothing: 64.5 is refused, not cut to 64.
            if (w < 1 || h < 1 || w > 4096 || h > 4096 || w != std::floor(w) || h != std::floor(h))
                value.fail(quoted("size"),
                           "expected whole numbers of pixels from 1 to 4096, got " + value.dump());
            d.width = static_cast<int>(w);
            d.height = static_cast<int>(h);
            d.sized = true;
        } else if (key == "color") {
            d.color = readColor(value, "color");
        } else if (key == "outline") {
            d.outline = readColor(value, "outline");
        } else if (key == "label") {
            if (!value.isString()) value.fail(quoted("label"), "expected a string, got " + value.dump());
            d.label = value.text(key);
        } else if (key == "pixelsPerUnit") {
            if (!value.isNumber() || value.number(key) <= 0)
                value.fail(quoted("pixelsPerUnit"), "expected a positive number, got " + value.dump());
            d.pixelsPerUnit = static_cast<float>(value.number(key));
        } else if (key == "pivot") {
            auto [x, y] = readPair(value, "pivot");
            d.pivot = {x, y};
        } else if (key == "border") {
            const auto* items = value.isArray() ? &value.items(key) : nullptr;
            if (!items || items->size() != 4 ||
                !std::all_of(items->begin(), items->end(),
                             [&](const DataNode& v) { return v.isNumber() && v.number(key) >= 0; }))
                value.fail(quoted("border"),
                           "expected four numbers of pixels from 0 up (left, bottom, right, top), got " +
                               value.dump());
            auto at = [&](int i) { return static_cast<float>((*items)[i].number(key)); };
            // Same order as in the file: left, bottom, right, top.
            d.border = {at(0), at(1), at(2), at(3)};
        } else if (key == "frames") {
            auto [columns, rows] = readPair(value, "frames");
            if (columns < 1 || rows < 1 || columns > 256 || rows > 256 || columns != std::floor(columns) ||
                rows != std::floor(rows))
                value.fail(quoted("frames"),
                           "expected whole numbers of columns and rows from 1 to 256, got " + value.dump());
            d.columns = static_cast<int>(columns);
            d.rows = static_cast<int>(rows);
        } else {
            // Unknown names are errors, so a misspelt member is reported instead of silently
            // leaving its default.
            value.fail("(top)", "unknown member \"" + key + "\"");
        }
    }
    return d;
}

// Signed distance in pixels from the shape's edge (below 0 inside), p relative to the picture's centre.
float shapeDistance(PlaceholderShape shape, float px, float py, float hw, float hh) {
    switch (shape) {
        case PlaceholderShape::Rect:
            // The farther axis decides. With half sizes 50 and 20, the point (45, 0) gives max(-5,
            // -20) = -5: five pixels inside.
            return std::max(std::fabs(px) - hw, std::fabs(py) - hh);
        case PlaceholderShape::Circle:
            // The smaller half size is the radius, so the circle stays round and whole in a
            // picture that is not square.
            return std::hypot(px, py) - std::min(hw, hh);
        case PlaceholderShape::Ellipse: {
            // The implicit function divided by its gradient: close to the true distance near the edge.
            float k = std::hypot(px / hw, py / hh);
            float gradient = std::hypot(px / (hw * hw), py / (hh * hh));
            // At the centre the gradient is 0 and the division would fail, so the depth is given
            // directly.
            if (gradient < 1e-6f) return -std::min(hw, hh);
            // For equal half sizes this is exact: radius 10 and a point 8 from the centre give k
            // 0.8, gradient 0.08 and a distance of -2.
            return (k - 1) * k / gradient;
        }
        case PlaceholderShape::RoundRect: {
            // Corners are rounded by 40 percent of the smaller half size: 10 pixels for a 100 x 50
            // picture.
            float r = std::min(hw, hh) * 0.4f;
            float qx = std::fabs(px) - (hw - r), qy = std::fabs(py) - (hh - r);
            // Measures to a box shrunk by r, then takes r off again, which rounds the corners. The
            // first term counts outside that box, the second inside it.
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
        }
    }
    return 0;
}

const std::string& labelFontFile() {
    // The search runs once, and an empty result is kept too, so a missing font is warned about a
    // single time.
    static const std::string file = [] {
        std::string found;
        if (FcConfig* config = FcInitLoadConfigAndFonts()) {
            FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Liberation Sans"));
            FcConfigSubstitute(config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result;
            // Fontconfig answers with the closest font it has, so another family may come back
            // when this one is not installed.
            if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
                FcChar8* path = nullptr;
                // The path belongs to the match, so it is copied before the match is destroyed.
                if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
                    found = reinterpret_cast<char*>(path);
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
            FcConfigDestroy(config);
        }
        if (found.empty())
            log::warning("No font for placeholder labels (Liberation Sans): labels are left out");
        return found;
    }();
    return file;
}

// Sets the label in the middle of the picture, shrinking the type until it fits inside the margin.
void drawLabel(SDL_Surface* target, const std::string& label, Rgba8 fill, int margin) {
    if (label.empty() || labelFontFile().empty()) return;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::warning("Placeholder labels need SDL_ttf: {0}", TTF_GetError());
        return;
    }
    // Dark type on light colours, light type on dark ones.
    float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
    // The weights add up to 1, so luminance runs from 0 to 255: pure green, about 150, gets dark
    // ink and pure red, about 76, light ink.
    SDL_Color ink = luminance > 140 ? SDL_Color{20, 20, 20, 255} : SDL_Color{250, 250, 250, 255};
    // At least one pixel, since the margins can be wider than a tiny picture.
    const int room = std::max(1, target->w - 2 * margin), headroom = std::max(1, target->h - 2 * margin);
    // The surface returned is the caller's to free; it does not depend on the font, which is
    // closed at once.
    auto render = [&](int size, bool wrap) -> SDL_Surface* {
        TTF_Font* font = TTF_OpenFont(labelFontFile().c_str(), size);
        if (!font) return nullptr;
        SDL_Surface* text = wrap ? TTF_RenderUTF8_Blended_Wrapped(font, label.c_str(), ink, room)
                                 : TTF_RenderUTF8_Blended(font, label.c_str(), ink);
        TTF_CloseFont(font);
        return text;
    };
    // One line, as large as fits; only when even the smallest type is too wide, lines broken to fit.
    constexpr int kSmallest = 8;
    SDL_Surface* text = nullptr;
    // Starts at a fifth of the height, held between 8 and 28: a picture 100 high tries 20, then
    // 19, down to 8, and stops at the first size that fits.
    for (int size = std::clamp(target->h / 5, kSmallest, 28); size >= kSmallest && !text; --size) {
        text = render(size, false);
        if (text && (text->w > room || text->h > headroom)) {
            SDL_FreeSurface(text);
            text = nullptr;
        }
    }
    // Only the width is bounded here; lines that come out too tall are cut off by the blit at the
    // picture's edges.
    if (!text) text = render(kSmallest, true);
    if (!text) return;
    SDL_Rect at{(target->w - text->w) / 2, (target->h - text->h) / 2, text->w, text->h};
    SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(text, nullptr, target, &at);
    SDL_FreeSurface(text);
}

Uint32 pack(Rgba8 c) {
    // Matches ARGB8888, which SDL defines on the 32-bit value, so the byte order of the machine
    // does not matter.
    return Uint32(c.a) << 24 | Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
}

}  // namespace

std::optional<SpriteDescriptor> readSpriteDescriptor(const std::filesystem::path& file) {
    auto text = files::readFile(file);
    if (!text) {
        log::error("{0}: cannot be read", file.string());
        return std::nullopt;
    }
    try {
        // Both parsing steps sit inside the try, so a data error in either is logged and ends in
        // nullopt.
        DataDocument doc = parseData(*text, file.string());
        return parse(doc.root);
    } catch (const DataError& e) {
        log::error(e.what());
    }
    return std::nullopt;
}

// Returns a new surface that the caller must free, or null when SDL cannot create one.
SDL_Surface* drawPlaceholder(const SpriteDescriptor& d) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d.width, d.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const float hw = d.width * 0.5f, hh = d.height * 0.5f;
    // A 32nd of the smaller side but never under 2 pixels: 8 for a 256 pixel square, 2 for one of
    // 32.
    const float outlineWidth = d.outline ? std::max(2.0f, std::min(d.width, d.height) / 32.0f) : 0.0f;
    // Without an outline the edge takes the fill colour, so the mixing below changes nothing.
    const Rgba8 edge = d.outline.value_or(d.color);
    auto* pixels = static_cast<Uint32*>(s->pixels);
    // SDL gives the pitch in bytes and may pad rows, so rows are stepped by it and not by the
    // width.
    const int pitch = s->pitch / 4;
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            // The added half samples the middle of the pixel, which keeps the shape symmetric
            // about the centre.
            float dist = shapeDistance(d.shape, x + 0.5f - hw, y + 0.5f - hh, hw, hh);
            // Half a pixel of soft edge, so round shapes do not look torn.
            float cover = std::clamp(0.5f - dist, 0.0f, 1.0f);
            // The same soft step, moved inwards by the outline. With an outline of 4, distance -10
            // gives 1, all fill, and -2 gives 0, all outline.
            float inner = std::clamp(0.5f - (dist + outlineWidth), 0.0f, 1.0f);
            auto mix = [&](std::uint8_t a, std::uint8_t b) {
                return static_cast<std::uint8_t>(std::lround(a * (1 - inner) + b * inner));
            };
            Rgba8 c{mix(edge.r, d.color.r), mix(edge.g, d.color.g), mix(edge.b, d.color.b),
                    mix(edge.a, d.color.a)};
            // Coverage scales alpha alone; the colour channels are not premultiplied.
            c.a = static_cast<std::uint8_t>(std::lround(c.a * cover));
            pixels[y * pitch + x] = pack(c);
        }
    }
    // The margin keeps the label two pixels clear of the outline.
    drawLabel(s, d.label, d.color, static_cast<int>(std::ceil(outlineWidth)) + 2);
    return s;
}

SDL_Surface* drawMissingPicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    // A failed creation skips the fill and returns null, as drawPlaceholder() does.
    if (s) SDL_FillRect(s, nullptr, pack({255, 0, 255, 255}));
    return s;
}

}  // namespace engine
