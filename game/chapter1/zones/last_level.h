// LastLevel: a test prop. A press walks the player to a fixed cell, turns him to the prop and logs a line.
#pragma once

#include "engine/core/registry.h"

class Player_n;

class LastLevel : public engine::Component {
  public:
    static constexpr engine::Vec3 kCell{1.5f, 10.5f, 0};

    engine::Handle<Player_n> player;

    void onMouseDown() override;
    static void reflect(engine::TypeBuilder<LastLevel>& t);

  private:
    engine::Routine IntoLastLevel();
};
