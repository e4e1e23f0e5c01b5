// The generations of the renderers that textures were made for.
#include "engine/render/renderer_life.h"

#include <unordered_map>

namespace engine {

namespace {
// Gives each renderer a generation number on first request and forgets it once its destruction is
// reported, so that a cached texture can be matched to a living renderer.
std::unordered_map<SDL_Renderer*, std::uint64_t>& generations() {
    static std::unordered_map<SDL_Renderer*, std::uint64_t> map;
    return map;
}
std::uint64_t nextGeneration = 1;
}  // namespace

std::uint64_t rendererGeneration(SDL_Renderer* renderer) {
    // An existing entry keeps its number; the counter moves on only after an insert.
    auto [it, added] = generations().try_emplace(renderer, nextGeneration);
    if (added) ++nextGeneration;
    return it->second;
}

bool rendererAlive(SDL_Renderer* renderer, std::uint64_t generation) {
    auto it = generations().find(renderer);
    return it != generations().end() && it->second == generation;
}

void rendererDestroyed(SDL_Renderer* renderer) {
    // A later renderer at this address gets a fresh number, so old generations stop matching.
    generations().erase(renderer);
}

}  // namespace engine
