#include "rules/FarkleAI.h"

#include <cstddef>

#include "rules/KeepChoice.h"
#include "rules/StrategyTables.h"

KeepChoice chooseKeep(const KeepOption* options, int count, int freeDice, int baseScore,
                      int prevFarkles, int deficit) {
    int bestValue = 0;
    int best = 0;
    bool bestBank = false;
    // In the last-chance round a candidate that reaches the deficit beats any that does not;
    // among those that do, the best-valued wins.
    int reachValue = -1;
    int reach = 0;
    bool reachBank = false;
    for (int i = 0; i < count; ++i) {
        const int points = options[i].points;
        const int diceLeft = freeDice - options[i].used;
        // Holding every free die is hot dice: six fresh dice at the same total.
        const int index =
            strategy::clampedIndex(prevFarkles, baseScore + points, diceLeft == 0 ? 6 : diceLeft);
        const int value = strategy::valueTable[index];
        const bool bank = strategy::decisionTable[index] != 0;
        if (value > bestValue) {
            bestValue = value;
            best = i;
            bestBank = bank;
        }
        if (deficit != 0 && baseScore + points >= deficit && value > reachValue) {
            reachValue = value;
            reach = i;
            reachBank = bank;
        }
    }
    if (reachValue >= 0) {
        best = reach;
        bestBank = reachBank;
    }
    KeepChoice choice;
    choice.index = best;
    if (options[best].used == freeDice)
        choice.bank = true;
    else if (deficit != 0 && baseScore + options[best].points < deficit)
        choice.bank = false;
    else
        choice.bank = bestBank;
    return choice;
}

bool FarkleAI::evaluateNextMove(std::vector<IndexedValue> dice, std::vector<int>* indexes,
                                int baseScore, int prevFarkles, int deficit) {
    std::vector<int> faces;
    faces.reserve(dice.size());
    for (const IndexedValue& d : dice) faces.push_back(d.value);
    std::vector<std::vector<int>> candidates;
    enumerateScoring(&faces, &candidates);
    // A roll that scores nothing never reaches the computer; hold nothing.
    if (candidates.empty()) return false;

    std::vector<KeepOption> options;
    options.reserve(candidates.size());
    int counts[7];
    for (const std::vector<int>& candidate : candidates) {
        bool straight = false;
        bool threePairs = false;
        options.push_back({getFarkleScore(counts, candidate, straight, threePairs),
                           static_cast<int>(candidate.size())});
    }
    const KeepChoice choice =
        chooseKeep(options.data(), static_cast<int>(options.size()), static_cast<int>(dice.size()),
                   baseScore, prevFarkles, deficit);

    std::vector<IndexedValue> remaining = dice;
    for (int face : candidates[static_cast<size_t>(choice.index)]) {
        for (size_t r = 0; r < remaining.size(); ++r) {
            if (remaining[r].value == face) {
                indexes->push_back(remaining[r].index);
                remaining.erase(remaining.begin() + static_cast<long>(r));
                break;
            }
        }
    }
    return choice.bank;
}
