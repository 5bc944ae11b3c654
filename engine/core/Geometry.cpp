/*
 * Rectangle overlap and affine transforms, where x becomes a*x + c*y + tx and y becomes b*x + d*y
 * + ty.
 */
#include "gfx/Geometry.h"

#include <algorithm>
#include <cmath>

namespace gfx {

Rect Rect::intersection(const Rect& o) const {
    float x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    float x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    // Rectangles that only touch count as disjoint and give zero size.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Affine::isInvertible() const {
    const float det = a * d - b * c;
    // A tiny nonzero determinant can still have an infinite reciprocal.
    return det != 0 && std::isfinite(1.0f / det) && std::isfinite(tx) && std::isfinite(ty);
}

Affine Affine::inverse() const {
    // Callers that must tell this fallback from a real inverse check isInvertible first.
    if (!isInvertible()) return identity();
    float det = a * d - b * c;
    float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect Affine::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    // Rotation can make any corner the extreme one, so all four are compared.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace gfx
