/*
 * Pins which keep-sets are offered for a roll and in what order by comparing whole lists, then
 * walks the rolls of one to six dice to bound the list's length and score each entry. The order
 * matters beyond these tests, since the computer player takes the first of equally rated sets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules/FarkleAI.h"

using List = std::vector<std::vector<int>>;

namespace {

// Takes the roll by value because the enumeration is handed a pointer to it. The 9-9 entry would
// spoil each comparison if old contents survived.
List candidates(std::vector<int> dice) {
    List list = {{9, 9}};  // cleared by the enumeration
    enumerateScoring(&dice, &list);
    return list;
}

}  // namespace

// Each scoring die, taken from the back, extends the sets this call has already added and then
// stands alone. Three scoring dice so give 2^3 - 1 = 7 sets, with repeats because equal faces
// count as separate dice.
TEST(Candidates, SimpleSelectionsRunFromTheLastDieAndAppend) {
    std::vector<int> dice = {1, 1, 5};
    List list = {{6}};
    enumerateSimpleScores(&dice, &list);
    EXPECT_EQ((List{{6}, {5}, {5, 1}, {1}, {5, 1}, {5, 1, 1}, {1, 1}, {1}}), list);
    std::vector<int> none = {2, 3, 4, 6};
    List empty;
    enumerateSimpleScores(&none, &empty);
    EXPECT_TRUE(empty.empty());
}

TEST(Candidates, OrderOfTheKeepSets) {
    struct Case {
        std::vector<int> dice;
        List expected;
    };
    // A combination of all six dice comes first, then the selections of 1s and 5s left outside a
    // triple, then those same selections with the triple appended, then the triple alone:
    // 5-5-5-5-5-1 gives 7 + 7 + 1 = 15.
    const Case cases[] = {
        {{}, {}},
        {{2, 3, 4, 6}, {}},
        {{1, 1, 1, 5}, {{5}, {5, 1, 1, 1}, {1, 1, 1}}},
        {{1, 1, 1, 1}, {{1}, {1, 1, 1, 1}, {1, 1, 1}}},
        {{4, 4, 4, 4, 4, 4}, {{4, 4, 4, 4, 4, 4}}},
        {{3, 1, 2, 6, 5, 4}, {{3, 1, 2, 6, 5, 4}}},
        {{4, 4, 4, 2, 2, 2}, {{4, 4, 4, 2, 2, 2}, {2, 2, 2}}},
        {{2, 2, 2, 2, 3, 3}, {{2, 2, 2, 2, 3, 3}, {2, 2, 2}}},
        {{1, 5, 2, 2, 3, 4}, {{5}, {5, 1}, {1}}},
        {{5, 5, 5, 2, 3, 4}, {{5, 5, 5}}},
        {{1, 1, 5, 3, 4, 6}, {{5}, {5, 1}, {1}, {5, 1}, {5, 1, 1}, {1, 1}, {1}}},
        {{2, 2, 6, 6, 1, 1}, {{2, 2, 6, 6, 1, 1}, {1}, {1, 1}, {1}}},
        {{3, 3, 3, 3, 1}, {{1}, {1, 3, 3, 3}, {3, 3, 3}}},
        {{5, 5, 5, 5, 5, 1},
         {{5},
          {5, 5},
          {5},
          {5, 1},
          {5, 5, 1},
          {5, 1},
          {1},
          {5, 5, 5, 5},
          {5, 5, 5, 5, 5},
          {5, 5, 5, 5},
          {5, 1, 5, 5, 5},
          {5, 5, 1, 5, 5, 5},
          {5, 1, 5, 5, 5},
          {1, 5, 5, 5},
          {5, 5, 5}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, candidates(c.dice)) << ::testing::PrintToString(c.dice);
}

TEST(Candidates, NeverMoreThanSixteenAndAlwaysScoring) {
    FarkleAI::useDefaultRules();
    for (int n = 1; n <= 6; ++n) {
        std::vector<int> dice(n, 1);
        while (true) {
            List list = candidates(dice);
            // 1-1-5-5-2-2 reaches the limit: the whole roll as three pairs, plus 2^4 - 1 = 15
            // selections of single dice.
            ASSERT_LE(list.size(), 16u);
            int counts[7];
            for (const std::vector<int>& c : list) {
                bool s = false, p = false;
                ASSERT_GT(FarkleAI::getFarkleScore(counts, c, s, p), 0);
                // Every keep-set only uses dice of the roll.
                int rolled[7] = {0};
                for (int f : dice) ++rolled[f];
                for (int f = 1; f <= 6; ++f) ASSERT_LE(counts[f], rolled[f]);
            }
            // Next roll with faces in ascending order: order changes neither points nor decision.
            int i = n - 1;
            while (i >= 0 && dice[i] == 6) --i;
            if (i < 0) break;
            ++dice[i];
            for (int j = i + 1; j < n; ++j) dice[j] = dice[i];
        }
    }
}
