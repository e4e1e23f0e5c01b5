// The state of the woodpecker class's clock mechanism, as the stone button's draw-order fixer reads it.
// The chapter-1 keyhole component (KeyHole) derives from KeyHoleStatus, registers it as its base and keeps
// `status` current; how the clock works belongs to chapter 1.
#pragma once

#include "engine/core/registry.h"

enum class Status : int { Up = 0, Down = 1, HalfUp = 2, HalfDown = 3, First = 4, Start = 5 };

class KeyHoleStatus : public engine::Component {
  public:
    // The stone button sets HalfUp when pressed, HalfDown or Down when released, and Up once the fat boy
    // lies on it.
    Status status = Status::Start;

    static void reflect(engine::TypeBuilder<KeyHoleStatus>& t);
};
