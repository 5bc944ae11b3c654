#pragma once
// The table's one random sequence: the C library's lrand48, seeded once by whoever starts the
// game (srand48). Every placement, face and tilt takes the next value of it, so a seeded run
// repeats exactly.

#include <cstdlib>

namespace table {

// u uniform in [0, 1).
inline double randomUnit() {
    return static_cast<double>(lrand48()) / 2147483648.0;
}

// A die face 1 to 6: 1 + floor(6u).
inline int randomFace() {
    return 1 + static_cast<int>(6 * randomUnit());
}

}  // namespace table
