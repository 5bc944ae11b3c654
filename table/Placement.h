#pragma once
// Where dice may land on the play table and where held dice line up.

#include <vector>

#include "gfx/Geometry.h"

namespace placement {

// The quadrilateral in which rolled dice land, in this vertex order.
constexpr gfx::Vec2 kArea[4] = {{400, 500}, {700, 235}, {940, 235}, {940, 500}};
// Two dice must differ by at least this much in x or in y.
constexpr float kMinGap = 100;
// Draws tried before giving up on a fully free spot.
constexpr int kMaxDraws = 2000;

// A random point of the area (x in [445, 970), y in [225, 510), inside kArea) whose x or y
// differs by at least kMinGap from every position in `dice`. Each candidate takes two draws of
// lrand48. When none of kMaxDraws candidates qualifies, returns the candidate inside the area
// farthest from the nearest die (greatest smallest distance).
gfx::Vec2 freePoint(const std::vector<gfx::Vec2>& dice);

// Whether `p` keeps clear of every position in `dice`.
bool isClear(const gfx::Vec2& p, const std::vector<gfx::Vec2>& dice);

// The spot of `place` (0 to 5) in the tray: every die set aside in the turn lies there, the
// rows of the turn side by side, left to right in the order they were set aside.
gfx::Vec2 holdSlot(int place);

}  // namespace placement
