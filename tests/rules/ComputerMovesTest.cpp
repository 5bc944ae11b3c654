// The precomputed computer choice gives what FarkleAI::evaluateNextMove gives, for every
// distinct roll in more than one order, every farkle count, a spread of turn totals and
// last-chance deficits, under more than one rule set.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "rules/ComputerMoves.h"
#include "rules/DistinctRolls.h"
#include "rules/FarkleAI.h"

namespace {

// Every sorted roll of 1 to 6 dice.
std::vector<std::vector<int>> sortedRolls() {
    std::vector<std::vector<int>> all;
    for (int dice = 1; dice <= 6; ++dice)
        forEachDistinctRoll(dice,
                            [&](const int* counts, double) { all.push_back(facesOf(counts)); });
    return all;
}

}  // namespace

TEST(ComputerMoves, ChooseAsTheComputerPlayerDoes) {
    ScoringRules doubling;
    doubling.doubling = true;
    doubling.threePairs = 500;
    doubling.straight = 2500;
    const std::vector<std::vector<int>> rolls = sortedRolls();
    ASSERT_EQ(923u, rolls.size());
    // Points off the strategy tables' 50-point bands: the move table answers without its dense
    // table.
    const ScoringRules offBand{525, 1275, false};
    for (const ScoringRules& rules : {ScoringRules{}, doubling, offBand}) {
        FarkleAI::setRules(rules.threePairs, rules.straight, rules.doubling);
        ComputerMoves moves(rules);
        FarkleAI ai;
        int compared = 0;
        for (const std::vector<int>& sorted : rolls) {
            // Two orders of the same faces: which of equal dice is taken depends on it.
            std::vector<int> reversed(sorted.rbegin(), sorted.rend());
            std::vector<int> rotated = sorted;
            std::rotate(rotated.begin(), rotated.begin() + rotated.size() / 2, rotated.end());
            for (const std::vector<int>& faces : {reversed, rotated}) {
                std::vector<IndexedValue> dice;
                // Die numbers that are not the positions, as on a table with dice held.
                for (size_t i = 0; i < faces.size(); ++i)
                    dice.emplace_back(static_cast<int>(5 - i), faces[i]);
                const int n = static_cast<int>(faces.size());
                for (int pf = 0; pf <= 2; ++pf)
                    for (int base : {0, 50, 200, 250, 300, 350, 400, 550, 950, 1000, 2500, 3000,
                                     3050, 10000, 15900, 16400, 20000})
                        for (int deficit : {0, 300, 1000, 4000}) {
                            std::vector<int> indexes;
                            bool bank = ai.evaluateNextMove(dice, &indexes, base, pf, deficit);
                            std::set<int> expected(indexes.begin(), indexes.end());
                            ComputerMoves::Move move =
                                moves.choose(faces.data(), n, base, pf, deficit);
                            std::set<int> got;
                            for (int i = 0; i < n; ++i)
                                if (move.held & (1u << i)) got.insert(dice[i].index);
                            ASSERT_EQ(expected, got)
                                << "roll " << ::testing::PrintToString(faces) << " base " << base
                                << " pf " << pf << " deficit " << deficit;
                            ASSERT_EQ(bank, move.bank)
                                << "roll " << ::testing::PrintToString(faces) << " base " << base
                                << " pf " << pf << " deficit " << deficit;
                            ++compared;
                        }
            }
        }
        EXPECT_GT(compared, 300000);
    }
    FarkleAI::useDefaultRules();
}
