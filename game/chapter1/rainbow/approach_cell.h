// The cells in front of the rainbow class's statue alcove, from which the small box and the tunnel behind it
// are reached, and the choice among them: the reachable one with the shortest path from the player, the
// earlier one in the list on equal paths.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace rainbow {

// Below the alcove, then to its right, then to its left.
inline constexpr engine::Vec3 kAlcoveCells[] = {{10.5f, 3.5f, 0}, {9.5f, 3.5f, 0}, {11.5f, 5.5f, 0},
                                                {11.5f, 4.5f, 0}, {8.5f, 5.5f, 0}, {8.5f, 4.5f, 0}};

// The cell to walk to from `from`, or nothing when none can be reached.
std::optional<engine::Vec3> approachCell(engine::Vec3 from);

}  // namespace rainbow
