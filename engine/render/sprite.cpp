// Sprites: loading (a PNG, else a placeholder from its descriptor, else a magenta box), textures per
// renderer, and sprite fields in scene files.
#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/placeholder_art.h"
#include "engine/render/renderer_life.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {
SDL_Surface* asArgb(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}
}  // namespace

Sprite::Sprite(std::string path, SDL_Surface* surface, float pixelsPerUnit, Vec2 pivot)
    : path_(std::move(path)), surface_(asArgb(surface)), pixelsPerUnit_(pixelsPerUnit), pivot_(pivot) {
    if (!surface_) surface_ = drawMissingPicture();
    width_ = surface_->w;
    height_ = surface_->h;
    if (pixelsPerUnit_ <= 0) pixelsPerUnit_ = 100;
}

Sprite::~Sprite() {
    if (texture_ && rendererAlive(textureOwner_, textureGeneration_)) SDL_DestroyTexture(texture_);
    for (const Prepared& p : prepared_)
        if (rendererAlive(p.renderer, p.generation)) SDL_DestroyTexture(p.texture);
    SDL_FreeSurface(surface_);
}

std::uint8_t Sprite::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    auto* row = static_cast<const Uint32*>(surface_->pixels) + y * (surface_->pitch / 4);
    return static_cast<std::uint8_t>(row[x] >> 24);
}

SDL_Texture* Sprite::texture(SDL_Renderer* renderer) const {
    std::uint64_t generation = rendererGeneration(renderer);
    if (texture_ && textureOwner_ == renderer && textureGeneration_ == generation) return texture_;
    if (texture_ && rendererAlive(textureOwner_, textureGeneration_)) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    textureOwner_ = renderer;
    textureGeneration_ = generation;
    if (!texture_) {
        log::error("Sprite {0}: no texture: {1}", path_, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return texture_;
}

SDL_Texture* Sprite::preparedTexture(SDL_Renderer* renderer, int width, int height, Rgba8 tint, bool flipX,
                                     bool flipY) const {
    constexpr size_t kKept = 4;
    static std::uint64_t uses = 0;
    const std::uint64_t generation = rendererGeneration(renderer);
    std::erase_if(prepared_, [](const Prepared& p) { return !rendererAlive(p.renderer, p.generation); });
    for (Prepared& p : prepared_) {
        if (p.renderer == renderer && p.width == width && p.height == height && p.tint == tint &&
            p.flipX == flipX && p.flipY == flipY) {
            p.lastUse = ++uses;
            return p.texture;
        }
    }
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!scaled) return nullptr;
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    if (width == width_ && height == height_)
        SDL_BlitSurface(surface_, nullptr, scaled, nullptr);
    else
        SDL_BlitScaled(surface_, nullptr, scaled, nullptr);
    auto rowOf = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(scaled->pixels) + y * scaled->pitch);
    };
    if (flipX || flipY) {
        std::vector<Uint32> unflipped;
        for (int y = 0; y < height; ++y) unflipped.insert(unflipped.end(), rowOf(y), rowOf(y) + width);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                rowOf(y)[x] = unflipped[(flipY ? height - 1 - y : y) * width + (flipX ? width - 1 - x : x)];
    }
    if (!(tint == Rgba8{})) {
        for (int y = 0; y < height; ++y) {
            Uint32* row = rowOf(y);
            for (int x = 0; x < width; ++x) {
                Uint32 p = row[x];
                auto mul = [&](int shift, Uint32 k) {
                    return ((((p >> shift) & 255) * k + 127) / 255) << shift;
                };
                row[x] = mul(24, tint.a) | mul(16, tint.r) | mul(8, tint.g) | mul(0, tint.b);
            }
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, scaled);
    SDL_FreeSurface(scaled);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (prepared_.size() >= kKept) {
        auto oldest =
            std::min_element(prepared_.begin(), prepared_.end(),
                             [](const Prepared& a, const Prepared& b) { return a.lastUse < b.lastUse; });
        SDL_DestroyTexture(oldest->texture);
        prepared_.erase(oldest);
    }
    prepared_.push_back({renderer, generation, width, height, tint, flipX, flipY, texture, ++uses});
    return texture;
}

std::shared_ptr<Sprite> ResourceLoader<Sprite>::load(const std::string& path) {
    auto descriptorFile = Resources::findFile(path + ".sprite.json", {});
    std::optional<SpriteDescriptor> descriptor;
    bool broken = false;
    if (descriptorFile) {
        descriptor = readSpriteDescriptor(*descriptorFile);
        broken = !descriptor;
    }
    SpriteDescriptor d = descriptor.value_or(SpriteDescriptor{});

    SDL_Surface* surface = nullptr;
    if (auto png = Resources::findFile(path, {".png"})) {
        surface = IMG_Load(png->string().c_str());
        if (!surface) log::error("Sprite {0}: {1} cannot be read: {2}", path, png->string(), IMG_GetError());
    } else if (descriptor) {
        surface = drawPlaceholder(*descriptor);
    } else if (!broken) {
        log::error("Sprite not found: {0} (neither {0}.png nor {0}.sprite.json under {1})", path,
                   Resources::root().string());
    }
    if (!surface) {
        surface = drawMissingPicture();
        d = SpriteDescriptor{};
    }
    return std::make_shared<Sprite>(path, surface, d.pixelsPerUnit, d.pivot);
}

void FieldTraits<SpriteRef>::read(SpriteRef& out, const Value& v, FieldContext&) {
    if (v.isNull()) {
        out.reset();
        return;
    }
    if (!v.isString()) detail::badField("a sprite path (a string) or null", v);
    out = Engine::current().resources().load<Sprite>(v.asString());
}

}  // namespace engine
