// Glyph textures per renderer and the drawing of laid-out text.
#include "engine/text/text_painter.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/render/renderer_life.h"

namespace engine {

namespace {

// Draws laid-out glyphs as tinted textured rectangles and keeps the textures between draws. A draw
// gets the renderer's cache from texturesFor, then asks textureOf for each visible glyph, which
// builds a missing texture from the glyph's surface. Caches are keyed by renderer address, and a
// generation number tells a new renderer from an old one at the same address.
struct GlyphTextures {
    std::uint64_t generation = 0;
    std::unordered_map<const Glyph*, SDL_Texture*> textures;
};

// Textures die with their renderer, so the caches are never destroyed (not even at exit).
GlyphTextures& texturesFor(SDL_Renderer* renderer) {
    static auto* all = new std::unordered_map<SDL_Renderer*, GlyphTextures>();
    GlyphTextures& cache = (*all)[renderer];
    std::uint64_t generation = rendererGeneration(renderer);
    // The old textures need no SDL_DestroyTexture, since SDL frees a renderer's textures along
    // with it.
    if (cache.generation != generation) {
        cache.textures.clear();  // made for a destroyed renderer that had this address
        cache.generation = generation;
    }
    return cache;
}

SDL_Texture* textureOf(SDL_Renderer* renderer, GlyphTextures& cache, const Glyph& glyph) {
    // The null entry goes in first, so a glyph without a surface or with a failed texture is not
    // tried again at every draw.
    auto [it, added] = cache.textures.try_emplace(&glyph, nullptr);
    if (added) {
        if (SDL_Surface* surface = glyph.surface()) {
            it->second = SDL_CreateTextureFromSurface(renderer, surface);
            if (it->second) SDL_SetTextureBlendMode(it->second, SDL_BLENDMODE_BLEND);
        }
    }
    return it->second;
}

// Clamping first keeps a channel above 1 from wrapping round in 8 bits; 0.5 gives 127.5, rounded
// to 128.
Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255));
}

}  // namespace

void TextPainter::draw(SDL_Renderer* renderer, const TextLayout& layout, float left, float top, Color color,
                       float scale) {
    if (!renderer || color.a <= 0) return;
    GlyphTextures& cache = texturesFor(renderer);
    for (const PlacedGlyph& placed : layout.glyphs) {
        const Glyph& g = *placed.glyph;
        if (g.blank) continue;
        SDL_Texture* texture = textureOf(renderer, cache, g);
        if (!texture) continue;
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        // Texts of different colours share a glyph's texture, so the tint is set again before each
        // copy.
        SDL_SetTextureColorMod(texture, byte(color.r), byte(color.g), byte(color.b));
        SDL_SetTextureAlphaMod(texture, byte(color.a));
        SDL_FRect dst{std::round(left + (placed.x + static_cast<float>(g.surfaceOffsetX())) * scale),
                      std::round(top + (placed.y + static_cast<float>(g.surfaceOffsetY())) * scale),
                      static_cast<float>(w) * scale, static_cast<float>(h) * scale};
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    }
}

}  // namespace engine
