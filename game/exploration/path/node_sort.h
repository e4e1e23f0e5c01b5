// NodeSort: the open set of one search, kept in order so that the node it hands out next is the one to
// expand.
//
// The order is fixed, so that a path is the same on every run and every machine: the lowest total cost
// G + H first; among equal totals the lowest H (the node nearer the goal); among those the node pushed
// first. A held node whose cost a search lowers keeps its place among the pushes.
//
// It is a heap with a slot per grid cell, so pushing, taking the first node and asking whether a
// cell is held cost no more than a logarithm of the set's size, and a search stays fast on large grids. A
// lowered cost is pushed anew and the outdated entry is passed over when it comes up. Two nodes at one
// position (a start copy and its grid cell) count as the same member.
#pragma once

#include <cstdint>
#include <vector>

#include "game/exploration/path/node.h"
#include "game/exploration/path/node_manager.h"

class NodeSort {
  public:
    // Every node the set takes must lie on this grid.
    explicit NodeSort(const NodeManager& grid);

    int Length() const { return held_; }
    // Whether the set holds a node at the node's position.
    bool Contains(const Node& node) const {
        const int cell = grid_.cellOf(node);
        return cell >= 0 && cells_[cell].state == State::Held;
    }
    // Whether a node at the node's position has been taken out of the set: the search's closed set.
    bool Taken(const Node& node) const {
        const int cell = grid_.cellOf(node);
        return cell >= 0 && cells_[cell].state == State::Taken;
    }
    // Adds the node, or takes the lowered cost of the node the set holds at its position; a node off the
    // grid, or at a position already taken out, is not added.
    void Push(Node& node);
    // Takes the first node out of the set; nullptr when it is empty.
    Node* Pop();

  private:
    struct Entry {
        std::uint64_t cost;   // the total's bits above the estimate's: both are never negative, so the bits
                              // order as the numbers do
        std::uint32_t order;  // rank among the pushes: the node's first push
        std::int32_t cell;
    };
    static bool before(const Entry& a, const Entry& b) {
        return a.cost < b.cost || (a.cost == b.cost && a.order < b.order);
    }
    enum class State : std::uint32_t { New, Held, Taken };
    struct Cell {
        State state = State::New;
        std::uint32_t order = 0;
        std::uint64_t cost = 0;  // of the entry that counts; entries of a higher cost are outdated
        Node* node = nullptr;
    };
    void siftUp(Entry entry);
    Entry takeFront();

    const NodeManager& grid_;
    std::vector<Entry> heap_;
    std::vector<Cell> cells_;
    std::uint32_t pushes_ = 0;
    int held_ = 0;
};
