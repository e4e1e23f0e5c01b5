// The layouts of the timing bars: the random bag every bar draws from, and the placement of the player areas
// on a row of 20 blocks. The main bar, the second bar of Gao's split and the bottle ring share both; they
// differ only in the rules below (where a free area may start, which branches keep areas apart).
#pragma once

#include <array>

// A permutation of 0 … 99 read one entry at a time. Draws between two advances read the same entry.
struct RandomBag {
    std::array<int, 100> randomArray{};
    int randomCount = 0;

    // 0 … 99 in order, then shuffled; the read position is kept.
    void Refill();
    // For each entry in turn, a swap with an entry drawn uniformly from the whole bag.
    void RandomRandomArray();
    // min when min = max and max when min > max; otherwise min + value / step with step = 100 / (size of the
    // range), at least 1, and at most max.
    int random_(int min, int max) const;
    // The next entry; after entry 98 the bag is shuffled and read again from its start (entry 99 is never
    // read).
    void Advance();
    int value() const { return randomArray[randomCount]; }
};

constexpr int kBarBlocks = 20;

// The editor's layout values of one bar.
struct LayoutParams {
    int playerMinPart = 1, playerMaxPart = 1;            // how many player areas
    int playerPartMinCount = 1, playerPartMaxCount = 1;  // how long each area is
};

// Where the variants differ.
struct LayoutRules {
    int freeFirstStart = 4;     // free placement draws a start from freeFirstStart …
    int freeLastEnd = 18;       // … freeLastEnd − length
    bool freeApart = true;      // whether an area may not touch another one (else: only not overlap)
    bool fromLeftApart = true;  // the same, for the branch that starts at the left edge
    bool fromRightApart = true;

    static constexpr LayoutRules mainBar() { return {4, 18, true, true, true}; }
    static constexpr LayoutRules secondBar() { return {0, 20, false, false, false}; }
    static constexpr LayoutRules ring() { return {4, 18, true, false, true}; }
};

struct PlayerArea {
    int start = 0, length = 0;
};

struct BarLayout {
    std::array<bool, kBarBlocks> player{};  // true for a player block
    std::array<PlayerArea, kBarBlocks> areas{};
    int areaCount = 0;   // areas placed (fewer than drawn when the placement gave up)
    int rejections = 0;  // candidate places refused during the draw
};

// Draws a layout on a row of enemy blocks. Every block it reads or writes lies within the row: a candidate
// that would stick out of it is refused like one that touches another area. The placement gives up at the
// 99th refusal of the call and keeps what it has placed.
BarLayout DrawLayout(RandomBag& bag, const LayoutParams& params, const LayoutRules& rules);
