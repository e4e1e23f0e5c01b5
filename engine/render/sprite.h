// Sprites: a picture with its pixels-per-unit and pivot, loaded by resource path. A PNG at the path wins;
// otherwise a placeholder is drawn from a small descriptor (shape, size, colour, outline, label) in data/;
// a sprite that has neither is a visible magenta box and an error names it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/render/color32.h"
#include "engine/resources/resources.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Sprite {
  public:
    // Takes the surface over (any pixel format; kept as 32-bit ARGB).
    Sprite(std::string path, SDL_Surface* surface, float pixelsPerUnit, Vec2 pivot);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& path() const { return path_; }
    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vec2 pivot() const { return pivot_; }  // 0..1 from the bottom left
    Vec2 worldSize() const { return {width_ / pixelsPerUnit_, height_ / pixelsPerUnit_}; }
    SDL_Surface* surface() const { return surface_; }
    // Alpha (0..255) of the pixel x from the left, y from the top; 0 outside the picture.
    std::uint8_t alphaAt(int x, int y) const;
    // The texture for a renderer, made on first use and kept.
    SDL_Texture* texture(SDL_Renderer* renderer) const;
    // A texture already scaled to width x height pixels, tinted and flipped, for SDL's software renderer,
    // whose blitter is many times slower when it scales, tints or flips while it blends. The last few are
    // kept.
    SDL_Texture* preparedTexture(SDL_Renderer* renderer, int width, int height, Rgba8 tint, bool flipX,
                                 bool flipY) const;

  private:
    std::string path_;
    SDL_Surface* surface_;
    int width_, height_;
    float pixelsPerUnit_;
    Vec2 pivot_;
    mutable SDL_Renderer* textureOwner_ = nullptr;
    mutable std::uint64_t textureGeneration_ = 0;
    mutable SDL_Texture* texture_ = nullptr;
    struct Prepared {
        SDL_Renderer* renderer;
        std::uint64_t generation;
        int width, height;
        Rgba8 tint;
        bool flipX, flipY;
        SDL_Texture* texture;
        std::uint64_t lastUse;
    };
    mutable std::vector<Prepared> prepared_;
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
