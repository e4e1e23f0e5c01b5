// FixNode: in a scene whose walkable floor is one horizontal strip, every tap becomes a walk of the
// later-chapter player along the strip, at the player's present height, with x clamped to [Min, Max]. It acts
// beside the controller's own tap handling, which treats the same press by its own rules.
#pragma once

#include "engine/core/registry.h"

class Player_Second;

class FixNode : public engine::Component {
  public:
    engine::Handle<Player_Second> player;
    float Min = 0;  // smallest x of a walk target
    float Max = 0;  // largest x of a walk target

    void update() override;
    static void reflect(engine::TypeBuilder<FixNode>& t);
};
