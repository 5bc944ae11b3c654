/*
 * Tests segments and four-cornered shapes for overlap, keeping no state between calls. collide
 * compares the edges pairwise through intersection, then uses IsPointInPolygon for a shape lying
 * wholly inside the other.
 */
#include "table/Geom.h"

#include <algorithm>

using gfx::Vec2;

bool Geom::IsPointInPolygon(const Vec2* polygon, const Vec2& p) {
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[j];
        // Half-open in x, so a vertex shared by two edges counts once and a vertical edge never
        // spans, which keeps the division below from dividing by zero.
        const bool spans = (a.x <= p.x && p.x < b.x) || (b.x <= p.x && p.x < a.x);
        if (spans && p.y < a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x)) inside = !inside;
    }
    return inside;
}

namespace {

// Sign of the turn a -> b -> c: positive counter-clockwise, 0 collinear.
float cross(const Vec2& a, const Vec2& b, const Vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool onSegment(const Vec2& a, const Vec2& b, const Vec2& p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

}  // namespace

bool Geom::intersection(const Vec2& a1, const Vec2& a2, const Vec2& b1, const Vec2& b2) {
    const float d1 = cross(b1, b2, a1), d2 = cross(b1, b2, a2);
    const float d3 = cross(a1, a2, b1), d4 = cross(a1, a2, b2);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // A zero only puts the end on the other segment's line; onSegment checks that it also lies
    // within that segment's extent.
    return (d1 == 0 && onSegment(b1, b2, a1)) || (d2 == 0 && onSegment(b1, b2, a2)) ||
           (d3 == 0 && onSegment(a1, a2, b1)) || (d4 == 0 && onSegment(a1, a2, b2));
}

bool Geom::collide(const Vec2* a, const Vec2* b) {
    for (int i = 0, j = 3; i < 4; j = i++)
        for (int k = 0, l = 3; k < 4; l = k++)
            if (intersection(a[i], a[j], b[k], b[l])) return true;
    // With no edges crossing, one vertex of each shape settles containment.
    return IsPointInPolygon(a, b[0]) || IsPointInPolygon(b, a[0]);
}
