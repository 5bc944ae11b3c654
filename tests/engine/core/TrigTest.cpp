/*
 * Checks sinCosDegrees against the double-precision standard library over a dense sweep and a few
 * huge angles, then pins down the results that must be exact. Quarter turns are compared with
 * equality, and non-finite angles must give NaN for both outputs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Trig.h"

namespace gfx {
namespace {

TEST(SinCosDegrees, MatchesTheExactValuesToAFloatsPrecision) {
    // Every hundredth of a degree over two turns each way, and angles a long-running rotation
    // reaches.
    for (int i = -72000; i <= 72000; ++i) {
        const float deg = float(i) * 0.01f;
        float s, c;
        sinCosDegrees(deg, &s, &c);
        const double r = double(deg) * 3.14159265358979323846 / 180;
        ASSERT_NEAR(s, std::sin(r), 2e-7) << deg;
        ASSERT_NEAR(c, std::cos(r), 2e-7) << deg;
    }
    for (float deg : {12345.67f, -98765.4f, 1.0e6f + 0.5f, 2.3e7f, 3.0e7f, 1.0e10f}) {
        float s, c;
        sinCosDegrees(deg, &s, &c);
        // The whole turns come off in double, where fmod is exact, so the reference stays accurate
        // even at 1.0e10 degrees.
        const double r = std::fmod(double(deg), 360.0) * 3.14159265358979323846 / 180;
        EXPECT_NEAR(s, std::sin(r), 2e-7) << deg;
        EXPECT_NEAR(c, std::cos(r), 2e-7) << deg;
    }
}

TEST(SinCosDegrees, QuarterTurnsAreExactAndNonFiniteAnglesGiveNaN) {
    const float expected[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // sine, cosine
    for (int q = -8; q <= 8; ++q) {
        float s, c;
        sinCosDegrees(float(q) * 90, &s, &c);
        // The double modulo keeps negative quarters in range: q = -1 gives (-1 + 4) % 4 = 3, the
        // row for 270 degrees.
        EXPECT_EQ(s, expected[(q % 4 + 4) % 4][0]) << q;
        EXPECT_EQ(c, expected[(q % 4 + 4) % 4][1]) << q;
    }
    for (float deg : {INFINITY, -INFINITY, NAN}) {
        float s, c;
        sinCosDegrees(deg, &s, &c);
        EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << deg;
    }
}

}  // namespace
}  // namespace gfx
