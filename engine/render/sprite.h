// Sprites: a picture with its pixels-per-unit and pivot, loaded by resource path. A PNG at the path wins;
// otherwise a placeholder is drawn from a small descriptor (shape, size, colour, outline, label) in data/;
// a sprite that has neither is a visible magenta box and an error names it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/resources/resources.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Sprite {
public:
    Sprite(std::string path, SDL_Surface* surface, float pixelsPerUnit, Vec2 pivot);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& path() const { return path_; }
    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vec2 pivot() const { return pivot_; }   // 0..1 from the bottom left
    Vec2 worldSize() const { return {width_ / pixelsPerUnit_, height_ / pixelsPerUnit_}; }
    SDL_Surface* surface() const { return surface_; }
    // The texture for a renderer, made on first use and kept.
    SDL_Texture* texture(SDL_Renderer* renderer) const;

private:
    std::string path_;
    SDL_Surface* surface_;
    int width_, height_;
    float pixelsPerUnit_;
    Vec2 pivot_;
    mutable SDL_Renderer* textureOwner_ = nullptr;
    mutable SDL_Texture* texture_ = nullptr;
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
