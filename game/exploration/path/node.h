// Node: one cell of a scene's walk grid, with its five occupancy flags and the scratch values of the search
// that reached it last. Paths are lists of shared node references: the grid's own cells share the grid's
// storage, so a path a walker still holds stays readable even after its scene's grid is gone.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"

class Node {
  public:
    float G_Cost = 0;  // path cost from the search's start
    float H_Cost = 0;  // estimated cost to the search's goal
    bool isObstacle = false;
    bool isDolls = false;     // a doll pile: a hiding place that enemies avoid and walkers cross slowly
    bool isStudent = false;   // nothing in the game sets it
    bool isPlayer = false;    // the player stands on, or walks into, the cell
    bool isEnemy = false;     // a teacher or monster stands on, or walks into, the cell
    Node* parent = nullptr;   // predecessor on the last search's path; not owning
    engine::Vec3 position{};  // the cell's centre

    Node() = default;
    explicit Node(engine::Vec3 at) : position(at) {}
    // A copy takes the flags and the position; its costs start at 0 and it has no parent.
    Node(const Node& other)
        : isObstacle(other.isObstacle),
          isDolls(other.isDolls),
          isStudent(other.isStudent),
          isPlayer(other.isPlayer),
          isEnemy(other.isEnemy),
          position(other.position) {}
    Node& operator=(const Node&) = delete;

    bool somethingSpecialOnIt() const { return isObstacle || isDolls || isStudent || isPlayer || isEnemy; }
    void MarkAsObstacle() { isObstacle = true; }
    void MarkAsDolls() { isDolls = true; }
    void MarkAsStudents() { isStudent = true; }
    void MarkAsPlayer() { isPlayer = true; }
    void MarkAsEnemy() { isEnemy = true; }

    // By total cost G + H: -1 when this node sorts before the other, 1 after, 0 when the totals are equal.
    int CompareTo(const Node& other) const {
        const float mine = G_Cost + H_Cost, theirs = other.G_Cost + other.H_Cost;
        return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
    }
};

using NodeRef = std::shared_ptr<Node>;
// From the start cell to the goal cell, both included; empty when there is no path.
using NodePath = std::vector<NodeRef>;
