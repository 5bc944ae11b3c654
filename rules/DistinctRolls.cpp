/*
 * Builds the list of distinct rolls with their chances and scored keep-sets. forEachDistinctRoll
 * supplies face counts and orderings in no set order, a map keyed by the ascending faces sorts
 * them, and each roll then goes through enumerateScoring and getFarkleScore. The points follow
 * FarkleAI's static rule values at the time of the call, so those must be set first.
 */
#include "rules/DistinctRolls.h"

#include <cassert>
#include <cmath>
#include <map>

#include "rules/FarkleAI.h"

std::vector<int> facesOf(const int* counts) {
    std::vector<int> faces;
    for (int f = 1; f <= 6; ++f) faces.insert(faces.end(), counts[f], f);
    return faces;
}

std::vector<DistinctRoll> distinctRolls(int diceCount) {
    assert(diceCount >= 1 && diceCount <= 6);
    std::map<std::vector<int>, double> orderings;  // sorted faces: ascending
    forEachDistinctRoll(diceCount,
                        [&](const int* counts, double ways) { orderings[facesOf(counts)] = ways; });
    const double all = std::pow(6.0, diceCount);
    std::vector<DistinctRoll> rolls;
    rolls.reserve(orderings.size());
    for (const auto& [sorted, ways] : orderings) {
        // With two dice, a 1 and a 2 come up in 2 of 36 orders, a pair of 1s in only 1.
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
