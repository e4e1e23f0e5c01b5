// Random draws as the game's scripts use them: on whole numbers from a to b - 1, on reals from a to b with
// both ends included (in either order).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

struct Random {
    static std::mt19937& generator() {
        static std::mt19937 g{std::random_device{}()};
        return g;
    }
    static float Range(float a, float b) {
        const float lo = std::min(a, b), hi = std::max(a, b);
        if (lo == hi) return lo;
        std::uniform_real_distribution<float> d(lo,
                                                std::nextafter(hi, std::numeric_limits<float>::infinity()));
        return std::min(d(generator()), hi);
    }
    // a when the range is empty.
    static int Range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(generator());
    }
};
