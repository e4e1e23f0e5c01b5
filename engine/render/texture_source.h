// TextureSource: a component that provides a picture as a texture of the renderer (a video player's current
// frame, say). The interface's raw image shows one without knowing what makes it.
#pragma once

#include "engine/core/object.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextureSource : public Component {
  public:
    // The current picture as a texture of the renderer; nullptr when there is none.
    virtual SDL_Texture* texture(SDL_Renderer* renderer) = 0;
};

}  // namespace engine
