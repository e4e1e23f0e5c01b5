// AStar: the grid's 4-connected A* searches, for the player controllers, the dragged children, the
// patrolling guards and the scene scripts. It holds no state: the costs and parents of a search live on the
// grid's cells and mean something only until the next search.
//
// Paths run from the cell of the start point to the goal cell, both included. Their first element is a
// fresh copy of the start cell; the others are the grid's own cells, so their flags are live. An empty path
// means the target cannot be reached. A point outside the grid belongs to no cell: a search from or to it
// finds nothing.
//
// Equal costs are broken the same way on every run (see NodeSort): lowest G + H, then lowest H, then the
// node reached first; neighbours are reached in the order below, above, right, left.
#pragma once

#include "engine/core/math.h"
#include "game/exploration/path/node.h"

class NodeManager;

class AStar {
  public:
    // What PathCount yields when the goal cell is blocked or cannot be reached.
    static constexpr int kNoPath = 99999;

    // With resetNode, the obstacles are probed afresh first (ReSetNode).
    static NodePath GetPath(engine::Vec3 Current, engine::Vec3 Target, bool resetNode);
    // A path through free cells to the cell corner nearest the target, then to the exact target point (a
    // fresh node at the end). Empty only when the start lies outside the grid.
    static NodePath GetPath_PrecisePosition(engine::Vec3 Current, engine::Vec3 Target, bool resetNode);
    // Avoiding doll piles; an occupied target cell is replaced by a free cell next to it.
    static NodePath GetPathWithoutDolls(engine::Vec3 Current, engine::Vec3 Target, bool resetNode);
    // Through cells that are free or hold a student, from the centre of the start's cell.
    static NodePath GetPath_Student(engine::Vec3 Current, engine::Vec3 Target, bool resetNode);
    // The number of cells on the path, start and goal included (1 within one cell); kNoPath when the goal
    // cell is blocked or unreachable. Never probes, never logs.
    static int PathCount(engine::Vec3 Current, engine::Vec3 Target);
    // Probes every cell's obstacle flag afresh: set when a solid collider not tagged "Player" stands there.
    static void ReSetNode();

    // The searches themselves. An unreachable goal logs "A* FindPath - Goal Not Found" with its position.
    static NodePath FindPath(const NodeRef& start, const Node& goal);
    static NodePath FindPathWithoutDolls(const NodeRef& start, const Node& goal);
    static NodePath FindPath_Student(const NodeRef& start, const Node& goal);
    // The parent chain from the node back to the start node, reversed.
    static NodePath CalculatePath(const Node& node, const NodeRef& start);
    // The straight-line distance between the two cells' positions.
    static float HeuristicEstimateCost(const Node& curNode, const Node& goalNode);

  private:
    // The goal's node as the search through neighbours that pass the test reached it, or nullptr.
    template <class Test>
    static const Node* search(const NodeManager& grid, Node& start, const Node& goal, Test passes);
    template <class Test>
    static NodePath find(const NodeRef& start, const Node& goal, Test passes);
};
