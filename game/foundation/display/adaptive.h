// Adaptive: a reference resolution that scenes keep on layout roots; nothing acts on it.
#pragma once

#include "engine/core/registry.h"

class Adaptive : public engine::Component {
  public:
    engine::Vec2 ResolutionReference{};

    static void reflect(engine::TypeBuilder<Adaptive>& t);
};
