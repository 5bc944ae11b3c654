/*
 * Checks FarkleAI::getFarkleScore: the points for a set of dice, the straight and three-pairs
 * flags, and the count of each face. The rule values are shared static state set through setRules,
 * so the tests choose their rules before they score and do not depend on what ran earlier. Most
 * cases go through the score helper, which keeps the points alone; the flags and counts have a
 * test of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/FarkleAI.h"

namespace {

// The counts and flags are outputs that this helper drops. The array needs seven places because
// faces 1 to 6 are used as indexes.
int score(std::vector<int> dice) {
    int counts[7];
    bool straight = false, pairs = false;
    return FarkleAI::getFarkleScore(counts, dice, straight, pairs);
}

struct PointsCase {
    std::vector<int> dice;
    // The two columns part from five equal dice on. Three 1s give 1000; adding gives 1000 more per
    // further die, so five make 3000, while doubling gives 1000 x 2 x 2 = 4000. With four dice
    // both come to 2000.
    int adding;
    int doubling;
};

}  // namespace

TEST(Scoring, PointsTableUnderAddingAndDoubling) {
    const PointsCase cases[] = {
        {{}, 0, 0},
        {{1}, 100, 100},
        {{5}, 50, 50},
        {{1, 1}, 200, 200},
        {{5, 5, 1}, 200, 200},
        {{1, 1, 1}, 1000, 1000},
        {{2, 2, 2}, 200, 200},
        {{3, 3, 3}, 300, 300},
        {{4, 4, 4}, 400, 400},
        {{5, 5, 5}, 500, 500},
        {{6, 6, 6}, 600, 600},
        {{1, 1, 1, 1}, 2000, 2000},
        {{2, 2, 2, 2}, 400, 400},
        {{6, 6, 6, 6}, 1200, 1200},
        {{1, 1, 1, 1, 1}, 3000, 4000},
        {{3, 3, 3, 3, 3}, 900, 1200},
        {{5, 5, 5, 5, 5}, 1500, 2000},
        {{1, 1, 1, 1, 1, 1}, 4000, 8000},
        {{4, 4, 4, 4, 4, 4}, 1600, 3200},
        {{6, 6, 6, 6, 6, 6}, 2400, 4800},
        {{2, 2, 2, 5}, 250, 250},
        {{2, 2, 2, 3, 3, 3}, 500, 500},
        {{1, 1, 1, 5, 5, 5}, 1500, 1500},
        {{2, 2, 2, 2, 3, 3}, 400, 400},
        {{1, 1, 1, 1, 5, 5}, 2100, 2100},
        {{2, 3, 4, 6}, 0, 0},
        {{1, 2, 3, 4, 5}, 150, 150},
        {{2, 3, 4, 5, 6}, 50, 50},
        {{6, 5, 4, 3, 2, 1}, 1500, 1500},
        {{1, 1, 5, 5, 2, 2}, 750, 750},
        {{2, 2, 3, 3, 6, 6}, 750, 750},
        {{4, 4, 4, 4, 5, 1}, 950, 950},
    };
    for (const PointsCase& c : cases) {
        // Both rule sets run on the same dice, so a case with equal columns also shows that
        // doubling leaves it alone.
        FarkleAI::setRules(750, 1500, false);
        EXPECT_EQ(c.adding, score(c.dice)) << ::testing::PrintToString(c.dice);
        FarkleAI::setRules(750, 1500, true);
        EXPECT_EQ(c.doubling, score(c.dice)) << ::testing::PrintToString(c.dice) << " doubling";
    }
}

// The help table shows sameFacePoints: it must give what a roll of those dice scores.
TEST(Scoring, SameFacePointsAreWhatThoseDiceScore) {
    for (bool doubling : {false, true}) {
        FarkleAI::setRules(750, 1500, doubling);
        for (int n = 0; n <= 6; ++n)
            for (int f = 1; f <= 6; ++f)
                EXPECT_EQ(FarkleAI::sameFacePoints(n, f, doubling), score(std::vector<int>(n, f)))
                    << n << " x " << f << (doubling ? " doubling" : "");
    }
    // 1000 for three 1s, doubled for each of the three further dice.
    EXPECT_EQ(FarkleAI::sameFacePoints(6, 1, true), 8000);
    EXPECT_EQ(FarkleAI::sameFacePoints(2, 5, false), 100);
    EXPECT_EQ(FarkleAI::sameFacePoints(2, 3, false), 0);
}

TEST(Scoring, StraightAndThreePairsTakeTheirVariationValues) {
    // None of these values is a default in its place, so a score with 750 or 1500 built in would
    // fail.
    FarkleAI::setRules(500, 2500, false);
    EXPECT_EQ(2500, score({3, 1, 2, 6, 4, 5}));
    EXPECT_EQ(500, score({1, 1, 5, 5, 2, 2}));
    FarkleAI::setRules(1500, 1000, true);
    EXPECT_EQ(1000, score({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(1500, score({6, 6, 4, 4, 3, 3}));
}

TEST(Scoring, FlagsAndCountsDescribeTheSet) {
    FarkleAI::setRules(750, 1500, false);
    struct Case {
        std::vector<int> dice;
        bool straight, pairs;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6}, true, false, {0, 1, 1, 1, 1, 1, 1}},
        {{1, 2, 3, 4, 5}, false, false, {0, 1, 1, 1, 1, 1, 0}},
        {{2, 2, 3, 3, 6, 6}, false, true, {0, 0, 2, 2, 0, 0, 2}},
        {{2, 2, 2, 2, 3, 3}, false, false, {0, 0, 4, 2, 0, 0, 0}},
        {{2, 3, 4, 6}, false, false, {0, 0, 1, 1, 1, 0, 1}},
        {{}, false, false, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The outputs start out wrong, with nines and inverted flags, so one that the call fails
        // to write shows up.
        int counts[7] = {9, 9, 9, 9, 9, 9, 9};
        bool straight = !c.straight, pairs = !c.pairs;
        std::vector<int> dice = c.dice;
        FarkleAI::getFarkleScore(counts, dice, straight, pairs);
        EXPECT_EQ(c.straight, straight) << ::testing::PrintToString(c.dice);
        EXPECT_EQ(c.pairs, pairs) << ::testing::PrintToString(c.dice);
        // Place 0 belongs to no face and must still be set to 0.
        EXPECT_EQ(c.counts, std::vector<int>(counts, counts + 7))
            << ::testing::PrintToString(c.dice);
        EXPECT_EQ(c.dice, dice);
    }
}

TEST(Scoring, OrderOfTheDiceNeverChangesTheScore) {
    FarkleAI::setRules(750, 1500, false);
    std::vector<int> dice = {1, 1, 5, 5, 5, 2};
    int expected = score(dice);
    // next_permutation goes forward only and stops after the last order. Starting from the sorted
    // one, it visits all 6!/(2! x 3!) = 60 different orders.
    std::sort(dice.begin(), dice.end());
    do {
        ASSERT_EQ(expected, score(dice));
    } while (std::next_permutation(dice.begin(), dice.end()));
}
