#pragma once
// The computer player's choice (FarkleAI::evaluateNextMove) with its keep-sets worked out in
// advance for every distinct roll under one rule set, so that a choice allocates nothing and
// costs a few table reads: what rollouts of whole games need. Both pick with chooseKeep, so it
// gives the same dice (as a set; the order they are held in changes nothing) and the same answer
// as evaluateNextMove under the same rules. Immutable once built; safe to read from any thread.

#include <cstdint>
#include <vector>

#include "rules/KeepChoice.h"
#include "rules/ScoringRules.h"

class ComputerMoves {
  public:
    explicit ComputerMoves(const ScoringRules& rules);

    struct Move {
        unsigned held = 0;    // bit i: the i-th of the dice given is held
        bool bank = false;    // bank, or, with every die held, go on with hot dice
        bool farkle = false;  // nothing scores: nothing is held
        int points = 0;       // of the dice held
    };
    // The move for the free dice `faces` (n of them, 1 to 6) with `baseScore` secured in the
    // turn, `prevFarkles` farkles just before and `deficit` lacking in the last-chance round
    // (else 0). A roll that scores nothing holds nothing and rolls on. Outside the last-chance
    // round, with points in multiples of 50 (every rule set of the game's options), one read of
    // a table worked out at construction answers it.
    Move choose(const int* faces, int n, int baseScore, int prevFarkles, int deficit) const;

  private:
    struct Held {
        uint8_t counts[7];  // dice kept of each face
    };
    static int code(const int* counts);

    std::vector<KeepOption> keeps_;
    std::vector<Held> held_;  // beside keeps_
    // By code() of a roll's face counts: its keep-sets, keeps_[first, first + count) in the
    // computer's order, packed as first << 8 | count (a small table reads faster).
    std::vector<uint32_t> rolls_;
    // By code(): the roll's number among the distinct rolls of 1 to 6 dice.
    std::vector<uint16_t> rollNumbers_;
    // chooseKeep outside the last-chance round, worked out for every distinct roll, farkles
    // before (0 to 2) and band of the turn's points (baseScore / 50, the strategy tables'
    // bands): the keep-set's index, bit 7 set to bank. kNone for a roll that scores nothing.
    static constexpr uint8_t kNone = 0x7f;
    std::vector<uint8_t> decisions_;
    bool banded_ = false;  // every keep-set's points are a multiple of 50
};
