// Fonts by logical name ("Font/Baskervald-Std/BaskervaldADFStd", "Arial.ttf", "NotoSansCJK-TC"): the font map
// in data/resources/Font/fonts.json names the file and face behind each, and the fallback fonts that supply
// glyphs a font lacks. Each font keeps, per pixel size, the metrics and pictures of the glyphs it has been
// asked for.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/registry.h"
#include "engine/resources/resources.h"

struct SDL_Surface;

namespace engine {

struct SizedFace;  // one opened face at one pixel size (font.cpp)

// One glyph at one size, from the font asked or from the fallback that has it. Its address is stable.
struct Glyph {
    char32_t codepoint = 0;
    int advance = 0;         // pixels
    int minX = 0, maxX = 0;  // ink box relative to the pen, pixels
    int minY = 0, maxY = 0;  // ink box relative to the baseline, y up
    const SizedFace* face = nullptr;
    bool blank = false;    // nothing to draw (spaces)
    bool missing = false;  // no font has it: this is the missing-glyph box
    // The glyph's picture: white with coverage in alpha, its top at the ascent line; nullptr for blanks.
    SDL_Surface* surface() const;
    // Where the picture's left edge sits relative to the pen, and its top relative to the baseline (y down).
    int surfaceOffsetX() const { return minX < 0 ? minX : 0; }
    int surfaceOffsetY() const;

  private:
    friend class Font;
    friend struct SizedFace;
    mutable SDL_Surface* surface_ = nullptr;
    mutable bool rendered_ = false;
};

struct FontEntry {
    std::string name;  // logical name
    std::filesystem::path file;
    int face = 0;
    std::string family, style;  // asked of fontconfig when the file is missing
};

// The map from logical names to font files. Errors name the map file and the place in it.
class FontMap {
  public:
    // Parses a map; on failure returns nullopt and sets *error.
    static std::optional<FontMap> parse(std::string_view text, const std::string& fileName,
                                        std::string* error);
    // The game's map, data/resources/Font/fonts.json, read once; an unreadable map logs an error and is
    // empty.
    static const FontMap& game();

    const FontEntry* find(std::string_view name) const;
    const std::vector<std::string>& fallbacks() const { return fallbacks_; }
    // The font of a text that names none.
    const std::string& defaultFont() const { return defaultFont_; }
    const std::string& fileName() const { return fileName_; }
    const std::vector<FontEntry>& entries() const { return entries_; }

  private:
    std::string fileName_;
    std::vector<FontEntry> entries_;
    std::vector<std::string> fallbacks_;
    std::string defaultFont_;
};

class Font;
using FontRef = std::shared_ptr<Font>;

class Font {
  public:
    struct LineMetrics {
        int ascent = 0, descent = 0;  // descent is positive (below the baseline)
        int lineSkip = 0;             // baseline to baseline
    };

    // The font of a logical name, opened once per run and kept; nullptr (and an error naming the map) when
    // the name is unknown or its file cannot be found or opened.
    static FontRef get(std::string_view name);
    // The map's default font (what a text without a font uses); nullptr when even that is missing.
    static FontRef defaultFont();
    // Opens the font an entry of a map names, without keeping it; nullptr (and an error naming the map and
    // the entry) when its file is missing and fontconfig has no such family, or it cannot be opened.
    static FontRef open(const FontEntry& entry, const FontMap& map);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return entry_.name; }
    const std::filesystem::path& file() const { return entry_.file; }
    int faceIndex() const { return entry_.face; }

    // Whether this font itself (not a fallback) has a glyph for the character.
    bool provides(char32_t ch) const;
    LineMetrics lineMetrics(int pixelSize) const;
    // The glyph for a character at a size: this font's, else the first fallback's that has it, else this
    // font's missing-glyph box. A non-breaking space no font has is drawn as a space.
    const Glyph& glyph(int pixelSize, char32_t ch) const;
    // Kerning between two glyphs drawn from the same face, in pixels.
    int kerning(const Glyph& left, const Glyph& right) const;

  private:
    explicit Font(FontEntry entry);
    SizedFace& sized(int pixelSize) const;

    struct Sizes;  // the opened sizes (font.cpp)

    FontEntry entry_;
    std::unique_ptr<Sizes> sizes_;
};

template <>
struct ResourceLoader<Font> {
    static std::shared_ptr<Font> load(const std::string& path) { return Font::get(path); }
};

// A font field in a scene file is its logical name; null for none (the text then uses the default font). An
// unknown name logs an error and leaves the field empty, so the text still shows.
template <>
struct FieldTraits<FontRef> {
    static constexpr const char* kind = "font";
    static void read(FontRef& out, const Value& v, FieldContext& ctx);
    static Value write(const FontRef& f) { return f ? Value(f->name()) : Value(); }
};

}  // namespace engine
