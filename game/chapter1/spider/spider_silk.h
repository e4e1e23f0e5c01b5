// SpiderSilk: the spider's room's silk, bound in the scene: tearing a cocoon open shows the classmate inside,
// and the silk carries an emptied cocoon up into the ceiling, where an animation event removes it.
#pragma once

#include "engine/core/registry.h"

class SpiderSilk : public engine::Component {
  public:
    // Shows the object freed from the silk.
    void Free(engine::GameObject* freed);
    // Removes the object the silk has carried off.
    void CarryOff(engine::GameObject* carried);

    static void reflect(engine::TypeBuilder<SpiderSilk>& t);
};
