// NodeManager: the walk grid of a scene. When the scene wakes (before any scene script starts) it lays square
// cells over the floor from the scene's origin, probes each cell's centre for colliders and their tags, and
// keeps one Node per cell. Column c and row r span x in [c s, (c + 1) s) and y in [r s, (r + 1) s); rows
// grow upwards, columns to the right. A point outside the grid belongs to no cell.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/registry.h"
#include "game/exploration/path/node.h"

class NodeManager : public engine::Component {
  public:
    // The scene's grid, found on first use and again whenever the cached one is gone; nullptr (and a log
    // line) in a scene without one.
    static engine::Handle<NodeManager> instance();

    int numOfRows = 0;
    int numOfColumns = 0;
    float gridCellSize = 1;
    bool showGrid = true;  // the scene's own note; the debug overlay is the Grid component

    // The cell [column, row], or nullptr outside the grid.
    Node* nodes(int column, int row) const;
    int cellCount() const { return builtColumns_ * builtRows_; }
    int rowCount() const { return builtRows_; }
    float cellSize() const { return builtSize_; }
    // The cell holding a point as one number (column × rows + row), or -1 outside the grid.
    int cellIndex(engine::Vec3 position) const;
    // The same for a node: for the grid's own cells without any arithmetic.
    int cellOf(const Node& node) const {
        return owns(node) ? static_cast<int>(&node - nodes_->data()) : cellIndex(node.position);
    }
    // Whether the node is one of the grid's own cells; the grid's cell of a number that cellIndex gave.
    bool owns(const Node& node) const {
        const std::less<const Node*> below;
        return !below(&node, nodes_->data()) && below(&node, nodes_->data() + nodes_->size());
    }
    Node* cell(int index) const { return &(*nodes_)[index]; }
    // A shared reference to one of the grid's own cells.
    NodeRef ref(Node& cell) const { return NodeRef(nodes_, &cell); }

    // Builds the cells and probes them (runs when the component wakes). Values of zero or less build no
    // cell, with an error naming the scene and the object.
    void CreateNodes();
    // Sets every cell's obstacle flag afresh from what stands on it now; the other flags stay.
    void ReProbeObstacles();

    // The centre of the cell holding the point, or the zero vector outside the grid.
    engine::Vec3 GetNodeCenter(engine::Vec3 position) const;
    // The cell holding the point, or nullptr outside the grid.
    Node* GetNode(engine::Vec3 position) const;
    engine::Vec3 GetNodePosition(int col, int row) const;
    // trunc((2 y - s) / (2 s)) and trunc((2 x - s) / (2 s)): a cell centre's row and column.
    int GetNodeRow(engine::Vec3 position) const;
    int GetNodeColumn(engine::Vec3 position) const;

    // The neighbours of a cell, in the order below, above, right, left, that pass each variant's test: not
    // an obstacle; neither an obstacle nor a doll pile; not an obstacle, or a student.
    void GetNeighbours(const Node& node, std::vector<Node*>& list) const;
    void GetNeighboursWithoutDolls(const Node& node, std::vector<Node*>& list) const;
    void GetNeighboursIgnorStudents(const Node& node, std::vector<Node*>& list) const;
    void AssignNeighbour(int row, int column, std::vector<Node*>& list) const;
    void AssignNeighbourWithoutDolls(int row, int column, std::vector<Node*>& list) const;
    void AssignNeighbourIgnorStudents(int row, int column, std::vector<Node*>& list) const;

    // The variants' tests of a neighbour.
    struct Walkable {
        bool operator()(const Node& n) const { return !n.isObstacle; }
    };
    struct WalkableWithoutDolls {
        bool operator()(const Node& n) const { return !n.isObstacle && !n.isDolls; }
    };
    struct WalkableIgnoringStudents {
        bool operator()(const Node& n) const { return !n.isObstacle || n.isStudent; }
    };
    // Calls visit(neighbour) for each neighbour of the node that passes the test, in the order below,
    // above, right, left.
    template <class Test, class Visit>
    void forEachNeighbour(const Node& node, Test passes, Visit visit) const {
        const int cell = cellOf(node);
        if (cell < 0) return;
        const int column = cell / builtRows_, row = cell - column * builtRows_;
        Node* first = nodes_->data();
        auto offer = [&](bool inside, int index) {
            if (inside && passes(first[index])) visit(first[index]);
        };
        offer(row > 0, cell - 1);
        offer(row + 1 < builtRows_, cell + 1);
        offer(column + 1 < builtColumns_, cell + builtRows_);
        offer(column > 0, cell - builtRows_);
    }

    void awake() override;
    static void reflect(engine::TypeBuilder<NodeManager>& t);

  private:
    template <class Test>
    void assign(int row, int column, std::vector<Node*>& list, Test passes) const;

    std::shared_ptr<std::vector<Node>> nodes_ = std::make_shared<std::vector<Node>>();
    int builtColumns_ = 0, builtRows_ = 0;
    float builtSize_ = 1, inverseSize_ = 1;
};
