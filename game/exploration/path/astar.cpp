// The A* searches over the walk grid and the entry operations that pick their start and goal cells.
#include "game/exploration/path/astar.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "game/exploration/path/node_manager.h"
#include "game/exploration/path/node_sort.h"
#include "game/foundation/util/target_position_distance_comparer.h"

using engine::Vec3;

namespace {

// The grid and the cells of both points, or nothing when there is no grid or a point lies outside it.
struct Ends {
    // Set even when one of the points misses the grid, so only the bool test says whether both
    // cells exist.
    NodeManager* grid = nullptr;
    Node* from = nullptr;
    Node* to = nullptr;
    explicit operator bool() const { return from && to; }
};

// The cells returned are the grid's own, not copies; callers copy them where a search needs a
// start or goal of its own.
Ends cellsOf(Vec3 current, Vec3 target) {
    Ends e;
    e.grid = NodeManager::instance();
    if (!e.grid) return e;
    e.from = e.grid->GetNode(current);
    e.to = e.grid->GetNode(target);
    return e;
}

// The player flag is left out, so a cell marked only with it still qualifies as the last cell
// before the exact point.
bool freeForPreciseGoal(const Node& n) {
    return !n.isObstacle && !n.isDolls && !n.isEnemy && !n.isStudent;
}

}  // namespace

// Each step of a search costs one cell side, and a straight line is no longer than a walk along
// the axes, so the estimate does not exceed the real remaining cost.
float AStar::HeuristicEstimateCost(const Node& curNode, const Node& goalNode) {
    return Vec3::distance(curNode.position, goalNode.position);
}

// Writes costs and parents onto the cells it reaches, and onto start, which callers pass as a
// copy. Parents near the start point at that object, so the chain has to be read while it is still
// alive.
template <class Test>
const Node* AStar::search(const NodeManager& grid, Node& start, const Node& goal, Test passes) {
    // The nodes taken out of the open set are the closed set.
    NodeSort open(grid);
    start.G_Cost = 0;
    // The null parent is the end mark for CalculatePath and PathCount, which follow parents until
    // there is none.
    start.parent = nullptr;
    start.H_Cost = HeuristicEstimateCost(start, goal);
    open.Push(start);
    while (Node* node = open.Pop()) {
        // Positions are compared, not addresses, because the goal is usually a copy of its cell or
        // a bare point. If start and goal share a cell, the first node taken is start itself and
        // the path has one element.
        if (engine::nearlyEqual(node->position, goal.position)) return node;
        // Neighbours lie one cell side away.
        const float cost = node->G_Cost + grid.cellSize();
        grid.forEachNeighbour(*node, passes, [&](Node& next) {
            if (open.Taken(next)) return;
            // A cell not yet in the open set may still hold costs from an earlier search, so
            // membership is tested before its G_Cost is compared.
            if (!open.Contains(next)) {
                next.G_Cost = cost;
                next.parent = node;
                next.H_Cost = HeuristicEstimateCost(next, goal);
                open.Push(next);
            } else if (cost < next.G_Cost) {
                // Only G and the parent change on a cheaper way in; H depends on position alone.
                // The node is pushed again because its total has dropped.
                next.G_Cost = cost;
                next.parent = node;
                open.Push(next);
            }
        });
    }
    return nullptr;
}

// Must run before another search overwrites the parents. The start comes back as the caller's own
// reference, every other cell as one that shares the grid's storage; without a grid those other
// cells are left out.
NodePath AStar::CalculatePath(const Node& node, const NodeRef& start) {
    NodePath path;
    NodeManager* grid = NodeManager::instance();
    for (const Node* n = &node; n; n = n->parent) {
        if (n == start.get())
            path.push_back(start);
        else if (grid)
            path.push_back(grid->ref(const_cast<Node&>(*n)));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

template <class Test>
NodePath AStar::find(const NodeRef& start, const Node& goal, Test passes) {
    NodeManager* grid = NodeManager::instance();
    if (!grid || !start) return {};
    // The search works directly on the node behind the caller's reference, which lets
    // CalculatePath recognise it by address.
    const Node* reached = search(*grid, *start, goal, passes);
    if (!reached) {
        engine::log::info("A* FindPath - Goal Not Found{0}", goal.position);
        return {};
    }
    return CalculatePath(*reached, start);
}

NodePath AStar::FindPath(const NodeRef& start, const Node& goal) {
    // A blocked goal ends here without a search or a log line. The flag is read from the node
    // passed in, so a node made from a bare point, with no flags set, gets through.
    if (goal.isObstacle) return {};
    return find(start, goal, NodeManager::Walkable{});
}

NodePath AStar::FindPathWithoutDolls(const NodeRef& start, const Node& goal) {
    // Unlike FindPath, this does not look at the goal's own flags; whether the goal can be entered
    // is left to the neighbour test.
    return find(start, goal, NodeManager::WalkableWithoutDolls{});
}

NodePath AStar::FindPath_Student(const NodeRef& start, const Node& goal) {
    return find(start, goal, NodeManager::WalkableIgnoringStudents{});
}

void AStar::ReSetNode() {
    if (NodeManager* grid = NodeManager::instance()) grid->ReProbeObstacles();
}

NodePath AStar::GetPath(Vec3 Current, Vec3 Target, bool resetNode) {
    // Probing comes before the lookup, because the goal copied below takes its obstacle flag at
    // that moment.
    if (resetNode) ReSetNode();
    const Ends e = cellsOf(Current, Target);
    if (!e) return {};
    return FindPath(std::make_shared<Node>(*e.from), Node(*e.to));
}

NodePath AStar::GetPath_PrecisePosition(Vec3 Current, Vec3 Target, bool resetNode) {
    if (resetNode) ReSetNode();
    NodeManager* grid = NodeManager::instance();
    Node* from = grid ? grid->GetNode(Current) : nullptr;
    if (!from) return {};
    // The four cells around the grid corner nearest the target, nearest the walker first (equally near
    // ones in this listed order).
    const float rx = std::nearbyint(Target.x), ry = std::nearbyint(Target.y);
    // These offsets match the cell centres of a grid with cell size 1. A target of (2.3, 3.8)
    // rounds to the corner (2, 4), giving the centres (2.5, 4.5), (1.5, 4.5), (1.5, 3.5) and (2.5,
    // 3.5).
    std::array<Vec3, 4> around{Vec3{rx + 0.5f, ry + 0.5f, 0}, Vec3{rx - 0.5f, ry + 0.5f, 0},
                               Vec3{rx - 0.5f, ry - 0.5f, 0}, Vec3{rx + 0.5f, ry - 0.5f, 0}};
    std::stable_sort(around.begin(), around.end(), Kestrum::TargetPositionDistanceComparer(Current));
    const Node* chosen = nullptr;
    for (Vec3 centre : around) {
        const Node* cell = grid->GetNode(centre);
        // A corner on the grid's edge has centres outside it, for which GetNode returns null.
        if (cell && freeForPreciseGoal(*cell)) {
            chosen = cell;
            break;
        }
    }
    const auto start = std::make_shared<Node>(*from);
    // Without a free cell the goal is the bare target point, which the search can reach only if it
    // practically coincides with the centre of a reachable cell.
    NodePath path = chosen ? FindPath(start, Node(*chosen)) : FindPath(start, Node(Target));
    // Appended even when the search found nothing, so a result holding just this one node means no
    // way through the cells was found.
    path.push_back(std::make_shared<Node>(Target));
    return path;
}

NodePath AStar::GetPathWithoutDolls(Vec3 Current, Vec3 Target, bool resetNode) {
    if (resetNode) ReSetNode();
    const Ends e = cellsOf(Current, Target);
    if (!e) return {};
    const auto start = std::make_shared<Node>(*e.from);
    // A copy, so that its position can be moved to a substitute cell below without shifting the
    // grid's own cell.
    Node goal(*e.to);
    if (goal.somethingSpecialOnIt()) {
        std::vector<Node*> around;
        e.grid->GetNeighboursWithoutDolls(goal, around);
        if (!around.empty()) {
            float best = 9999;
            // Nearness is the straight line to the start, not the path length; on a tie the
            // neighbour listed first stays.
            for (const Node* n : around) {
                const float d = Vec3::distance(n->position, start->position);
                if (d < best) {
                    best = d;
                    goal.position = n->position;
                }
            }
        } else {
            // Back from the target towards the start, to the first cell nobody holds; without such a cell
            // the goal stays the target's own.
            for (const NodeRef& n : GetPath(goal.position, start->position, false)) {
                if (!n->isObstacle && !n->isDolls && !n->isStudent && !n->isPlayer) {
                    goal.position = n->position;
                    break;
                }
            }
        }
    }
    // The backward GetPath above may have overwritten costs and parents on the grid, but only a
    // position was taken from it, so this search starts afresh.
    return FindPathWithoutDolls(start, goal);
}

NodePath AStar::GetPath_Student(Vec3 Current, Vec3 Target, bool resetNode) {
    if (resetNode) ReSetNode();
    const Ends e = cellsOf(Current, Target);
    if (!e) return {};
    // Nodes built from points carry no flags, so an occupied goal is not refused up front. The
    // check above is needed because GetNodeCenter answers with the origin for a point outside the
    // grid.
    return FindPath_Student(std::make_shared<Node>(e.grid->GetNodeCenter(Current)),
                            Node(e.grid->GetNodeCenter(Target)));
}

int AStar::PathCount(Vec3 Current, Vec3 Target) {
    const Ends e = cellsOf(Current, Target);
    if (!e || e.to->isObstacle) return kNoPath;
    Node start(*e.from);
    const Node goal(*e.to);
    const Node* reached = search(*e.grid, start, goal, NodeManager::Walkable{});
    if (!reached) return kNoPath;
    int count = 0;
    // Counted here because the chain ends at the local start node. Three cells in a row give 3:
    // the goal, its parent and the start.
    for (const Node* n = reached; n; n = n->parent) ++count;
    return count;
}
