/*
 * Checks the plane geometry behind dice placement: whether a point lies in a four-cornered area,
 * and whether segments or quadrilaterals overlap. Tables of points with expected answers cover a
 * plain square, where the edge cases are easy to see, and then the real placement area.
 */
#include <gtest/gtest.h>

#include "table/Geom.h"
#include "table/Placement.h"

namespace {

using gfx::Vec2;

// With one side of each pair counted and the other not, a point on the edge shared by two
// adjoining squares belongs to just one.
TEST(Geom, PointInPolygonFollowsTheHalfOpenCrossingRule) {
    const Vec2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{5, 5}, true},   {{0, 5}, true},      // left edge counts
        {{10, 5}, false},                      // right edge does not
        {{5, 0}, true},   {{5, 9.99f}, true},  // lower edge counts
        {{5, 10}, false}, {{-1, 5}, false},   {{11, 5}, false}, {{5, -1}, false}, {{5, 11}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Geom::IsPointInPolygon(square, c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Geom, PointInPolygonOnTheTablesPlacementArea) {
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{820, 370}, true},  {{939, 236}, true},  {{450, 490}, true},
        {{450, 300}, false},  // left of the slanted edge
        {{600, 300}, false}, {{700, 240}, true},  {{960, 400}, false},
        {{800, 230}, false}, {{800, 505}, false},
    };
    // The points (450, 490) and (450, 300) share an x but differ in answer, which a plain
    // rectangle check would miss.
    for (const Case& c : cases)
        EXPECT_EQ(Geom::IsPointInPolygon(placement::kArea, c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Geom, SegmentsAndQuadrilateralsOverlap) {
    EXPECT_TRUE(Geom::intersection({0, 0}, {10, 10}, {0, 10}, {10, 0}));
    EXPECT_FALSE(Geom::intersection({0, 0}, {10, 0}, {0, 1}, {10, 1}));
    EXPECT_TRUE(Geom::intersection({0, 0}, {10, 0}, {10, 0}, {10, 5}));  // touching ends
    const Vec2 a[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Vec2 crossing[4] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    const Vec2 inner[4] = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};
    const Vec2 apart[4] = {{20, 20}, {30, 20}, {30, 30}, {20, 30}};
    EXPECT_TRUE(Geom::collide(a, crossing));
    // No edges cross when one shape lies inside the other, so corners must be tested too, and in
    // both argument orders.
    EXPECT_TRUE(Geom::collide(a, inner));
    EXPECT_TRUE(Geom::collide(inner, a));
    EXPECT_FALSE(Geom::collide(a, apart));
}

}  // namespace
