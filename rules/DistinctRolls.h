#pragma once

#include <vector>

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
