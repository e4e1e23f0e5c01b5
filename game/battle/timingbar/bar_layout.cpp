// The random bag and the placement of the player areas.
#include "game/battle/timingbar/bar_layout.h"

#include <algorithm>
#include <utility>

#include "game/foundation/util/random.h"

void RandomBag::Refill() {
    for (int i = 0; i < static_cast<int>(randomArray.size()); ++i) randomArray[i] = i;
    RandomRandomArray();
}

void RandomBag::RandomRandomArray() {
    const int size = static_cast<int>(randomArray.size());
    for (int i = 0; i < size; ++i) std::swap(randomArray[i], randomArray[Random::Range(0, size)]);
}

int RandomBag::random_(int min, int max) const {
    if (min == max) return min;
    if (min > max) return max;
    // A range wider than the bag still steps by one, so no draw divides by zero.
    const long long size = static_cast<long long>(max) - min + 1;
    const long long step = std::max<long long>(1, 100 / size);
    const long long r = min + value() / step;
    return r > max ? max : static_cast<int>(r);
}

void RandomBag::Advance() {
    if (++randomCount >= 99) {
        randomCount = 0;
        RandomRandomArray();
    }
}

namespace {

// One call's placement: the row so far and the give-up counter shared by all its areas.
class Placement {
  public:
    Placement(RandomBag& bag, BarLayout& out) : bag_(bag), out_(out) {}

    void place(int start, int length) {
        if (length <= 0) return;
        for (int i = start; i < start + length; ++i) out_.player.at(i) = true;
        out_.areas[out_.areaCount++] = {start, length};
    }

    // Whether an area fits at start: inside the row and clear of the player blocks already placed (and,
    // when apart, of their neighbours).
    bool fits(int start, int length, bool apart) const {
        if (start < 0 || length < 0 || start + length > kBarBlocks) return false;
        if (length == 0) return true;
        const int from = apart ? std::max(0, start - 1) : start;
        const int to = apart ? std::min(kBarBlocks - 1, start + length) : start + length - 1;
        for (int i = from; i <= to; ++i)
            if (out_.player.at(i)) return false;
        return true;
    }

    // A refused place: the bag moves on; false once the call must give up (at its 99th refusal).
    bool refuse() {
        ++out_.rejections;
        bag_.Advance();
        if (giveUp_ >= 98) return false;
        ++giveUp_;
        return true;
    }

  private:
    RandomBag& bag_;
    BarLayout& out_;
    int giveUp_ = 0;
};

}  // namespace

BarLayout DrawLayout(RandomBag& bag, const LayoutParams& params, const LayoutRules& rules) {
    BarLayout out;
    Placement row(bag, out);
    // More than 20 areas can never lie apart on 20 blocks; lengths are cut to the row.
    const int count = std::clamp(bag.random_(params.playerMinPart, params.playerMaxPart), 0, kBarBlocks);
    std::array<int, kBarBlocks> length{};
    for (int k = 0; k < count; ++k) {
        length[k] =
            std::clamp(bag.random_(params.playerPartMinCount, params.playerPartMaxCount), 0, kBarBlocks);
        bag.Advance();
    }

    // Places area k at the starts drawn one after another until one fits; false when the call gave up.
    auto settle = [&](int k, bool apart, auto drawStart) {
        for (;;) {
            const int start = drawStart();
            if (row.fits(start, length[k], apart)) {
                row.place(start, length[k]);
                return true;
            }
            if (!row.refuse()) return false;
        }
    };

    if (count > 0) {
        const int v = bag.value();
        if (v < 6) {
            // From the left edge: each later area starts right of where the last try began.
            row.place(0, length[0]);
            int cursor = length[0];
            for (int k = 1; k < count; ++k) {
                bool placed = settle(k, rules.fromLeftApart, [&] {
                    cursor = bag.random_(cursor + 1, 18 - length[k]);
                    return cursor;
                });
                if (!placed) break;
                cursor += length[k];
            }
        } else if (v > 94) {
            // From the right edge.
            row.place(kBarBlocks - length[0], length[0]);
            for (int k = 1; k < count; ++k)
                if (!settle(k, rules.fromRightApart,
                            [&] { return bag.random_(0, kBarBlocks - length[k - 1] - length[k]); }))
                    break;
        } else {
            for (int k = 0; k < count; ++k)
                if (!settle(k, rules.freeApart,
                            [&] { return bag.random_(rules.freeFirstStart, rules.freeLastEnd - length[k]); }))
                    break;
        }
    }
    bag.Advance();
    return out;
}
