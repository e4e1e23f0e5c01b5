// The shader "Tessaloom/Old Film", written for the SDL renderer, which has no programmable shaders.
//
// The software renderer is fast only where it copies, or blends a texture whose pixels are fully opaque or
// fully clear without tinting or scaling it; a full-frame tint or a half-transparent overlay costs several
// milliseconds at 1280 x 720. So the look is composed from such draws alone, each frame:
//  1. the picture: the camera's image copied as it is, shifted by the screen shake;
//  2. the tone: one overlay prepared for the output's size, whose pixels are either clear or opaque sepia;
//     the share of opaque ones (film grain) is the effect amount over the picture and rises to all of them,
//     darkening to black, toward the vignette's edges. Its window moves a few pixels every frame, so the
//     grain crawls; flicker picks one of three brightnesses of the overlay. The opaque pixels follow an
//     ordered (8 x 8) pattern rather than noise: the blitter decides clear or opaque pixel by pixel, and a
//     pattern that repeats is four times cheaper for it than one it cannot predict;
//  3. scratches: the scratches texture, prepared at the output's height, in a few drifting columns;
//  4. dust: the dust texture at its own size, in specks that jump every quarter second.
// An overlay is prepared again only when an amount, the colour or the output's size changes.
//
// Properties: "_SepiaColor", "_EffectAmount", "_VignetteAmount", "_VignetteTex", "_ScreenShakingAmount",
// "_ScreenFlashingAmount", "_ScratchesTex", "_ScratchesXSpeed", "_ScratchesYSpeed", "_DustTex",
// "_DustXSpeed", "_DustYSpeed", "_RandomValue". Without a vignette texture there is no vignette, without a
// scratches or a dust texture no scratches or dust.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/render/material.h"
#include "engine/render/renderer_life.h"
#include "engine/runtime/engine.h"

namespace {

constexpr int kMargin = 8;         // pixels the grain window moves
constexpr float kGrain = 0.55f;    // share of sepia pixels at an effect amount of 1
constexpr float kShakePixels = 6;  // shift at a shaking amount of 1
constexpr std::array<float, 3> kFlicker{0.8f, 1.0f, 1.2f};

// The ordered-dither thresholds: a pixel is opaque where its cell's threshold lies below the share.
constexpr int kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                              {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                              {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                              {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// A number from 0 to 1 for a seed.
float unit(std::uint32_t seed) {
    return static_cast<float>(hash(seed) >> 8) / static_cast<float>(1 << 24);
}
// From -1 to 1.
float signedUnit(std::uint32_t seed) {
    return unit(seed) * 2 - 1;
}

struct ToneKey {
    int width = 0, height = 0;
    std::array<int, 5> amounts{};  // sepia r, g, b, effect and vignette amounts, in 1/255
    const engine::Sprite* vignette = nullptr;
    bool operator==(const ToneKey&) const = default;
};

// What the shader keeps in a material: the prepared tone overlays, one per flicker brightness.
struct OldFilmState {
    SDL_Renderer* renderer = nullptr;
    std::uint64_t generation = 0;
    ToneKey key;
    std::array<SDL_Texture*, kFlicker.size()> tones{};

    OldFilmState() = default;
    OldFilmState(const OldFilmState&) = delete;
    ~OldFilmState() { drop(); }
    void drop() {
        for (SDL_Texture*& t : tones) {
            if (t && engine::rendererAlive(renderer, generation)) SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
};

int channel(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// How dark the vignette makes each pixel (0 to 1), sampled from the texture's alpha and lack of light.
std::vector<float> vignetteMap(const engine::Sprite* vignette, int width, int height) {
    std::vector<float> map(static_cast<size_t>(width) * height, 0.0f);
    if (!vignette) return map;
    SDL_Surface* s = vignette->surface();
    if (!s || SDL_LockSurface(s) != 0) return map;
    std::vector<int> columns(width);
    for (int x = 0; x < width; ++x)
        columns[x] =
            std::clamp(static_cast<int>((x - kMargin + 0.5f) / (width - 2 * kMargin) * s->w), 0, s->w - 1);
    for (int y = 0; y < height; ++y) {
        const int row =
            std::clamp(static_cast<int>((y - kMargin + 0.5f) / (height - 2 * kMargin) * s->h), 0, s->h - 1);
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(row) * s->pitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[columns[x]];  // ARGB
            const float a = static_cast<float>(p >> 24) / 255;
            const float light =
                (0.299f * ((p >> 16) & 255) + 0.587f * ((p >> 8) & 255) + 0.114f * (p & 255)) / 255;
            map[static_cast<size_t>(y) * width + x] = a * (1 - light);
        }
    }
    SDL_UnlockSurface(s);
    return map;
}

SDL_Texture* makeTone(SDL_Renderer* renderer, const ToneKey& key, const std::vector<float>& vignette,
                      float brightness) {
    const int w = key.width, h = key.height;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
    const float grain = kGrain * std::clamp(key.amounts[3] / 255.0f, 0.0f, 1.0f);
    const float vignetteAmount = std::clamp(key.amounts[4] / 255.0f, 0.0f, 1.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const float dark = vignette[i] * vignetteAmount;
            const float share = grain + (1 - grain) * dark;
            if ((kBayer[y & 7][x & 7] + 0.5f) / 64 >= share) continue;
            const float light = brightness * (1 - dark);
            const auto c = [&](int k) {
                return static_cast<std::uint32_t>(channel(key.amounts[k] / 255.0f * light));
            };
            pixels[i] = 0xff000000U | c(0) << 16 | c(1) << 8 | c(2);
        }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

long long frameNumber() {
    return engine::Engine::current().time().frameCount;
}
float seconds() {
    return static_cast<float>(engine::Engine::current().time().time);
}

void picture(const engine::PostEffectFrame& f, engine::Material& m) {
    const float shake = m.getFloat("_ScreenShakingAmount", 0) * kShakePixels;
    const auto n = static_cast<std::uint32_t>(frameNumber());
    const int dx = static_cast<int>(std::lround(shake * signedUnit(n * 2 + 1)));
    const int dy = static_cast<int>(std::lround(shake * signedUnit(n * 2 + 2)));
    f.copySource(dx, dy);
    if (!f.opaque || (dx == 0 && dy == 0)) return;
    // The strips the shift uncovers.
    SDL_SetRenderDrawBlendMode(f.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(f.renderer, 0, 0, 0, 255);
    const SDL_Rect columns{dx > 0 ? 0 : f.width + dx, 0, std::abs(dx), f.height};
    const SDL_Rect rows{0, dy > 0 ? 0 : f.height + dy, f.width, std::abs(dy)};
    if (dx != 0) SDL_RenderFillRect(f.renderer, &columns);
    if (dy != 0) SDL_RenderFillRect(f.renderer, &rows);
    SDL_SetRenderDrawBlendMode(f.renderer, SDL_BLENDMODE_BLEND);
}

void tone(const engine::PostEffectFrame& f, engine::Material& m) {
    OldFilmState& state = m.scratch<OldFilmState>();
    const engine::Color sepia = m.getColor("_SepiaColor", {140 / 255.0f, 110 / 255.0f, 140 / 255.0f, 1});
    const engine::SpriteRef vignette = m.getTexture("_VignetteTex");
    ToneKey key{f.width + 2 * kMargin,
                f.height + 2 * kMargin,
                {channel(sepia.r), channel(sepia.g), channel(sepia.b),
                 channel(m.getFloat("_EffectAmount", 0.75f)), channel(m.getFloat("_VignetteAmount", 1))},
                vignette.get()};
    const std::uint64_t generation = engine::rendererGeneration(f.renderer);
    if (!(key == state.key) || state.renderer != f.renderer || state.generation != generation) {
        state.drop();
        state.key = key;
        state.renderer = f.renderer;
        state.generation = generation;
    }
    const auto n = static_cast<std::uint32_t>(frameNumber());
    const float flicker = m.getFloat("_ScreenFlashingAmount", 0) * signedUnit(n * 7 + 3);
    const size_t level = flicker < -0.33f ? 0 : (flicker > 0.33f ? 2 : 1);
    if (!state.tones[level]) {
        const std::vector<float> map = vignetteMap(vignette.get(), key.width, key.height);
        state.tones[level] = makeTone(f.renderer, key, map, kFlicker[level]);
    }
    if (!state.tones[level]) return;
    const SDL_Rect from{static_cast<int>(hash(n) % (2 * kMargin)),
                        static_cast<int>(hash(n + 91) % (2 * kMargin)), f.width, f.height};
    SDL_RenderCopy(f.renderer, state.tones[level], &from, nullptr);
}

void scratches(const engine::PostEffectFrame& f, engine::Material& m) {
    const engine::SpriteRef texture = m.getTexture("_ScratchesTex");
    if (!texture) return;
    SDL_Texture* column =
        texture->preparedTexture(f.renderer, texture->width(), f.height, {255, 255, 255, 255}, false, false);
    if (!column) return;
    const float t = seconds();
    const float amount = std::clamp(m.getFloat("_EffectAmount", 0.75f), 0.0f, 1.0f);
    const int count = static_cast<int>(std::lround(1 + 2 * amount));
    const float drift = m.getFloat("_ScratchesXSpeed", 10) * 2;  // pixels a second
    const int scroll = static_cast<int>(std::fmod(t * m.getFloat("_ScratchesYSpeed", 10) * 40, f.height));
    for (int k = 0; k < count; ++k) {
        // Each scratch lives for about half a second, then shows up elsewhere (or stays away).
        const float life = t * 2 + unit(k * 13 + 5);
        const auto epoch = static_cast<std::uint32_t>(life);
        if (unit(epoch * 31 + k) < 0.3f) continue;
        const float x = unit(epoch * 17 + k * 101) * f.width + drift * (life - epoch);
        const int left = static_cast<int>(std::fmod(x, static_cast<float>(f.width)));
        const int top = (scroll + k * 97) % f.height;
        // Two pieces, so the scratch wraps around the frame's height.
        const SDL_Rect lower{0, 0, texture->width(), f.height - top},
            upper{0, f.height - top, texture->width(), top};
        const SDL_Rect toLower{left, top, texture->width(), f.height - top},
            toUpper{left, 0, texture->width(), top};
        SDL_RenderCopy(f.renderer, column, &lower, &toLower);
        if (top > 0) SDL_RenderCopy(f.renderer, column, &upper, &toUpper);
    }
}

void dust(const engine::PostEffectFrame& f, engine::Material& m) {
    const engine::SpriteRef texture = m.getTexture("_DustTex");
    if (!texture) return;
    SDL_Texture* speck = texture->texture(f.renderer);
    if (!speck) return;
    const float t = seconds();
    const float amount = std::clamp(m.getFloat("_EffectAmount", 0.75f), 0.0f, 1.0f);
    const int count = static_cast<int>(std::lround(8 * amount));
    const auto epoch = static_cast<std::uint32_t>(t * 4);
    const float age = t - epoch / 4.0f;
    const float jitter = m.getFloat("_RandomValue", 0) * 3;
    const engine::Vec2 drift{m.getFloat("_DustXSpeed", 6) * 8, m.getFloat("_DustYSpeed", 3.5f) * 8};
    for (int k = 0; k < count; ++k) {
        const int x = static_cast<int>(unit(epoch * 7 + k * 3) * f.width + drift.x * age + jitter);
        const int y = static_cast<int>(unit(epoch * 11 + k * 5 + 1) * f.height + drift.y * age - jitter);
        const SDL_Rect to{x, y, texture->width(), texture->height()};
        SDL_RenderCopy(f.renderer, speck, nullptr, &to);
    }
}

[[maybe_unused]] const bool registered = [] {
    engine::Shader::add("Tessaloom/Old Film", {picture, tone, scratches, dust},
                        [](SDL_Renderer* r) { return r && SDL_RenderTargetSupported(r) == SDL_TRUE; });
    return true;
}();

}  // namespace
