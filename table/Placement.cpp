/*
 * Landing spots are drawn by rejection: a random candidate must fall inside kArea and then keep
 * its gap from every die given. freePoint remembers the roomiest blocked candidate, so a crowded
 * table still gets a point.
 */
#include "table/Placement.h"

#include <cmath>
#include <limits>

#include "table/Geom.h"
#include "table/Random.h"

namespace placement {

namespace {

// Distance from `p` to the nearest die; infinite with no dice.
float nearestDistance(const gfx::Vec2& p, const std::vector<gfx::Vec2>& dice) {
    float best = std::numeric_limits<float>::infinity();
    for (const gfx::Vec2& d : dice) best = std::fmin(best, (d - p).length());
    return best;
}

}  // namespace

bool isClear(const gfx::Vec2& p, const std::vector<gfx::Vec2>& dice) {
    // The gap is a square, not a circle: a die 100 to the right and level is clear, one 99 off on
    // both axes is not.
    for (const gfx::Vec2& d : dice)
        if (std::fabs(d.x - p.x) < kMinGap && std::fabs(d.y - p.y) < kMinGap) return false;
    return true;
}

gfx::Vec2 freePoint(const std::vector<gfx::Vec2>& dice) {
    gfx::Vec2 fallback(820, 370);  // inside the area, should every draw miss it
    // Below any real distance, so the first blocked candidate inside the area replaces the fixed
    // fallback.
    float fallbackDistance = -1;
    for (int i = 0; i < kMaxDraws; ++i) {
        // As two statements the draws keep a fixed order, which constructor arguments would not.
        const float u = static_cast<float>(table::randomUnit());
        const float v = static_cast<float>(table::randomUnit());
        const gfx::Vec2 p(445 + 525 * u, 225 + 285 * v);
        if (!Geom::IsPointInPolygon(kArea, p)) continue;
        if (isClear(p, dice)) return p;
        const float distance = nearestDistance(p, dice);
        if (distance > fallbackDistance) {
            fallback = p;
            fallbackDistance = distance;
        }
    }
    return fallback;
}

gfx::Vec2 holdSlot(int place) {
    return {336.0f + 77.0f * place, 108.0f};
}

}  // namespace placement
