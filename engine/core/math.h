// Small vector, colour and angle types shared by the whole engine.
#pragma once

#include <cmath>

namespace engine {

// Supplies plain value types for positions, rectangles, colours and 2D transforms, copied by value
// and holding no shared state. Vec2 widens to Vec3 implicitly, while the way back has to be
// written out. Affine2 builds on Vec3: trs makes a matrix from translation, rotation and scale,
// the product chains matrices, and inverse leads back from the outer space to the inner one.
// Angles are handed over in degrees and turned into radians just before the trigonometry.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison of the floats, so results of different calculations rarely match;
    // nearlyEqual has the tolerance.
    constexpr bool operator==(const Vec2&) const = default;
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec2 normalized() const {
        float m = magnitude();
        // A length of 1e-5 or less gives the zero vector instead of dividing by almost nothing, so
        // callers can't assume a unit length. (3, 4) has length 5 and gives (0.6, 0.8).
        return m > 1e-5f ? *this / m : Vec2{};
    }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    // Explicit because it drops z; the conversion from Vec2 loses nothing and sets z to 0.
    constexpr explicit operator Vec2() const { return {x, y}; }
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

// An axis-aligned rectangle from its lower left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // The lower edges belong to the rectangle and the upper ones don't, so a point on the border
    // of two adjoining rectangles is in just one of them. With x 0 and width 10, 0 is inside and
    // 10 is outside; a zero or negative size contains nothing.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    bool operator==(const Rect&) const = default;
};

struct Color {
    // A default Color is opaque white, not transparent; clear() gives all zeros.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// t is not clamped: from 0 to 10, a t of 1.5 gives 15.
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Clamping tests the lower bound first: with lo above hi, a value below lo gives lo and any other gives hi.
inline float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Two positions count as equal when the squared length of their difference is below 1e-10.
inline bool nearlyEqual(Vec3 a, Vec3 b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool nearlyEqual(Vec2 a, Vec2 b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}

// The value moved from current towards target by at most maxDelta, never past it.
inline float moveTowards(float current, float target, float maxDelta) {
    return std::fabs(target - current) <= maxDelta ? target
                                                   : current + (target > current ? maxDelta : -maxDelta);
}

// The point moved from current towards target by at most maxDistance, never past it.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 d = target - current;
    const float sq = d.sqrMagnitude();
    // The zero test keeps the division below from dividing by 0. The sign of maxDistance is tested
    // because squaring would hide it: a negative distance moves the point away from the target.
    // From (0, 0, 0) to (3, 4, 0) with 2, sq is 25 against 4, so d is scaled by 2 / 5 to (1.2,
    // 1.6, 0).
    if (sq == 0 || (maxDistance >= 0 && sq <= maxDistance * maxDistance)) return target;
    return current + d * (maxDistance / std::sqrt(sq));
}
inline Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistance) {
    return Vec2(moveTowards(Vec3(current), Vec3(target), maxDistance));
}

// 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty); z is carried through scaled and offset.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float sz = 1, tz = 0;

    // Scales first, then rotates, then translates. (a, b) is where the x axis lands and (c, d)
    // where the y axis lands: 90 degrees with scale 2 sends (1, 0) to about (0, 2).
    static Affine2 trs(Vec3 t, float degrees, Vec3 s) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, s.z, t.z};
    }
    // The right operand is applied first, so a parent's matrix goes on the left of its child's.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, sz * o.sz,         sz * o.tz + tz};
    }
    Vec3 point(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vec3 vector(Vec3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, sz * v.z}; }
    Affine2 inverse() const {
        float det = a * d - b * c;
        // A flattened map has no inverse; the tiny determinant keeps its sign and the results
        // finite, but they are then very large and don't undo the map. A flat z scale instead
        // makes the inverse give 0 for z.
        if (std::fabs(det) < 1e-12f) det = det < 0 ? -1e-12f : 1e-12f;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        float isz = std::fabs(sz) < 1e-12f ? 0 : 1 / sz;
        // The offset is undone after the linear part is inverted, hence the inverted matrix times
        // the negated offset. With scale 2 and tx 6, x = 2 maps to 10; the inverse has ia 0.5 and
        // offset -3, and takes 10 back to 2.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), isz, -tz * isz};
    }
};

}  // namespace engine
