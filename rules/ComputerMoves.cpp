#include "rules/ComputerMoves.h"

#include "rules/DistinctRolls.h"
#include "rules/FarkleAI.h"

namespace {

const int kCodes = 7 * 7 * 7 * 7 * 7 * 7;  // counts 0 to 6 of faces 1 to 6, base 7

}  // namespace

int ComputerMoves::code(const int* counts) {
    int c = 0;
    for (int f = 6; f >= 1; --f) c = c * 7 + counts[f];
    return c;
}

ComputerMoves::ComputerMoves(const ScoringRules& rules) : rolls_(kCodes, 0) {
    for (int dice = 1; dice <= 6; ++dice)
        forEachDistinctRoll(dice, [&](const int* counts, double) {
            std::vector<std::vector<int>> candidates;
            std::vector<int> faces = facesOf(counts);
            enumerateScoring(&faces, &candidates);
            rolls_[code(counts)] = static_cast<uint32_t>(keeps_.size()) << 8 |
                                   static_cast<uint32_t>(candidates.size());
            for (const std::vector<int>& candidate : candidates) {
                int held[7] = {0, 0, 0, 0, 0, 0, 0};
                for (int f : candidate) ++held[f];
                Held kept{{0, 0, 0, 0, 0, 0, 0}};
                for (int f = 1; f <= 6; ++f) kept.counts[f] = static_cast<uint8_t>(held[f]);
                bool straight = false, threePairs = false;
                keeps_.push_back({scoreCounts(held, rules, &straight, &threePairs),
                                  static_cast<int>(candidate.size())});
                held_.push_back(kept);
            }
        });
}

ComputerMoves::Move ComputerMoves::choose(const int* faces, int n, int baseScore, int prevFarkles,
                                          int deficit) const {
    int counts[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < n; ++i) ++counts[faces[i]];
    const uint32_t roll = rolls_[code(counts)];
    const int first = static_cast<int>(roll >> 8), count = static_cast<int>(roll & 0xff);
    Move move;
    if (count == 0) return move;

    const KeepChoice choice = chooseKeep(&keeps_[first], count, n, baseScore, prevFarkles, deficit);
    const Held& held = held_[first + choice.index];
    // The first dice of each face, as evaluateNextMove takes them.
    int wanted[7];
    for (int f = 1; f <= 6; ++f) wanted[f] = held.counts[f];
    for (int i = 0; i < n; ++i) {
        if (wanted[faces[i]] > 0) {
            --wanted[faces[i]];
            move.held |= 1u << i;
        }
    }
    move.bank = choice.bank;
    return move;
}
