// The font map, fonts opened through SDL_ttf (files found at their fixed paths or through fontconfig), and
// the per-size glyph caches with their fallbacks.
#include "engine/text/font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <strings.h>

#include <cstdint>

#include <map>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/resources/data_file.h"

namespace engine {

// Turns a logical font name into glyph metrics and pictures, doing each stage on demand. A name
// leads through the font map to an entry, then to a file on disk or a fontconfig match, and the
// resulting Font stays in a shared library for the run. A Font opens one SizedFace per pixel size,
// which owns the SDL_ttf handle, the cached glyphs with their surfaces, and the kerning answers.
// Metrics are measured when a glyph is first asked for, its picture when it is first drawn. A
// glyph taken from a fallback keeps pointing at the fallback's face.
struct SizedFace {
    TTF_Font* ttf = nullptr;
    Font::LineMetrics line;
    std::unordered_map<char32_t, Glyph> glyphs;
    // SDL_ttf loads both glyphs from the file to answer a kerning question, so the answers are kept.
    mutable std::unordered_map<std::uint64_t, int> kerning;

    // Glyph has no destructor and its copies share the surface pointer, so the face that stores a
    // glyph is the one place its surface is freed.
    ~SizedFace() {
        for (auto& [ch, g] : glyphs)
            if (g.surface_) SDL_FreeSurface(g.surface_);
        if (ttf) TTF_CloseFont(ttf);
    }
};

namespace {

constexpr char32_t kNoBreakSpace = 0xA0;

bool ensureTtf() {
    // TTF_Init counts its calls, so asking first keeps the count at one however many fonts are
    // opened.
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    log::error("The text library could not start: {0}", TTF_GetError());
    return false;
}

// Asks fontconfig for a family (and style); only an exact family match counts, since a substitute would give
// the text another look without anyone noticing. A configuration of its own, dropped afterwards, leaves
// nothing behind (the library's shared one is never freed); this runs only for a font whose file has moved.
std::optional<std::pair<std::filesystem::path, int>> findWithFontconfig(const std::string& family,
                                                                        const std::string& style) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!style.empty())
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    // Both substitutions must come before the match: they apply the configuration's rules and fill
    // in the properties the pattern leaves open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        FcConfigDestroy(config);
        return std::nullopt;
    }
    std::optional<std::pair<std::filesystem::path, int>> found;
    bool sameFamily = false;
    FcChar8* name = nullptr;
    // A font may list several family names, for instance in different languages, so each is
    // compared, ignoring case.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        sameFamily |= strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0;
    FcChar8* file = nullptr;
    int index = 0;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The file string belongs to the match pattern, so it is copied into a path before the
        // pattern is destroyed. The index stays 0 when the pattern has none.
        found = std::make_pair(std::filesystem::path(reinterpret_cast<const char*>(file)), index);
    }
    FcPatternDestroy(match);
    FcConfigDestroy(config);
    return found;
}

// Fonts live for the whole run: a handful of files, shared by every engine and renderer. Failed names are
// kept too (as nullptr) so that their error is logged once.
std::map<std::string, FontRef, std::less<>>& library() {
    // The map is allocated and not deleted, so no font is closed during static destruction, when
    // SDL_ttf may already have shut down. The transparent comparator lets a string_view be looked
    // up without building a string.
    static auto* fonts = new std::map<std::string, FontRef, std::less<>>();
    return *fonts;
}

}  // namespace

// ---- Font map ---------------------------------------------------------------------------------------------

std::optional<FontMap> FontMap::parse(std::string_view text, const std::string& fileName,
                                      std::string* error) {
    // Problems found below leave as a DataError caught at the end, so a bad map gives nullopt and
    // a message, not a half-filled map.
    try {
        DataDocument doc = parseData(text, fileName);
        const DataNode& j = doc.root;
        FontMap map;
        map.fileName_ = fileName;
        if (!j.isObject()) j.fail("(top)", "expected an object at the top");
        j.expectOnly({"default", "fallbacks", "fonts"}, "(top)");
        const DataNode* fonts = j.find("fonts");
        if (!fonts || !fonts->isObject())
            j.fail("(top)", "\"fonts\" must be an object of logical font names");
        // Relative font files are resolved against the map's own folder: "a.ttf" in
        // "res/Font/fonts.json" becomes "res/Font/a.ttf".
        const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
        for (auto& [name, value] : fonts->members("fonts")) {
            std::string place = "font \"" + name + "\"";
            if (!value.isObject()) value.fail(place, "expected an object");
            value.expectOnly({"file", "face", "family", "style"}, place);
            FontEntry entry;
            entry.name = name;
            std::string file = value.optionalText("file", place);
            entry.family = value.optionalText("family", place);
            entry.style = value.optionalText("style", place);
            if (file.empty() && entry.family.empty()) value.fail(place, "needs a \"file\" or a \"family\"");
            if (!file.empty())
                entry.file =
                    std::filesystem::path(file).is_absolute() ? std::filesystem::path(file) : folder / file;
            if (const DataNode* face = value.find("face")) {
                if (!face->isWhole() || face->number(place) < 0)
                    face->fail(place, "\"face\" must be a whole number from 0");
                entry.face = face->whole(place);
            }
            map.entries_.push_back(std::move(entry));
        }
        // Looks in the entries gathered so far, so the default and the fallbacks can be checked
        // only after the loop over the fonts is done.
        auto known = [&](const DataNode& at, const std::string& name, const std::string& place) {
            if (!map.find(name)) at.fail(place, "names \"" + name + "\", which is not in \"fonts\"");
        };
        if (!j.find("default")) j.fail("(top)", "\"default\" is missing");
        map.defaultFont_ = j.optionalText("default", "(top)");
        known(j.at("default", "(top)"), map.defaultFont_, "\"default\"");
        if (const DataNode* fallbacks = j.find("fallbacks")) {
            if (!fallbacks->isArray()) fallbacks->fail("(top)", "\"fallbacks\" must be an array of names");
            int i = 0;
            for (auto& f : fallbacks->items("fallbacks")) {
                std::string place = "\"fallbacks\"[" + std::to_string(i++) + "]";
                if (!f.isString()) f.fail(place, "must be a font name");
                known(f, f.text(place), place);
                map.fallbacks_.push_back(f.text(place));
            }
        }
        return map;
    } catch (const DataError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

const FontMap& FontMap::game() {
    // The lambda runs once, on the first call, and its result is kept even when it is the empty
    // map. That map still carries the file name, so later errors about unknown fonts can say where
    // to look.
    static const FontMap map = [] {
        std::filesystem::path file = Resources::root() / "Font" / "fonts.json";
        auto text = files::readFile(file);
        if (!text) {
            log::error("The font map {0} cannot be read; texts will not show", file.string());
            FontMap empty;
            empty.fileName_ = file.string();
            return empty;
        }
        std::string error;
        if (auto parsed = parse(*text, file.string(), &error)) return std::move(*parsed);
        log::error("{0}", error);
        FontMap empty;
        empty.fileName_ = file.string();
        return empty;
    }();
    return map;
}

const FontEntry* FontMap::find(std::string_view name) const {
    // With equal names the first entry wins. The pointer is into the vector, so it holds only
    // while the map lives unchanged.
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// ---- Fonts ------------------------------------------------------------------------------------------------

FontRef Font::get(std::string_view name) {
    auto& fonts = library();
    if (auto it = fonts.find(name); it != fonts.end()) return it->second;
    const FontMap& map = FontMap::game();
    FontRef font;
    if (const FontEntry* entry = map.find(name))
        font = open(*entry, map);
    else
        log::error("{0}: no font named \"{1}\"", map.fileName(), name);
    // A null font is stored too, so the next request for a bad name returns at the lookup above
    // without searching the disk or logging again.
    fonts.emplace(std::string(name), font);
    return font;
}

FontRef Font::defaultFont() {
    const std::string& name = FontMap::game().defaultFont();
    return name.empty() ? nullptr : get(name);
}

FontRef Font::open(const FontEntry& entry, const FontMap& map) {
    // Works on a copy because fontconfig may replace the file and face, while the error message
    // needs the entry as the map wrote it.
    FontEntry resolved = entry;
    std::error_code ec;
    if (resolved.file.empty() || !std::filesystem::is_regular_file(resolved.file, ec)) {
        auto found =
            resolved.family.empty() ? std::nullopt : findWithFontconfig(resolved.family, resolved.style);
        if (!found) {
            log::error(
                "{0}: font \"{1}\": {2}", map.fileName(), entry.name,
                (entry.file.empty() ? std::string("no file") : "file " + entry.file.string() + " not found") +
                    (entry.family.empty() ? "" : " and no installed family \"" + entry.family + "\""));
            return nullptr;
        }
        resolved.file = found->first;
        // The index goes with the file fontconfig found, so the entry's own face number no longer
        // applies.
        resolved.face = found->second;
    }
    if (!ensureTtf()) return nullptr;
    FontRef font(new Font(resolved));
    // A trial opening, so that a file SDL_ttf cannot read gives nullptr here. The size is the one
    // provides() asks for, so the opened face is used again.
    if (!font->sized(16).ttf) return nullptr;
    return font;
}

struct Font::Sizes {
    // Glyphs hold pointers to their SizedFace, so a face must not move; behind a unique_ptr it
    // keeps its address as sizes are added.
    std::map<int, std::unique_ptr<SizedFace>> faces;
};

Font::Font(FontEntry entry) : entry_(std::move(entry)), sizes_(std::make_unique<Sizes>()) {}

// Defined here, where Sizes is complete, because the unique_ptr needs the full type to delete it.
Font::~Font() = default;

SizedFace& Font::sized(int pixelSize) const {
    // Sizes of zero and below share the face of size 1.
    if (pixelSize < 1) pixelSize = 1;
    auto& slot = sizes_->faces[pixelSize];
    if (!slot) {
        // The slot is filled before the file is opened, so a failure is logged once per size.
        // Later calls get the same face with a null ttf and zero metrics.
        slot = std::make_unique<SizedFace>();
        slot->ttf = TTF_OpenFontIndex(entry_.file.c_str(), pixelSize, entry_.face);
        if (!slot->ttf) {
            log::error("Font \"{0}\" ({1}, face {2}) cannot be opened: {3}", entry_.name,
                       entry_.file.string(), entry_.face, TTF_GetError());
        } else {
            slot->line.ascent = TTF_FontAscent(slot->ttf);
            // SDL_ttf gives the descent as a negative number below the baseline; -4 is stored as
            // 4.
            slot->line.descent = -TTF_FontDescent(slot->ttf);
            slot->line.lineSkip = TTF_FontLineSkip(slot->ttf);
        }
    }
    return *slot;
}

bool Font::provides(char32_t ch) const {
    // Which characters a face covers does not depend on the size, so one fixed size answers for
    // all.
    TTF_Font* ttf = sized(16).ttf;
    return ttf && TTF_GlyphIsProvided32(ttf, ch) != 0;
}

Font::LineMetrics Font::lineMetrics(int pixelSize) const {
    return sized(pixelSize).line;
}

namespace {
// Metrics of a glyph the face has (or its missing-glyph box).
Glyph measure(const SizedFace& face, char32_t ch) {
    Glyph g;
    g.codepoint = ch;
    g.face = &face;
    if (face.ttf) TTF_GlyphMetrics32(face.ttf, ch, &g.minX, &g.maxX, &g.minY, &g.maxY, &g.advance);
    // An empty ink box means nothing to draw. It also covers a face that did not open, whose
    // metrics all stay 0.
    g.blank = g.maxX <= g.minX || g.maxY <= g.minY;
    return g;
}
}  // namespace

const Glyph& Font::glyph(int pixelSize, char32_t ch) const {
    SizedFace& face = sized(pixelSize);
    if (auto it = face.glyphs.find(ch); it != face.glyphs.end()) return it->second;
    Glyph g;
    if (face.ttf && TTF_GlyphIsProvided32(face.ttf, ch)) {
        g = measure(face, ch);
    } else {
        bool found = false;
        for (const std::string& name : FontMap::game().fallbacks()) {
            // A font that is itself in the fallback list must not ask itself again. Checking
            // provides() before calling glyph() lets the fallback answer from its own face instead
            // of walking the list in turn.
            if (name == entry_.name) continue;
            FontRef fallback = get(name);
            if (!fallback || !fallback->provides(ch)) continue;
            g = fallback->glyph(pixelSize, ch);
            found = true;
            break;
        }
        if (!found && ch == kNoBreakSpace) {
            // Goes one level deep at most, since the inner call asks for an ordinary space and
            // cannot reach this branch. The space's advance is kept under the non-breaking
            // codepoint.
            g = glyph(pixelSize, U' ');
            g.codepoint = ch;
            found = true;
        }
        if (!found) {
            g = measure(face, ch);
            g.missing = true;
        }
    }
    // Without this reset, two caches could hold the same surface and both would free it.
    g.surface_ = nullptr;  // a glyph copied from a fallback draws through its own face, rendered again here
    g.rendered_ = false;
    // References to unordered_map elements survive later insertions, so callers may keep the
    // address for as long as the face lives.
    return face.glyphs.emplace(ch, g).first->second;
}

int Font::kerning(const Glyph& left, const Glyph& right) const {
    const SizedFace* face = left.face;
    // The faces are compared, not the fonts asked: two glyphs from the same fallback still kern,
    // while glyphs from different faces share no kerning data.
    if (!face || face != right.face || !face->ttf) return 0;
    // The left character takes the upper 32 bits, so the order counts: "AV" gives
    // 0x0000004100000056, and "VA" is a separate entry.
    const std::uint64_t pair = (std::uint64_t(left.codepoint) << 32) | right.codepoint;
    auto [it, added] = face->kerning.try_emplace(pair, 0);
    if (added) it->second = TTF_GetFontKerningSizeGlyphs32(face->ttf, left.codepoint, right.codepoint);
    return it->second;
}

SDL_Surface* Glyph::surface() const {
    if (!rendered_) {
        // Set before the attempt, so a glyph that fails to render is logged once and not tried
        // again for each draw.
        rendered_ = true;
        if (!blank && face && face->ttf) {
            surface_ = TTF_RenderGlyph32_Blended(face->ttf, codepoint, SDL_Color{255, 255, 255, 255});
            if (!surface_)
                log::error("Glyph U+{0} cannot be drawn: {1}", static_cast<unsigned>(codepoint),
                           TTF_GetError());
        }
    }
    return surface_;
}

int Glyph::surfaceOffsetY() const {
    // The picture's top is at the ascent line and y points down, so an ascent of 12 gives -12.
    return face ? -face->line.ascent : 0;
}

// ---- Font fields ------------------------------------------------------------------------------------------

void FieldTraits<FontRef>::read(FontRef& out, const Value& v, FieldContext&) {
    if (v.isNull()) {
        out.reset();
        return;
    }
    if (!v.isString()) detail::badField("a font name", v);
    // Goes through the shared library, so fields with the same name hold the same Font and its
    // glyph caches.
    out = Font::get(v.asString());
}

}  // namespace engine
