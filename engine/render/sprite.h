// Sprites: a picture with its pixels-per-unit, pivot and slicing border, loaded by resource path. A PNG at
// the path wins; then a vector picture (<path>.svg), rasterised at the size it is drawn; then a placeholder
// drawn from the small descriptor (<path>.sprite.json: shape, size, colour, outline, label) of a picture not
// yet drawn. A picture that cannot be read is its descriptor's box (a magenta box without one) and an error
// names the file. "<path>#<n>" is frame n of a sheet (the descriptor's "frames": columns and rows, counted
// along the rows from the top left).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/render/color32.h"
#include "engine/render/placeholder_art.h"
#include "engine/resources/resources.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class VectorPicture;

// Where a vector sprite's pixels come from: one frame of a picture's sheet (a single picture is a sheet of
// one).
struct VectorFrame {
    std::shared_ptr<VectorPicture> picture;
    int column = 0, row = 0, columns = 1, rows = 1;
};

class Sprite {
  public:
    // A bitmap; takes the surface over (any pixel format; kept as 32-bit ARGB).
    Sprite(std::string path, SDL_Surface* surface, float pixelsPerUnit, Vec2 pivot, SpriteBorder border = {});
    // A vector picture's frame of width x height pixels at its own size; `fallback` (its size set to the
    // frame's) is drawn instead once the picture turns out not to be drawable.
    Sprite(std::string path, VectorFrame frame, int width, int height, float pixelsPerUnit, Vec2 pivot,
           SpriteBorder border, SpriteDescriptor fallback);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& path() const { return path_; }
    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vec2 pivot() const { return pivot_; }  // 0..1 from the bottom left
    const SpriteBorder& border() const { return border_; }
    Vec2 worldSize() const { return {width_ / pixelsPerUnit_, height_ / pixelsPerUnit_}; }
    // Whether the pixels are rasterised from a vector picture at the size drawn.
    bool isVector() const { return static_cast<bool>(frame_.picture); }
    // The picture at its own size (a vector picture is rasterised on first use).
    SDL_Surface* surface() const;
    // Alpha (0..255) of the pixel x from the left, y from the top; 0 outside the picture.
    std::uint8_t alphaAt(int x, int y) const;
    // The texture of the picture at its own size for a renderer, made on first use and kept.
    SDL_Texture* texture(SDL_Renderer* renderer) const;
    // The texture to draw the picture width x height pixels large: a vector picture rasterised at that size
    // (the last few sizes are kept), a bitmap's own texture (the renderer scales it).
    SDL_Texture* textureAt(SDL_Renderer* renderer, int width, int height) const;
    // A texture already scaled to width x height pixels, tinted and flipped, for SDL's software renderer,
    // whose blitter is many times slower when it scales, tints or flips while it blends. The last few are
    // kept.
    SDL_Texture* preparedTexture(SDL_Renderer* renderer, int width, int height, Rgba8 tint, bool flipX,
                                 bool flipY) const;

  private:
    // A new surface of the picture at width x height (a vector picture rasterised, a bitmap scaled);
    // `provisional` when a vector picture was scaled from another size for now.
    SDL_Surface* pixelsAt(int width, int height, bool& provisional) const;
    void fallBack() const;

    std::string path_;
    mutable VectorFrame frame_;
    SpriteDescriptor fallback_;
    mutable std::shared_ptr<SDL_Surface> surface_;
    int width_, height_;
    float pixelsPerUnit_;
    Vec2 pivot_;
    SpriteBorder border_;
    mutable SDL_Renderer* textureOwner_ = nullptr;
    mutable std::uint64_t textureGeneration_ = 0;
    mutable SDL_Texture* texture_ = nullptr;
    struct Kept {
        SDL_Renderer* renderer;
        std::uint64_t generation;
        int width, height;
        Rgba8 tint;
        bool flipX, flipY;
        bool provisional;
        SDL_Texture* texture;
        std::uint64_t lastUse;
    };
    mutable std::vector<Kept> prepared_;  // scaled, tinted and flipped (software renderer)
    mutable std::vector<Kept> sized_;     // a vector picture's rasters at drawn sizes
};

using SpriteRef = std::shared_ptr<Sprite>;

template <>
struct ResourceLoader<Sprite> {
    static std::shared_ptr<Sprite> load(const std::string& path);
};

// A sprite field in a scene file is its resource path ("Portraits/Hero_Smile"); null for none.
template <>
struct FieldTraits<SpriteRef> {
    static constexpr const char* kind = "sprite";
    static void read(SpriteRef& out, const Value& v, FieldContext& ctx);
    static Value write(const SpriteRef& s) { return s ? Value(s->path()) : Value(); }
};

}  // namespace engine
