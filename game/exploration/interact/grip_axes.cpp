// The geometry of draggable objects.
#include "game/exploration/interact/grip_axes.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"

namespace grip {

namespace {
// Removes rounding noise from a rotated axis: (-4e-8, 1) becomes (0, 1), which can be compared
// exactly.
float wholePart(float v) {
    return std::abs(v) <= 0.5f ? 0.0f : sign(v);
}
}  // namespace

engine::Vec3 whole(engine::Vec3 v) {
    return {wholePart(v.x), wholePart(v.y), 0};
}

engine::Vec3 unitBetween(engine::Vec3 from, engine::Vec3 to) {
    return engine::Vec3{to.x - from.x, to.y - from.y, 0}.normalized();
}

float viewRotation(const engine::Transform& t) {
    const float r = std::fmod(t.rotation(), 360.0f);
    return r < 0 ? r + 360.0f : r;
}

// Tests both ends of the range because a slight negative turn wraps round: -0.0005 degrees becomes
// about 359.9995.
bool unrotated(const engine::Transform& t) {
    const float r = viewRotation(t);
    return r < 1e-3f || r > 360.0f - 1e-3f;
}

// The exact object name selects the size, so a renamed object gets a half length of 1.5.
bool isWide(const engine::GameObject& object) {
    return object.name == "2x3Boy";
}

bool isFatBoy(const engine::GameObject& object) {
    return object.name == "FatBoy";
}

float halfLength(const engine::GameObject& object) {
    return isWide(object) ? 2.0f : 1.5f;
}

Axes axesOf(engine::Vec3 player, const engine::GameObject& object) {
    const engine::Transform& t = object.transform();
    Axes a;
    a.u = whole(t.up());
    a.r = whole(t.right());
    const engine::Vec3 towards = unitBetween(player, t.position());
    a.d = whole(towards);
    a.c = halfLength(object);
    // For a wide object at (4.5, 3) and a player at (4, 1), towards is about (0.24, 0.97), so d is
    // (0, 1) and e is (1, 0): the other column lies to the right.
    if (isWide(object)) a.e = {a.d.x == 0 ? sign(towards.x) : 0.0f, a.d.y == 0 ? sign(towards.y) : 0.0f, 0};
    return a;
}

bool solidAt(engine::Vec3 point, std::initializer_list<std::string_view> ignoredTags) {
    // Goes on past triggers and ignored colliders, so that they cannot hide a solid one at the
    // same point.
    for (const engine::RaycastHit2D& hit : engine::Physics2D::raycastAll(point.xy(), {0, 0})) {
        if (!hit.collider || hit.isTrigger()) continue;
        const std::string& tag = hit.collider->gameObject().tag;
        if (std::find(ignoredTags.begin(), ignoredTags.end(), tag) == ignoredTags.end()) return true;
    }
    return false;
}

}  // namespace grip
