#pragma once
// Plane geometry of the play table, in design units (origin lower left, y up).

#include "gfx/Geometry.h"

class Geom {
  public:
    // Even-odd crossing test of `point` against the quadrilateral `polygon` (exactly four
    // vertices). Points on a left or lower edge count as inside, on a right or upper edge as
    // outside, as the half-open crossing rule gives.
    static bool IsPointInPolygon(const gfx::Vec2* polygon, const gfx::Vec2& point);
    // Whether the segments a1-a2 and b1-b2 cross (touching ends count).
    static bool intersection(const gfx::Vec2& a1, const gfx::Vec2& a2, const gfx::Vec2& b1,
                             const gfx::Vec2& b2);
    // Whether two quadrilaterals overlap: an edge of one crosses an edge of the other, or one
    // holds a vertex of the other.
    static bool collide(const gfx::Vec2* a, const gfx::Vec2* b);
};
