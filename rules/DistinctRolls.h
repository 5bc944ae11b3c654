#pragma once

#include <vector>

#include "rules/ScoringRules.h"

// A keep-set of one roll, as the strategy tables see it.
struct KeepSet {
    int points;    // under the current rule values
    int diceUsed;  // dice set aside
};

// One distinct roll of n dice: its faces in ascending order, the chance of
// rolling them in any order, and the keep-sets enumerateScoring offers for
// it, in that order (none for a farkle).
struct DistinctRoll {
    std::vector<int> faces;
    double probability;
    std::vector<KeepSet> keepSets;
};

// Every distinct roll of `diceCount` dice (1 to 6), in ascending order of
// faces; the probabilities sum to 1. Scored under the current rule values.
std::vector<DistinctRoll> distinctRolls(int diceCount);

// Calls visit(counts, ways) once for every distinct roll of `dice` dice (1 to 6): counts[1..6]
// the dice showing each face (counts[0] is 0), ways the number of ordered rolls that give it
// (out of 6^dice). The order of the calls is unspecified.
template <typename Visit>
void forEachDistinctRoll(int dice, Visit visit) {
    int counts[7] = {0, 0, 0, 0, 0, 0, 0};
    const double factorial[7] = {1, 1, 2, 6, 24, 120, 720};
    // Face f gets counts[f] dice out of what the faces below it left.
    auto place = [&](auto&& self, int face, int left) -> void {
        if (face == 6) {
            counts[6] = left;
            double ways = factorial[dice];
            for (int f = 1; f <= 6; ++f) ways /= factorial[counts[f]];
            visit(static_cast<const int*>(counts), ways);
            return;
        }
        for (int c = 0; c <= left; ++c) {
            counts[face] = c;
            self(self, face + 1, left - c);
        }
    };
    place(place, 1, dice);
}

// Calls visit(hold, dice, points) once for every non-empty set of dice that `counts`
// (counts[1..6]) holds and in which every die scores: hold[1..6] its face counts, dice its
// size, points what it scores under `rules`.
template <typename Visit>
void forEachScoringHold(const int* counts, const ScoringRules& rules, Visit visit) {
    int hold[7] = {0, 0, 0, 0, 0, 0, 0};
    auto choose = [&](auto&& self, int face) -> void {
        if (face == 7) {
            int dice = 0;
            for (int f = 1; f <= 6; ++f) dice += hold[f];
            if (dice == 0) return;
            bool straight = false, threePairs = false;
            int points = scoreCounts(hold, rules, &straight, &threePairs);
            if (points > 0 && everyDieScores(hold, straight, threePairs)) visit(hold, dice, points);
            return;
        }
        for (int c = 0; c <= counts[face]; ++c) {
            hold[face] = c;
            self(self, face + 1);
        }
    };
    choose(choose, 1);
}

// The faces of `counts` (counts[1..6]) in ascending order.
std::vector<int> facesOf(const int* counts);
