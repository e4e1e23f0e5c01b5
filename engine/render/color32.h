// A colour of four 8-bit channels, as pixels store it, and the conversion from the engine's colours.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
};

inline std::uint8_t toChannel(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255));
}
inline Rgba8 toRgba8(Color c) {
    return {toChannel(c.r), toChannel(c.g), toChannel(c.b), toChannel(c.a)};
}

}  // namespace engine
