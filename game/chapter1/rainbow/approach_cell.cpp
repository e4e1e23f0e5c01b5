// The choice of the cell in front of the alcove.
#include "game/chapter1/rainbow/approach_cell.h"

#include "game/exploration/path/astar.h"

namespace rainbow {

std::optional<engine::Vec3> approachCell(engine::Vec3 from) {
    std::optional<engine::Vec3> best;
    int shortest = AStar::kNoPath;
    for (const engine::Vec3& cell : kAlcoveCells) {
        const int count = AStar::PathCount(from, cell);
        if (count < shortest) {
            shortest = count;
            best = cell;
        }
    }
    return best;
}

}  // namespace rainbow
