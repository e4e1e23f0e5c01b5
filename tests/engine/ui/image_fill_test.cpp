// The filled part of an image for each fill method, origin and direction.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"

using namespace engine;

namespace {

// Measures the polygon that an image fills, by its signed area and by whether chosen points lie in
// it. Coordinates are those of a unit square with y pointing up, so a full image has area 1. The
// table test gives each case a fresh image, sets its fill fields and examines the result of
// fillPolygon(); the other test covers the limits of the amount. Area alone can't tell which part
// is filled, so each case also names a point on either side of the cut.
float area(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;  // positive: counter-clockwise
}

// Treats the polygon as a triangle fan around its first vertex. Either winding is accepted, and a
// point on an edge counts as inside, so test points should keep clear of the cuts.
bool inside(const std::vector<Vec2>& fan, Vec2 q) {
    // Written as i + 1 < size because size() - 1 would wrap around for an empty polygon; fewer
    // than three vertices give false.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vec2 a = fan[0], b = fan[i], c = fan[i + 1];
        auto cross = [](Vec2 o, Vec2 s, Vec2 t) {
            return (s.x - o.x) * (t.y - o.y) - (s.y - o.y) * (t.x - o.x);
        };
        const float d1 = cross(a, b, q), d2 = cross(b, c, q), d3 = cross(c, a, q);
        // Equal signs mean q is on the same side of the three edges. For (0,0), (1,0), (1,1) and q
        // = (0.75, 0.25) they are 0.25, 0.25 and 0.5, so q is inside.
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

struct FillCase {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float expectedArea;
    Vec2 in, out;  // a point that is filled and one that is not
};

}  // namespace

TEST(ImageFill, EachMethodFillsFromItsOrigin) {
    const FillCase cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {FillMethod::Vertical, 0, true, 0.6f, 0.6f, {0.5f, 0.5f}, {0.5f, 0.7f}},
        {FillMethod::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.6f}},
        // from the bottom, clockwise: the bottom-left quarter first
        {FillMethod::Radial360, 0, true, 0.25f, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
        {FillMethod::Radial360, 0, false, 0.25f, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {FillMethod::Radial360, 2, true, 0.5f, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {FillMethod::Radial360, 1, false, 0.125f, 0.125f, {0.9f, 0.7f}, {0.9f, 0.3f}},
        {FillMethod::Radial360, 3, true, 0.75f, 0.75f, {0.7f, 0.1f}, {0.3f, 0.1f}},
        // around the bottom-left corner, clockwise from the top edge: the upper-left triangle
        {FillMethod::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {FillMethod::Radial90, 0, false, 0.5f, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
        {FillMethod::Radial90, 2, true, 0.5f, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
        // around the middle of the bottom edge, clockwise from the left
        {FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {FillMethod::Radial180, 0, false, 0.5f, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {FillMethod::Radial180, 1, true, 0.5f, 0.5f, {0.5f, 0.75f}, {0.5f, 0.25f}},
    };
    for (const FillCase& c : cases) {
        Image image;
        image.type = ImageType::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        const auto poly = image.fillPolygon();
        const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                                 std::to_string(c.origin) + (c.clockwise ? " cw " : " ccw ") +
                                 std::to_string(c.amount);
        // The absolute value leaves the winding of a partial fill open; the size is what counts
        // here.
        EXPECT_NEAR(std::abs(area(poly)), c.expectedArea, 1e-4) << what;
        EXPECT_TRUE(inside(poly, c.in)) << what;
        EXPECT_FALSE(inside(poly, c.out)) << what;
    }
}

TEST(ImageFill, EmptyAndFullFills) {
    Image image;
    image.type = ImageType::Filled;
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                         FillMethod::Radial180, FillMethod::Radial360}) {
        image.fillMethod = m;
        // Nothing filled must give no vertices at all, not a polygon of zero area.
        image.fillAmount = 0;
        EXPECT_TRUE(image.fillPolygon().empty());
        image.fillAmount = 1;
        // Signed on purpose: a full fill must come out counter-clockwise, whatever the method.
        EXPECT_NEAR(area(image.fillPolygon()), 1, 1e-5);
        image.fillAmount = 1.5f;  // clamped
        EXPECT_NEAR(area(image.fillPolygon()), 1, 1e-5);
    }
    image.type = ImageType::Simple;
    image.fillAmount = 0;  // only filled images use the amount
    EXPECT_NEAR(area(image.fillPolygon()), 1, 1e-5);
}
