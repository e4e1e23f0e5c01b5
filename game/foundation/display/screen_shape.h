// The screen's shape as the layout adapters read it: the aspect-ratio label and the plain width-to-height
// ratio, and the test of a vector left at zero in the scene ("not set").
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/screen.h"
#include "game/foundation/util/misc.h"

namespace screen_shape {

inline std::string label() {
    return Orvanne::Miscellaneous::Misc::aspectRatio(engine::Screen::width(), engine::Screen::height());
}

inline float ratio() {
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
}

inline bool isNotch() {
    return label() == "19.5 : 9";
}

// Set when not the zero vector, with the engine's tolerance for equal vectors.
inline bool isSet(engine::Vec3 v) {
    return v.sqrMagnitude() >= 1e-10f;
}
inline bool isSet(engine::Vec2 v) {
    return v.sqrMagnitude() >= 1e-10f;
}

}  // namespace screen_shape
