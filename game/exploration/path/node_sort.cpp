// The open set of the searches, as a heap over the grid's cells.
#include "game/exploration/path/node_sort.h"

#include <algorithm>
#include <bit>

namespace {
// Keeps a search's open cells in a heap, while cells_ records whether each is new, held or taken.
// Push adds a fresh entry even for a held cell instead of hunting for the old one, and Pop drops
// entries whose cell is already taken. Nodes outside the grid's own storage are kept by pointer,
// so they must stay alive while they are in the set.
std::uint64_t costKey(float total, float h) {
    // Total 5 with estimate 2 sorts before total 5 with estimate 3, and both before total 6.
    return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(total)) << 32 |
           std::bit_cast<std::uint32_t>(h);
}
}  // namespace

NodeSort::NodeSort(const NodeManager& grid) : grid_(grid), cells_(grid.cellCount(), kNew) {
    heap_.reserve(256);
}

Node* NodeSort::member(int cell) const {
    for (const auto& [at, node] : outsiders_)
        if (at == cell) return node;
    return grid_.cell(cell);
}

void NodeSort::Push(Node& node) {
    const int cell = grid_.cellOf(node);
    if (cell < 0 || state(cells_[cell]) == kTaken) return;
    if (state(cells_[cell]) == kNew) {
        cells_[cell] = kHeld | pushes_++;
        ++held_;
    }
    // An earlier outsider of this cell goes first, so that member hands back the node pushed last.
    if (!outsiders_.empty()) std::erase_if(outsiders_, [cell](const auto& o) { return o.first == cell; });
    if (!grid_.owns(node)) outsiders_.emplace_back(cell, &node);
    heap_.push_back({costKey(node.G_Cost + node.H_Cost, node.H_Cost), cells_[cell] & ~kStateBits, cell});
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

Node* NodeSort::Pop() {
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        const Entry e = heap_.back();
        heap_.pop_back();
        std::uint32_t& c = cells_[e.cell];
        if (state(c) != kHeld) continue;  // an outdated entry of a cell already taken
        c = kTaken | (c & ~kStateBits);
        --held_;
        return member(e.cell);
    }
    return nullptr;
}
