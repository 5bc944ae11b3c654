/*
 * Checks the lists that distinctRolls returns for one to six dice: their length, order, chances
 * and keep-sets. The first test goes through each list as a whole, the second looks up six known
 * rolls in it. Both set the default rules first, because the points of a keep-set depend on the
 * rule values FarkleAI holds as shared state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "rules/DistinctRolls.h"
#include "rules/FarkleAI.h"

TEST(DistinctRolls, CoverEveryRollOnceWithItsChance) {
    FarkleAI::useDefaultRules();
    // Multisets of n faces out of six: C(n + 5, 5).
    const int distinct[] = {0, 6, 21, 56, 126, 252, 462};
    for (int n = 1; n <= 6; ++n) {
        std::vector<DistinctRoll> rolls = distinctRolls(n);
        ASSERT_EQ(static_cast<size_t>(distinct[n]), rolls.size()) << n;
        double sum = 0;
        for (size_t i = 0; i < rolls.size(); ++i) {
            ASSERT_EQ(static_cast<size_t>(n), rolls[i].faces.size());
            ASSERT_TRUE(std::is_sorted(rolls[i].faces.begin(), rolls[i].faces.end()));
            if (i > 0) {
                // Strictly less also rules out duplicates, so the right count cannot be reached by
                // listing one roll twice.
                ASSERT_LT(rolls[i - 1].faces, rolls[i].faces);
            }
            sum += rolls[i].probability;
        }
        EXPECT_NEAR(1.0, sum, 1e-12) << n;
    }
}

TEST(DistinctRolls, ChanceCountsTheOrderingsAndKeepSetsFollowTheCandidates) {
    FarkleAI::useDefaultRules();
    struct Case {
        std::vector<int> faces;
        // The ways to order the faces over distinct dice: {1, 1, 1, 5} has 4!/3! = 4, so its
        // chance is 4/1296.
        double orderings;
        std::vector<KeepSet> keepSets;
    };
    const Case cases[] = {
        {{1, 1}, 1, {{100, 1}, {200, 2}, {100, 1}}},
        {{1, 5}, 2, {{50, 1}, {150, 2}, {100, 1}}},
        {{2, 3}, 2, {}},
        {{1, 1, 1, 5}, 4, {{50, 1}, {1050, 4}, {1000, 3}}},
        {{1, 2, 3, 4, 5, 6}, 720, {{1500, 6}}},
        {{2, 2, 3, 3, 6, 6}, 90, {{750, 6}}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.faces.size());
        bool found = false;
        for (const DistinctRoll& roll : distinctRolls(n)) {
            if (roll.faces != c.faces) continue;
            found = true;
            EXPECT_DOUBLE_EQ(c.orderings / std::pow(6.0, n), roll.probability);
            ASSERT_EQ(c.keepSets.size(), roll.keepSets.size()) << ::testing::PrintToString(c.faces);
            for (size_t k = 0; k < c.keepSets.size(); ++k) {
                // Compared by position, so the order of the keep-sets matters too.
                EXPECT_EQ(c.keepSets[k].points, roll.keepSets[k].points) << k;
                EXPECT_EQ(c.keepSets[k].diceUsed, roll.keepSets[k].diceUsed) << k;
            }
        }
        // Without this a roll absent from the list would pass unchecked.
        EXPECT_TRUE(found) << ::testing::PrintToString(c.faces);
    }
}
