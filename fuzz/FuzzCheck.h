#pragma once
// What a fuzz target asserts: a broken invariant stops the run in every build (assert would
// vanish with NDEBUG).
#define FUZZ_CHECK(condition)               \
    do {                                    \
        if (!(condition)) __builtin_trap(); \
    } while (0)
