// The look of a rope: a picture drawn along each of its links once the rope has built them, stretched to the
// link's length. The picture hangs from its top (pivot at the top centre); it goes into the child "Picture"
// of each link, so a cut piece keeps its look as it falls.
#pragma once

#include "engine/core/registry.h"
#include "engine/render/sprite.h"

namespace engine {

class RopeLook : public Component {
  public:
    SpriteRef linkSprite;
    int sortingOrder = 0;

    void lateUpdate() override;
    static void reflect(TypeBuilder<RopeLook>& t);
};

}  // namespace engine
