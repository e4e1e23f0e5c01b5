// The open set of the searches, as a heap over the grid's cells.
#include "game/exploration/path/node_sort.h"

#include <algorithm>
#include <bit>

namespace {
std::uint64_t costKey(float total, float h) {
    return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(total)) << 32 |
           std::bit_cast<std::uint32_t>(h);
}
}  // namespace

NodeSort::NodeSort(const NodeManager& grid) : grid_(grid), cells_(grid.cellCount()) {
    heap_.reserve(256);
}

void NodeSort::Push(Node& node) {
    const int cell = grid_.cellOf(node);
    if (cell < 0 || cells_[cell].state == State::Taken) return;
    Cell& c = cells_[cell];
    if (c.state == State::New) {
        c.state = State::Held;
        c.order = pushes_++;
        ++held_;
    }
    c.cost = costKey(node.G_Cost + node.H_Cost, node.H_Cost);
    c.node = &node;
    siftUp({c.cost, c.order, cell});
}

// A heap of four children per entry: half as deep as a binary one, and the children of an entry lie
// side by side in memory.
void NodeSort::siftUp(Entry entry) {
    size_t index = heap_.size();
    heap_.push_back(entry);
    while (index > 0) {
        const size_t up = (index - 1) / 4;
        if (!before(entry, heap_[up])) break;
        heap_[index] = heap_[up];
        index = up;
    }
    heap_[index] = entry;
}

NodeSort::Entry NodeSort::takeFront() {
    const Entry front = heap_.front();
    const Entry last = heap_.back();
    heap_.pop_back();
    const size_t n = heap_.size();
    if (n == 0) return front;
    size_t index = 0;
    for (;;) {
        const size_t child = 4 * index + 1;
        if (child >= n) break;
        size_t best = child;
        const size_t end = std::min(child + 4, n);
        for (size_t c = child + 1; c < end; ++c)
            if (before(heap_[c], heap_[best])) best = c;
        if (!before(heap_[best], last)) break;
        heap_[index] = heap_[best];
        index = best;
    }
    heap_[index] = last;
    return front;
}

Node* NodeSort::Pop() {
    while (!heap_.empty()) {
        const Entry e = takeFront();
        Cell& c = cells_[e.cell];
        if (c.state != State::Held || c.cost != e.cost) continue;  // taken, or outdated by a lower cost
        c.state = State::Taken;
        --held_;
        return c.node;
    }
    return nullptr;
}
