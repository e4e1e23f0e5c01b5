// NodeSort: the open set of one search, kept in order so that the node it hands out next is the one to
// expand.
//
// The order is fixed, so that a path is the same on every run and every machine: the lowest total cost
// G + H first; among equal totals the lowest H (the node nearer the goal); among those the node pushed
// first. A held node whose cost a search lowers keeps its place among the pushes.
//
// It is a heap with a word per grid cell, so pushing, taking the first node and asking whether a cell is
// held cost no more than a logarithm of the set's size, and a search stays fast on large grids. Two nodes at
// one position (a start copy and its grid cell) count as the same member.
#pragma once

#include <cstdint>
#include <utility>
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
        return cell >= 0 && state(cells_[cell]) == kHeld;
    }
    // Whether a node at the node's position has been taken out of the set: the search's closed set.
    bool Taken(const Node& node) const {
        const int cell = grid_.cellOf(node);
        return cell >= 0 && state(cells_[cell]) == kTaken;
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
    // The heap keeps the entry to take first at its front.
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.cost > b.cost || (a.cost == b.cost && a.order > b.order);
        }
    };
    // Per cell, the state in the top two bits and the order of its first push below them. A lowered cost is
    // pushed anew and comes out first; an entry found once its cell has been taken is an outdated one.
    enum State : std::uint32_t { kNew = 0, kHeld = 1u << 30, kTaken = 2u << 30, kStateBits = 3u << 30 };
    static std::uint32_t state(std::uint32_t cell) { return cell & kStateBits; }
    // The member at a cell: the grid's own node, or a node of the search's own (a start copy).
    Node* member(int cell) const;

    const NodeManager& grid_;
    std::vector<Entry> heap_;
    std::vector<std::uint32_t> cells_;
    std::vector<std::pair<int, Node*>> outsiders_;
    std::uint32_t pushes_ = 0;
    int held_ = 0;
};
