// The geometry of a draggable object as gripping, pushing and pulling read it: its long axis and its side
// taken whole, its half length, the axis from the player to it, the side offset of the wide "2x3Boy", and
// the probes that ask whether something solid stands at a point.
//
// Objects lie along the grid's axes, so the directions that their rotations give are made whole first
// (each component -1, 0 or +1) and may then be compared exactly; depth never counts.
#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace grip {

// A sign that counts zero as positive.
inline float sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

// Each of x and y made -1, 0 or +1 (0 when its magnitude is 0.5 or less, else its sign); z dropped.
engine::Vec3 whole(engine::Vec3 v);
// The unit vector from one point to another in the plane (z dropped).
engine::Vec3 unitBetween(engine::Vec3 from, engine::Vec3 to);

// The object's rotation about the view axis in degrees, in [0, 360).
float viewRotation(const engine::Transform& t);
// Whether that rotation is 0 (within a thousandth of a degree).
bool unrotated(const engine::Transform& t);

// What a step or a grip needs to know of the object from where the player stands.
struct Axes {
    engine::Vec3 u;  // the long axis (local up), whole
    engine::Vec3 r;  // the side (local right), whole
    engine::Vec3 d;  // from the player towards the object, whole
    engine::Vec3 e;  // "2x3Boy": from the player's column towards the object's other one; else zero
    float c = 1.5f;  // half length: 2 for "2x3Boy", else 1.5
};
bool isWide(const engine::GameObject& object);  // the object named "2x3Boy"
bool isFatBoy(const engine::GameObject& object);
float halfLength(const engine::GameObject& object);
Axes axesOf(engine::Vec3 player, const engine::GameObject& object);

// Whether a solid collider (not a trigger) other than those with the given tags stands at the point. Where
// several overlap the point, a solid one counts before any trigger.
bool solidAt(engine::Vec3 point, std::initializer_list<std::string_view> ignoredTags = {});

}  // namespace grip
