// Textures die with the renderer that made them. Whoever caches a texture remembers the renderer's
// generation and makes a new one when the generation changed; whoever destroys a renderer reports it
// first, so that no cached texture is freed twice.
#pragma once

#include <cstdint>

struct SDL_Renderer;

namespace engine {

// A number that stays the same while this renderer lives and is never given to another one (even one
// that later gets the same address).
std::uint64_t rendererGeneration(SDL_Renderer* renderer);
// True while the renderer that had this generation has not been reported destroyed.
bool rendererAlive(SDL_Renderer* renderer, std::uint64_t generation);
void rendererDestroyed(SDL_Renderer* renderer);

}  // namespace engine
