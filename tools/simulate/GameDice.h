#pragma once
// The dice of one tournament game: every game rolls from its own seed, made of the tournament's
// seed and the game's number, so a game plays the same whichever thread plays it and in
// whatever order, on the game model or on the play table.

#include <cstdint>
#include <cstdlib>

class GameDice {
  public:
    // Game `game` (1, 2, ...) of the tournament seeded with `seed`.
    GameDice(long seed, long game) {
        // splitmix64 of both numbers: neighbouring games start far apart in the sequence.
        uint64_t z = (uint64_t(seed) << 32 ^ uint64_t(game)) + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        for (int i = 0; i < 3; ++i) state_[i] = static_cast<unsigned short>(z >> (16 * i));
    }

    // A face 1 to 6: 1 + floor(6u), u uniform in [0, 1) from this game's own 48-bit sequence
    // (nrand48, which keeps its state here and so needs no lock).
    int face() { return 1 + static_cast<int>(6 * (double(nrand48(state_)) / 2147483648.0)); }

  private:
    unsigned short state_[3];
};
