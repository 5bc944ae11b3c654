#include "rules/FarkleAI.h"

#include <cstddef>

#include "rules/StrategyTables.h"

bool FarkleAI::evaluateNextMove(std::vector<IndexedValue> dice, std::vector<int>* indexes,
                                int baseScore, int prevFarkles, int deficit) {
    std::vector<int> faces;
    faces.reserve(dice.size());
    for (const IndexedValue& d : dice) faces.push_back(d.value);
    std::vector<std::vector<int>> candidates;
    enumerateScoring(&faces, &candidates);
    // A roll that scores nothing never reaches the computer; hold nothing.
    if (candidates.empty()) return false;

    const int freeDice = static_cast<int>(dice.size());
    int bestValue = 0;
    size_t best = 0;
    bool bestBank = false;
    int bestPoints = 0;
    // In the last-chance round a candidate that reaches the deficit beats any
    // that does not; among those that do, the best-valued wins.
    int reachValue = -1;
    size_t reach = 0;
    bool reachBank = false;
    int reachPoints = 0;
    int counts[7];
    for (size_t i = 0; i < candidates.size(); ++i) {
        bool straight = false;
        bool threePairs = false;
        int points = getFarkleScore(counts, candidates[i], straight, threePairs);
        int diceLeft = freeDice - static_cast<int>(candidates[i].size());
        // Holding every free die is hot dice: six fresh dice at the same total.
        int index =
            strategy::clampedIndex(prevFarkles, baseScore + points, diceLeft == 0 ? 6 : diceLeft);
        int value = strategy::valueTable[index];
        bool bank = strategy::decisionTable[index] != 0;
        if (value > bestValue) {
            bestValue = value;
            best = i;
            bestBank = bank;
            bestPoints = points;
        }
        if (deficit != 0 && baseScore + points >= deficit && value > reachValue) {
            reachValue = value;
            reach = i;
            reachBank = bank;
            reachPoints = points;
        }
    }
    if (reachValue >= 0) {
        best = reach;
        bestBank = reachBank;
        bestPoints = reachPoints;
    }

    std::vector<IndexedValue> remaining = dice;
    for (int face : candidates[best]) {
        for (size_t r = 0; r < remaining.size(); ++r) {
            if (remaining[r].value == face) {
                indexes->push_back(remaining[r].index);
                remaining.erase(remaining.begin() + static_cast<long>(r));
                break;
            }
        }
    }
    if (remaining.empty()) return true;
    if (deficit != 0 && baseScore + bestPoints < deficit) return false;
    return bestBank;
}
