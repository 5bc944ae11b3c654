/*
 * Lists each sorted roll of the given dice once, with its chance and the points and size of the
 * scoring sets in it. Ordered rolls are counted first; enumerateScoring then finds the sets and
 * FarkleAI scores them.
 */
#include "rules/DistinctRolls.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>

#include "rules/FarkleAI.h"

std::vector<DistinctRoll> distinctRolls(int diceCount) {
    assert(diceCount >= 1 && diceCount <= 6);
    // Every ordered roll counts once towards its sorted form.
    std::map<std::vector<int>, int> orderings;
    std::vector<int> faces(diceCount, 1);
    while (true) {
        std::vector<int> sorted = faces;
        std::sort(sorted.begin(), sorted.end());
        ++orderings[sorted];
        // Counts up with the last die fastest: 1 6 6 becomes 2 1 1, and all sixes ends the loop.
        int i = diceCount - 1;
        while (i >= 0 && faces[i] == 6) faces[i--] = 1;
        if (i < 0) break;
        ++faces[i];
    }
    const double all = std::pow(6.0, diceCount);
    std::vector<DistinctRoll> rolls;
    rolls.reserve(orderings.size());
    for (const auto& [sorted, ways] : orderings) {
        // With two dice, 1 2 arises in 2 of 36 orders and 1 1 in only one.
        DistinctRoll roll{sorted, ways / all, {}};
        std::vector<int> dice = sorted;
        std::vector<std::vector<int>> candidates;
        enumerateScoring(&dice, &candidates);
        int counts[7];
        for (const std::vector<int>& candidate : candidates) {
            bool straight = false;
            bool threePairs = false;
            int points = FarkleAI::getFarkleScore(counts, candidate, straight, threePairs);
            roll.keepSets.push_back({points, static_cast<int>(candidate.size())});
        }
        rolls.push_back(std::move(roll));
    }
    return rolls;
}
