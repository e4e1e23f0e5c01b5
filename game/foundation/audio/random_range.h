// The uniform random draws of the sound components: a float with both ends included, and an index.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace audio_random {

inline std::mt19937& generator() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}

// A value from a to b, both included, whichever order they come in.
inline float range(float a, float b) {
    const float lo = std::min(a, b), hi = std::max(a, b);
    if (lo == hi) return lo;
    std::uniform_real_distribution<float> d(lo, std::nextafter(hi, std::numeric_limits<float>::infinity()));
    return std::min(d(generator()), hi);
}

// An index from 0 to count - 1; count must be above 0.
inline int index(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(generator());
}

}  // namespace audio_random
