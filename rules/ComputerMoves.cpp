/*
 * Answers the computer's choice of dice from tables indexed by a roll's face counts. The
 * constructor first lists and scores the keep-sets of every distinct roll, then runs chooseKeep
 * over them for each farkle count and points band; the second pass reads what the first filled in.
 * choose() finds the roll by its code, takes the stored decision or calls chooseKeep itself, and
 * turns the picked keep-set into a bit mask over the dice given.
 */
#include "rules/ComputerMoves.h"

#include <cstddef>

#include "rules/DistinctRolls.h"
#include "rules/FarkleAI.h"
#include "rules/StrategyTables.h"

namespace {

const int kCodes = 7 * 7 * 7 * 7 * 7 * 7;  // counts 0 to 6 of faces 1 to 6, base 7

}  // namespace

// Reads the counts as base-7 digits with face 1 the lowest, so two 1s and one 5 give 2 + 1 * 2401
// = 2403. counts[0] is ignored.
int ComputerMoves::code(const int* counts) {
    int c = 0;
    for (int f = 6; f >= 1; --f) c = c * 7 + counts[f];
    return c;
}

ComputerMoves::ComputerMoves(const ScoringRules& rules)
    : rolls_(kCodes, 0), rollNumbers_(kCodes, 0) {
    int distinct = 0;
    for (int dice = 1; dice <= 6; ++dice)
        forEachDistinctRoll(dice, [&](const int* counts, double) {
            rollNumbers_[code(counts)] = static_cast<uint16_t>(distinct++);
            std::vector<std::vector<int>> candidates;
            std::vector<int> faces = facesOf(counts);
            enumerateScoring(&faces, &candidates);
            // keeps_.size() is read before this roll's keep-sets are pushed, so it is the index of
            // the first of them. Three keep-sets starting at 10 pack as 10 * 256 + 3 = 2563.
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

    banded_ =
        rules.threePairs % strategy::bandWidth == 0 && rules.straight % strategy::bandWidth == 0;
    // By now distinct is 6 + 21 + 56 + 126 + 252 + 462 = 923, one row for each roll of one to six
    // dice, which also fits the 16-bit roll numbers.
    decisions_.assign(size_t(distinct) * strategy::farkleGroups * strategy::bands, kNone);
    for (int dice = 1; dice <= 6; ++dice)
        forEachDistinctRoll(dice, [&](const int* counts, double) {
            const uint32_t roll = rolls_[code(counts)];
            const int first = static_cast<int>(roll >> 8), count = static_cast<int>(roll & 0xff);
            if (count == 0) return;
            uint8_t* row = &decisions_[size_t(rollNumbers_[code(counts)]) * strategy::farkleGroups *
                                       strategy::bands];
            for (int pf = 0; pf < strategy::farkleGroups; ++pf)
                for (int band = 0; band < strategy::bands; ++band) {
                    // The lowest score of a band stands for the whole band, and the deficit is 0,
                    // so these decisions do not hold in the last-chance round.
                    const KeepChoice c = chooseKeep(&keeps_[size_t(first)], count, dice,
                                                    band * strategy::bandWidth, pf, 0);
                    // A candidate list has at most 64 entries, so the index leaves bit 7 free:
                    // index 3 with bank is stored as 131.
                    row[pf * strategy::bands + band] =
                        static_cast<uint8_t>(c.index | (c.bank ? 0x80 : 0));
                }
        });
}

ComputerMoves::Move ComputerMoves::choose(const int* faces, int n, int baseScore, int prevFarkles,
                                          int deficit) const {
    int counts[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < n; ++i) ++counts[faces[i]];
    const int c = code(counts);
    const uint32_t roll = rolls_[c];
    const int first = static_cast<int>(roll >> 8), count = static_cast<int>(roll & 0xff);
    Move move;
    // This also catches n = 0, whose code 0 is filled in by no roll and keeps its initial 0.
    if (count == 0) {
        move.farkle = true;
        return move;
    }

    KeepChoice choice;
    // A deficit can change the pick, and the table has no entry for one; a base score off the band
    // steps or a farkle count outside the table is worked out directly too.
    if (deficit == 0 && banded_ && baseScore >= 0 && baseScore % strategy::bandWidth == 0 &&
        prevFarkles >= 0 && prevFarkles < strategy::farkleGroups) {
        // The strategy tables read the band of baseScore + points, which is the band of
        // baseScore (clamped to the last) plus the points' bands when both are multiples of 50.
        int band = baseScore / strategy::bandWidth;
        if (band >= strategy::bands) band = strategy::bands - 1;
        const uint8_t d =
            decisions_[(size_t(rollNumbers_[c]) * strategy::farkleGroups + size_t(prevFarkles)) *
                           strategy::bands +
                       size_t(band)];
        choice.index = d & 0x7f;
        choice.bank = (d & 0x80) != 0;
    } else {
        choice = chooseKeep(&keeps_[first], count, n, baseScore, prevFarkles, deficit);
    }
    const Held& held = held_[first + choice.index];
    move.points = keeps_[size_t(first + choice.index)].points;
    // The first dice of each face, as evaluateNextMove takes them.
    int wanted[7];
    for (int f = 1; f <= 6; ++f) wanted[f] = held.counts[f];
    for (int i = 0; i < n; ++i) {
        if (wanted[faces[i]] > 0) {
            --wanted[faces[i]];
            // Bit i follows the caller's order of dice: for faces 5 2 5, keeping one 5 gives 1 and
            // keeping both gives 1 + 4 = 5.
            move.held |= 1u << i;
        }
    }
    move.bank = choice.bank;
    return move;
}
