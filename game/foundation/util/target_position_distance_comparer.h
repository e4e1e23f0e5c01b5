// Orders points by their distance to a target point: the pathfinder sorts candidate cells with it.
#pragma once

#include "engine/core/math.h"

namespace Kestrum {

class TargetPositionDistanceComparer {
  public:
    explicit TargetPositionDistanceComparer(engine::Vec3 anotherPosition) : targetPosition(anotherPosition) {}

    // -1 when x is nearer the target than y, 0 when both are as far, 1 when x is farther.
    int Compare(engine::Vec3 x, engine::Vec3 y) const {
        const float dx = engine::Vec3::distance(x, targetPosition);
        const float dy = engine::Vec3::distance(y, targetPosition);
        return dx < dy ? -1 : (dx > dy ? 1 : 0);
    }
    // For the standard sorts: whether x goes before y.
    bool operator()(engine::Vec3 x, engine::Vec3 y) const { return Compare(x, y) < 0; }

  private:
    engine::Vec3 targetPosition;
};

}  // namespace Kestrum
