#pragma once
// Sine and cosine of an angle in degrees, for node transforms (called for every rotated node
// that moved, each frame).
//
// The angle is first reduced by whole quarter turns, exactly, so multiples of 90 degrees give
// exact 0 and +-1 (a quarter-turned picture stays axis-aligned) and the angles a repeated
// rotation accumulates lose no accuracy. The remainder, within 45 degrees, goes through short
// polynomials accurate to about one unit in the last place of a float.

#include <cmath>

namespace gfx {

inline void sinCosDegrees(float degrees, float* sine, float* cosine) {
    // Below 2^18 quarter turns the quarter count times 90 is exact in a float, and so is the
    // remainder (the two are within a factor of two of each other or the count is 0).
    constexpr float kExactLimit = 262144.0f * 90.0f;
    if (!(std::fabs(degrees) < kExactLimit)) {
        const double r = std::fmod(double(degrees), 360.0) * (3.14159265358979323846 / 180);
        *sine = float(std::sin(r));
        *cosine = float(std::cos(r));
        return;
    }
    // Rounds to the nearest whole number: adding 1.5 * 2^23 leaves no fraction bits.
    constexpr float kRound = 12582912.0f;
    const float quarters = (degrees * (1.0f / 90.0f) + kRound) - kRound;
    const float x = (degrees - quarters * 90.0f) * (3.14159265358979323846f / 180.0f);
    const float x2 = x * x;
    const float s =
        x + x * x2 * (-1.6666654611e-1f + x2 * (8.3321608736e-3f + x2 * -1.9515295891e-4f));
    const float c =
        1.0f - 0.5f * x2 +
        x2 * x2 *
            (4.166664568298827e-2f + x2 * (-1.388731625493765e-3f + x2 * 2.443315711809948e-5f));
    switch (int(quarters) & 3) {
        case 0:
            *sine = s;
            *cosine = c;
            break;
        case 1:
            *sine = c;
            *cosine = -s;
            break;
        case 2:
            *sine = -s;
            *cosine = -c;
            break;
        default:
            *sine = -c;
            *cosine = s;
            break;
    }
}

}  // namespace gfx
