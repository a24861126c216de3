/*
 * Tests for Point arithmetic and for Rect, whose corner a is inside and corner b just outside the
 * area. They cover moving, growing with collapse to Rect() when empty, intersect and Union,
 * containment, assign, copy and equals, and the fixed byte sizes of both types.
 */
#include "foundation/geometry.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

TEST(Geometry, PointArithmetic) {
    Point p(3, -4);
    EXPECT_EQ(p + Point(1, 1), Point(4, -3));
    EXPECT_EQ(p - Point(5, -5), Point(-2, 1));
    p += Point(-3, 4);
    EXPECT_EQ(p, Point());
}

TEST(Geometry, MoveShiftsBothCorners) {
    Rect r(1, 2, 5, 6);
    r.move(-2, 3);
    EXPECT_EQ(r, Rect(-1, 5, 3, 9));
}

// grow moves a by minus (dx, dy) and b by plus (dx, dy). If width or height ends up zero or less,
// the result is Rect(0, 0, 0, 0).
TEST(Geometry, GrowAndNormalisation) {
    struct Case {
        Rect r;
        int dx, dy;
        Rect expected;
    };
    const Case cases[] = {
        {Rect(2, 2, 4, 4), 1, 1, Rect(1, 1, 5, 5)},
        {Rect(2, 2, 4, 4), -1, -1, Rect(0, 0, 0, 0)},  // 2x2 shrunk by one on each side: empty
        {Rect(2, 2, 5, 5), -1, -1, Rect(3, 3, 4, 4)},  // 3x3 keeps its centre cell
        {Rect(0, 0, 10, 3), 0, -2, Rect(0, 0, 0, 0)},  // height collapses
        {Rect(5, 5, 6, 6), 2, 0, Rect(3, 5, 8, 6)},
    };
    for (const Case& c : cases) {
        Rect r = c.r;
        r.grow(c.dx, c.dy);
        EXPECT_EQ(r, c.expected) << c.r.a.x << "," << c.r.a.y << " grow " << c.dx << "," << c.dy;
    }
}

TEST(Geometry, IntersectAndUnion) {
    Rect r(0, 0, 10, 10);
    // intersect keeps the larger a and the smaller b: (max(0,5), max(0,-3)) to (min(10,20),
    // min(10,4)).
    r.intersect(Rect(5, -3, 20, 4));
    EXPECT_EQ(r, Rect(5, 0, 10, 4));

    Rect disjoint(0, 0, 3, 3);
    disjoint.intersect(Rect(3, 0, 6, 3));  // touching edges share no cell
    EXPECT_EQ(disjoint, Rect());

    Rect u(2, 2, 4, 4);
    // Union keeps the smaller a and the larger b: (-1, 2) to (4, 8).
    u.Union(Rect(-1, 3, 3, 8));
    EXPECT_EQ(u, Rect(-1, 2, 4, 8));

    // Union does not normalise: an empty operand still stretches the result.
    Rect e(5, 5, 5, 5);
    e.Union(Rect(1, 1, 2, 2));
    EXPECT_EQ(e, Rect(1, 1, 5, 5));
}

TEST(Geometry, ContainsExcludesTheBEdge) {
    // A point is inside when a <= p < b on both axes, so x = 4 and y = 3 fall outside.
    Rect r(1, 1, 4, 3);
    EXPECT_TRUE(r.contains(Point(1, 1)));
    EXPECT_TRUE(r.contains(Point(3, 2)));
    EXPECT_FALSE(r.contains(Point(4, 2)));
    EXPECT_FALSE(r.contains(Point(3, 3)));
    EXPECT_FALSE(r.contains(Point(0, 1)));
    EXPECT_FALSE(Rect().contains(Point(0, 0)));
}

TEST(Geometry, AssignCopyEquals) {
    Rect r;
    r.assign(1, 2, 3, 4);
    Rect c;
    c.copy(r);
    EXPECT_TRUE(c.equals(r));
    c.b.y = 5;
    EXPECT_FALSE(c.equals(r));
    // A Point takes 4 bytes and a Rect exactly two Points, checked at compile time.
    static_assert(sizeof(Rect) == 8 && sizeof(Point) == 4);
}

}  // namespace
}  // namespace ks
