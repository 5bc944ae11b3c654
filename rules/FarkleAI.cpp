#include "rules/FarkleAI.h"

#include <cassert>
#include <cstddef>

#include "rules/StrategyTables.h"

bool FarkleAI::evaluateNextMove(std::vector<IndexedValue> dice, std::vector<int>* indexes,
                                int baseScore, int prevFarkles, int deficit) {
    int hold[6];
    int held = 0;
    const bool bank = chooseMove(dice.data(), static_cast<int>(dice.size()), hold, &held, baseScore,
                                 prevFarkles, deficit);
    indexes->insert(indexes->end(), hold, hold + held);
    return bank;
}

bool FarkleAI::chooseMove(const IndexedValue* dice, int freeDice, int* hold, int* holdCount,
                          int baseScore, int prevFarkles, int deficit) const {
    assert(freeDice >= 0 && freeDice <= 6);
    *holdCount = 0;
    int faces[6];
    for (int i = 0; i < freeDice; ++i) faces[i] = dice[i].value;
    CandidateList candidates;
    listScoring(faces, freeDice, &candidates);
    // A roll that scores nothing never reaches the computer; hold nothing.
    if (candidates.count == 0) return false;

    int bestValue = 0;
    int best = 0;
    bool bestBank = false;
    int bestPoints = 0;
    // In the last-chance round a candidate that reaches the deficit beats any
    // that does not; among those that do, the best-valued wins.
    int reachValue = -1;
    int reach = 0;
    bool reachBank = false;
    int reachPoints = 0;
    int counts[7];
    for (int i = 0; i < candidates.count; ++i) {
        bool straight = false;
        bool threePairs = false;
        int points =
            scoreFaces(counts, candidates.faces[i], candidates.size[i], straight, threePairs);
        int diceLeft = freeDice - candidates.size[i];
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

    // Each face of the candidate takes the first die still free that shows it.
    bool taken[6] = {};
    for (int k = 0; k < candidates.size[best]; ++k) {
        for (int r = 0; r < freeDice; ++r) {
            if (!taken[r] && dice[r].value == candidates.faces[best][k]) {
                taken[r] = true;
                hold[(*holdCount)++] = dice[r].index;
                break;
            }
        }
    }
    if (*holdCount == freeDice) return true;
    if (deficit != 0 && baseScore + bestPoints < deficit) return false;
    return bestBank;
}
