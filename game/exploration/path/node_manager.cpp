// The walk grid: building and probing its cells, looking cells up by point, and their neighbours.
#include "game/exploration/path/node_manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/scene_instance.h"
#include "game/foundation/util/scene_lookup.h"
#include "game/foundation/util/where.h"

namespace {

// Every collider, trigger or not, that contains the cell's centre.
template <class Visit>
void probe(engine::Vec3 centre, Visit visit) {
    // Colliders whose object is already destroyed are passed over, so they leave no mark on a
    // cell.
    for (engine::Collider2D* c : engine::Physics2D::overlapPointAll(centre.xy()))
        if (c && !c->gameObject().destroyed()) visit(*c);
}

}  // namespace

// The handle can be empty when the scene has no grid, so callers test it before use.
engine::Handle<NodeManager> NodeManager::instance() {
    static engine::SceneInstance<NodeManager> lookup;
    return lookup.getOrSay(kNoGridManager);
}

void NodeManager::awake() {
    CreateNodes();
}

// Cells are stored column by column: with 3 rows, column 2 and row 1 is index 7. The built sizes
// are used instead of the reflected fields, so the index keeps matching the storage if those
// fields change later.
Node* NodeManager::nodes(int column, int row) const {
    if (column < 0 || row < 0 || column >= builtColumns_ || row >= builtRows_) return nullptr;
    return &(*nodes_)[static_cast<size_t>(column) * builtRows_ + row];
}

int NodeManager::cellIndex(engine::Vec3 position) const {
    // Rounding down, not towards zero, keeps a point at -0.2 out of cell 0. The grid's lower left
    // corner is the world origin.
    const float c = std::floor(position.x * inverseSize_), r = std::floor(position.y * inverseSize_);
    // Tested as floats before the casts, and phrased so that NaN fails too. With cell size 1 and
    // 10 rows, (2.3, 4.7) gives 2 * 10 + 4 = 24.
    if (!(c >= 0 && r >= 0 && c < builtColumns_ && r < builtRows_)) return -1;
    return static_cast<int>(c) * builtRows_ + static_cast<int>(r);
}

// Fills a new vector instead of reusing the old one, so paths that still share the earlier storage
// stay readable.
void NodeManager::CreateNodes() {
    auto cells = std::make_shared<std::vector<Node>>();
    // Zero sizes make every lookup miss if the settings turn out unusable.
    builtColumns_ = builtRows_ = 0;
    if (numOfColumns <= 0 || numOfRows <= 0 || !(gridCellSize > 0) || !std::isfinite(gridCellSize)) {
        engine::log::error(
            "{0}: the grid needs rows, columns and a cell size above zero (rows {1}, columns {2}, cell size "
            "{3}); the scene has no walkable cell",
            where(*this), numOfRows, numOfColumns, gridCellSize);
        nodes_ = cells;
        return;
    }
    builtColumns_ = numOfColumns;
    builtRows_ = numOfRows;
    builtSize_ = gridCellSize;
    inverseSize_ = 1 / gridCellSize;
    cells->reserve(static_cast<size_t>(builtColumns_) * builtRows_);
    const engine::PhysicsQueryBatch batch;
    for (int c = 0; c < builtColumns_; ++c) {
        for (int r = 0; r < builtRows_; ++r) {
            Node& node = cells->emplace_back(GetNodePosition(c, r));
            // A collider with one of the named tags sets its own flag, trigger or not; any other
            // blocks the cell only if it is solid. Several colliders over one centre can set
            // several flags.
            probe(node.position, [&](engine::Collider2D& hit) {
                const std::string& tag = hit.gameObject().tag;
                if (tag == "Dolls")
                    node.isDolls = true;
                else if (tag == "Player")
                    node.isPlayer = true;
                else if (tag == "Teacher" || tag == "Monster")
                    node.isEnemy = true;
                else if (!hit.isTrigger)
                    node.isObstacle = true;
            });
        }
    }
    nodes_ = cells;
}

// Changes only the obstacle flag, in place, so paths already handed out see the new value and the
// other four flags stay. Only the "Player" tag is exempt here: a solid collider tagged "Dolls",
// "Teacher" or "Monster" sets the obstacle flag, whereas CreateNodes gives it a flag of its own.
void NodeManager::ReProbeObstacles() {
    const engine::PhysicsQueryBatch batch;
    for (Node& node : *nodes_) {
        node.isObstacle = false;
        probe(node.position, [&](engine::Collider2D& hit) {
            if (!hit.isTrigger && hit.gameObject().tag != "Player") node.isObstacle = true;
        });
    }
}

engine::Vec3 NodeManager::GetNodeCenter(engine::Vec3 position) const {
    const int cell = cellIndex(position);
    // The origin stands for "outside" and looks like an ordinary point; use GetNode where the
    // difference matters.
    if (cell < 0) return {};
    return (*nodes_)[cell].position;
}

// The pointer leads into the grid's storage and does not keep it alive; a holder that must outlast
// the grid needs a shared reference.
Node* NodeManager::GetNode(engine::Vec3 position) const {
    const int cell = cellIndex(position);
    return cell < 0 ? nullptr : &(*nodes_)[cell];
}

// Does no range check. With cell size 1, column 2 and row 0 give (2.5, 0.5).
engine::Vec3 NodeManager::GetNodePosition(int col, int row) const {
    return {(col + 0.5f) * gridCellSize, (row + 0.5f) * gridCellSize, 0};
}

int NodeManager::GetNodeRow(engine::Vec3 position) const {
    // Undoes GetNodePosition for a cell's centre: with cell size 1, y = 2.5 gives (5 - 1) / 2 = 2.
    // The result is not checked against the number of rows.
    return static_cast<int>(std::trunc((2 * position.y - gridCellSize) / (2 * gridCellSize)));
}

int NodeManager::GetNodeColumn(engine::Vec3 position) const {
    return static_cast<int>(std::trunc((2 * position.x - gridCellSize) / (2 * gridCellSize)));
}

template <class Test>
void NodeManager::assign(int row, int column, std::vector<Node*>& list, Test passes) const {
    // Indices beyond the edge give null and add nothing, so callers may pass them unchecked. Note
    // the swap: this method takes the row first, nodes() the column.
    if (Node* n = nodes(column, row); n && passes(*n)) list.push_back(n);
}

// Appends to the list without clearing it, as do the two variants below, so a reused list keeps
// its earlier cells.
void NodeManager::GetNeighbours(const Node& node, std::vector<Node*>& list) const {
    forEachNeighbour(node, Walkable{}, [&](Node& n) { list.push_back(&n); });
}
void NodeManager::GetNeighboursWithoutDolls(const Node& node, std::vector<Node*>& list) const {
    forEachNeighbour(node, WalkableWithoutDolls{}, [&](Node& n) { list.push_back(&n); });
}
void NodeManager::GetNeighboursIgnorStudents(const Node& node, std::vector<Node*>& list) const {
    forEachNeighbour(node, WalkableIgnoringStudents{}, [&](Node& n) { list.push_back(&n); });
}
void NodeManager::AssignNeighbour(int row, int column, std::vector<Node*>& list) const {
    assign(row, column, list, Walkable{});
}
void NodeManager::AssignNeighbourWithoutDolls(int row, int column, std::vector<Node*>& list) const {
    assign(row, column, list, WalkableWithoutDolls{});
}
void NodeManager::AssignNeighbourIgnorStudents(int row, int column, std::vector<Node*>& list) const {
    assign(row, column, list, WalkableIgnoringStudents{});
}

void NodeManager::reflect(engine::TypeBuilder<NodeManager>& t) {
    t.field("numOfRows", &NodeManager::numOfRows)
        .field("numOfColumns", &NodeManager::numOfColumns)
        .field("gridCellSize", &NodeManager::gridCellSize)
        .field("showGrid", &NodeManager::showGrid);
}

ENGINE_REGISTER_COMPONENT(NodeManager)
