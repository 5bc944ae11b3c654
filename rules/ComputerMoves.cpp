#include "rules/ComputerMoves.h"

#include <algorithm>

#include "rules/FarkleAI.h"
#include "rules/StrategyTables.h"

namespace {

const int kCodes = 7 * 7 * 7 * 7 * 7 * 7;  // counts 0 to 6 of faces 1 to 6, base 7

}  // namespace

int ComputerMoves::code(const int* counts) {
    int c = 0;
    for (int f = 6; f >= 1; --f) c = c * 7 + counts[f];
    return c;
}

ComputerMoves::ComputerMoves(const ScoringRules& rules) : rolls_(kCodes, 0) {
    // Every sorted roll of 1 to 6 dice, by walking non-decreasing face sequences.
    std::vector<int> faces;
    auto visit = [&](auto&& self, int from) -> void {
        if (!faces.empty()) {
            int counts[7] = {0, 0, 0, 0, 0, 0, 0};
            for (int f : faces) ++counts[f];
            std::vector<std::vector<int>> candidates;
            std::vector<int> dice = faces;
            enumerateScoring(&dice, &candidates);
            rolls_[code(counts)] = static_cast<uint32_t>(keeps_.size()) << 8 |
                                   static_cast<uint32_t>(candidates.size());
            for (const std::vector<int>& candidate : candidates) {
                Keep keep{0, static_cast<int>(candidate.size()), {0, 0, 0, 0, 0, 0, 0}};
                int held[7] = {0, 0, 0, 0, 0, 0, 0};
                for (int f : candidate) ++held[f];
                for (int f = 1; f <= 6; ++f) keep.counts[f] = static_cast<uint8_t>(held[f]);
                bool straight = false, threePairs = false;
                keep.points = scoreCounts(held, rules, &straight, &threePairs);
                keeps_.push_back(keep);
            }
        }
        if (faces.size() == 6) return;
        for (int f = from; f <= 6; ++f) {
            faces.push_back(f);
            self(self, f);
            faces.pop_back();
        }
    };
    visit(visit, 1);
}

ComputerMoves::Move ComputerMoves::choose(const int* faces, int n, int baseScore, int prevFarkles,
                                          int deficit) const {
    int counts[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < n; ++i) ++counts[faces[i]];
    const uint32_t roll = rolls_[code(counts)];
    const int first = static_cast<int>(roll >> 8), count = static_cast<int>(roll & 0xff);
    Move move;
    if (count == 0) return move;

    // The same choice as FarkleAI::evaluateNextMove, candidate by candidate.
    int bestValue = 0;
    const Keep* best = &keeps_[first];
    bool bestBank = false;
    int reachValue = -1;
    const Keep* reach = nullptr;
    bool reachBank = false;
    for (int k = first; k < first + count; ++k) {
        const Keep& keep = keeps_[k];
        const int diceLeft = n - keep.used;
        const int index = strategy::clampedIndex(prevFarkles, baseScore + keep.points,
                                                 diceLeft == 0 ? 6 : diceLeft);
        const int value = strategy::valueTable[index];
        const bool bank = strategy::decisionTable[index] != 0;
        if (value > bestValue) {
            bestValue = value;
            best = &keep;
            bestBank = bank;
        }
        if (deficit != 0 && baseScore + keep.points >= deficit && value > reachValue) {
            reachValue = value;
            reach = &keep;
            reachBank = bank;
        }
    }
    if (reach) {
        best = reach;
        bestBank = reachBank;
    }
    // The first dice of each face, as evaluateNextMove takes them.
    int wanted[7];
    for (int f = 1; f <= 6; ++f) wanted[f] = best->counts[f];
    for (int i = 0; i < n; ++i) {
        if (wanted[faces[i]] > 0) {
            --wanted[faces[i]];
            move.held |= 1u << i;
        }
    }
    if (best->used == n)
        move.bank = true;
    else if (deficit != 0 && baseScore + best->points < deficit)
        move.bank = false;
    else
        move.bank = bestBank;
    return move;
}
