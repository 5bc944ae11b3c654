// Properties of the computer player's tables. The expected rows and
// thresholds below are the game's fixed data; everything else is checked as a
// property, not against a copy of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "rules/DistinctRolls.h"
#include "rules/FarkleAI.h"
#include "rules/StrategyTables.h"

using strategy::bands;
using strategy::flatIndex;

namespace {

// pf counts the previous farkles, 0 to 2, band is the turn total divided by 50, and d is the
// number of dice left, 1 to 6. A total of 400 is band 8.
int value(int pf, int band, int d) {
    return strategy::valueTable[flatIndex(pf, band, d)];
}
bool banks(int pf, int band, int d) {
    return strategy::decisionTable[flatIndex(pf, band, d)] != 0;
}

// Keeps the lists for the whole run, for n from 1 to 6. The default rules are set just before a
// list is built, so its keep-set points stay right even if another test changes the rules later.
// The outer vector never changes size, so the returned reference stays valid.
const std::vector<DistinctRoll>& rolls(int n) {
    static std::vector<std::vector<DistinctRoll>> cache(7);
    if (cache[n].empty()) {
        FarkleAI::useDefaultRules();
        cache[n] = distinctRolls(n);
    }
    return cache[n];
}

// The last band, 328, stands for 16400 and everything above: 16350 plus 1000 would be band 347 and
// is cut to 328.
int nextBand(int band, const KeepSet& m) {
    return std::min(band + m.points / 50, bands - 1);
}
// A player who has scored with all the dice goes on with six: keeping 2 of 2 gives 6, keeping 1 of
// 4 gives 3.
int nextColumn(int d, const KeepSet& m) {
    return d == m.diceUsed ? 6 : d - m.diceUsed;
}

}  // namespace

// Three farkle groups of 329 bands with 6 dice columns each: 329 x 6 = 1974 and 3 x 1974 = 5922.
// The dice count starts at 1, so its column is d - 1.
TEST(StrategyTable, ShapeAndFlatIndex) {
    EXPECT_EQ(5922, strategy::entries);
    EXPECT_EQ(1974, strategy::groupSize);
    EXPECT_EQ(329, bands);
    EXPECT_EQ(0, flatIndex(0, 0, 1));
    EXPECT_EQ(1974 * 2 + 6 * 328 + 5, flatIndex(2, 328, 6));
    EXPECT_EQ(5921, flatIndex(2, 328, 6));
    for (int v : strategy::valueTable) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 724);
    }
}

TEST(StrategyTable, DecisionFollowsTheThresholds) {
    // The lowest total at which the table banks, by previous farkles and then by dice left from
    // one to six. With no farkles and four dice it rolls on at 950 and banks at 1000.
    const int thresholds[3][6] = {
        {300, 300, 400, 1000, 3050, 16400},
        {300, 300, 350, 950, 3000, 16350},
        {300, 300, 300, 550, 2550, 15900},
    };
    for (int pf = 0; pf < 3; ++pf)
        for (int band = 0; band < bands; ++band)
            for (int d = 1; d <= 6; ++d)
                ASSERT_EQ(band * 50 >= thresholds[pf][d - 1], banks(pf, band, d))
                    << pf << " " << band * 50 << " " << d;
}

TEST(StrategyTable, TellingRowsForNoPreviousFarkles) {
    // The total comes first, so the value for d dice left stands at index d. A 0 marks a position
    // that a turn does not reach, not a worthless one.
    const int rows[][7] = {
        {0, 0, 0, 0, 0, 0, 20},
        {50, 0, 0, 0, 0, 13, 0},
        {100, 0, 0, 0, 6, 14, 0},
        {150, 0, 0, 2, 9, 0, 0},
        {200, 0, 1, 4, 11, 0, 0},
        {250, 5, 3, 7, 0, 0, 0},
        {300, 8, 8, 10, 0, 0, 38},
        {350, 12, 12, 0, 0, 23, 41},
        {400, 15, 15, 15, 17, 26, 45},
        {500, 18, 18, 18, 22, 32, 53},
        {1000, 55, 55, 55, 55, 66, 82},
        {2000, 119, 119, 119, 119, 123, 142},
        {5000, 263, 263, 263, 263, 263, 274},
        {10000, 465, 465, 465, 465, 465, 472},
        {16400, 724, 724, 724, 724, 724, 724},
    };
    for (const auto& row : rows)
        for (int d = 1; d <= 6; ++d)
            EXPECT_EQ(row[d], value(0, row[0] / 50, d)) << row[0] << " with " << d;
}

TEST(StrategyTable, ZerosAreExactlyThePositionsNoTurnReaches) {
    for (int pf = 0; pf < 3; ++pf) {
        // Walk every sequence of keep-sets from a turn start, going on only where the table rolls
        // on.
        std::vector<bool> reached(strategy::groupSize, false);
        // Positions the player rolls from, kept apart from reached, which also holds those where
        // the table banks. A turn starts at total 0 with six dice.
        std::set<std::pair<int, int>> inHand = {{0, 6}};
        std::vector<std::pair<int, int>> todo = {{0, 6}};
        reached[flatIndex(0, 0, 6)] = true;
        while (!todo.empty()) {
            auto [band, n] = todo.back();
            todo.pop_back();
            for (const DistinctRoll& r : rolls(n)) {
                for (const KeepSet& m : r.keepSets) {
                    int nb = nextBand(band, m), nd = nextColumn(n, m);
                    // Group 0 of the index is used for all three walks, because reached is made
                    // anew for each pf. Keeping a single 5 from the start marks total 50 with five
                    // dice.
                    reached[flatIndex(0, nb, nd)] = true;
                    // insert reports true only the first time, so a position is queued once and
                    // the walk ends even though the last band leads back to itself.
                    if (!banks(pf, nb, nd) && inHand.insert({nb, nd}).second)
                        todo.push_back({nb, nd});
                }
            }
        }
        for (int band = 0; band < bands; ++band)
            for (int d = 1; d <= 6; ++d)
                ASSERT_EQ(reached[flatIndex(0, band, d)], value(pf, band, d) != 0)
                    << "prevFarkles " << pf << " total " << band * 50 << " dice " << d;
    }
}

TEST(StrategyTable, ListedZerosForTheFirstTwoGroups) {
    // Zero totals per dice left, as [from, to] ranges below 1000.
    const std::vector<std::vector<std::pair<int, int>>> zeros = {
        {{0, 200}},           {{0, 150}},  {{0, 100}, {350, 350}}, {{0, 50}, {250, 350}},
        {{0, 0}, {150, 300}}, {{50, 250}},
    };
    // Five dice show why the zeros have gaps. One die kept from the start gives 50 or 100; the
    // next way to five dice is to score with all six for at least 300 and then keep one more, so
    // 150 to 300 stay empty and 350 does not.
    for (int pf = 0; pf < 2; ++pf) {
        for (int d = 1; d <= 6; ++d) {
            for (int band = 0; band < bands; ++band) {
                bool listed = false;
                for (auto [from, to] : zeros[d - 1])
                    listed = listed || (band * 50 >= from && band * 50 <= to);
                EXPECT_EQ(listed, value(pf, band, d) == 0) << pf << " " << band * 50 << " " << d;
            }
        }
    }
    // Two previous farkles add zeros with four and five dice at the top only.
    for (int band = 0; band < bands; ++band)
        for (int d = 1; d <= 6; ++d)
            if (value(2, band, d) == 0 && value(0, band, d) != 0) {
                EXPECT_TRUE(d == 4 || d == 5) << band * 50 << " " << d;
                EXPECT_GE(band * 50, 16000);
            }
    EXPECT_EQ(0, value(2, 16000 / 50, 5));
    EXPECT_EQ(0, value(2, 16400 / 50, 4));
}

TEST(StrategyTable, BankValuesDependOnTheTotalAloneAndNeverFall) {
    for (int pf = 0; pf < 3; ++pf) {
        int last = 0;
        for (int band = 0; band < bands; ++band) {
            // -1 means that no banking position has been seen in this band yet.
            int bankValue = -1;
            for (int d = 1; d <= 6; ++d) {
                if (!banks(pf, band, d) || value(pf, band, d) == 0) continue;
                if (bankValue >= 0) {
                    ASSERT_EQ(bankValue, value(pf, band, d)) << pf << " " << band * 50;
                }
                bankValue = value(pf, band, d);
            }
            // Below 300 the table never banks, so there is nothing to compare with.
            if (bankValue < 0) continue;
            ASSERT_GE(bankValue, last) << pf << " " << band * 50;
            last = bankValue;
            // Rolling on is worth more than banking wherever the table rolls on.
            for (int d = 1; d <= 6; ++d)
                if (!banks(pf, band, d) && value(pf, band, d) != 0) {
                    // At 400 with four dice rolling on is worth 17 against 15 for banking.
                    ASSERT_GT(value(pf, band, d), bankValue) << pf << " " << band * 50 << " " << d;
                }
        }
    }
}

TEST(StrategyTable, BankCurvePassesThroughItsGuidePoints) {
    // With one die left the table banks from 300 on, so this column gives the bank value itself.
    const int points[][2] = {{300, 8}, {1000, 55}, {3000, 181}, {10000, 465}, {16400, 724}};
    for (const auto& p : points) EXPECT_EQ(p[1], value(0, p[0] / 50, 1)) << p[0];
    // About 3 per band from 300 to 3000 and about 2 per band above.
    EXPECT_NEAR(3.0, (value(0, 60, 1) - value(0, 6, 1)) / 54.0, 0.5);
    // Here (724 - 181) / 268 is about 2.03.
    EXPECT_NEAR(2.0, (value(0, 328, 1) - value(0, 60, 1)) / 268.0, 0.2);
}

TEST(StrategyTable, RollOnValuesFollowTheExpectationOfTheBestKeepSet) {
    for (int pf = 0; pf < 3; ++pf) {
        const double tolerance = pf == 2 ? 11 : 8;
        for (int band = 400 / 50; band <= 15950 / 50; ++band) {
            for (int d = 1; d <= 6; ++d) {
                if (banks(pf, band, d) || value(pf, band, d) == 0) continue;
                double expected = 0;
                for (const DistinctRoll& r : rolls(d)) {
                    // A roll without keep-sets is a farkle: best stays 0, and its chance pulls the
                    // expectation down.
                    int best = 0;
                    for (const KeepSet& m : r.keepSets)
                        best = std::max(best, value(pf, nextBand(band, m), nextColumn(d, m)));
                    // The chances of one list add up to 1, so this sum is the mean value of the
                    // best choice after the roll.
                    expected += r.probability * best;
                }
                ASSERT_NEAR(expected, value(pf, band, d), tolerance)
                    << pf << " " << band * 50 << " " << d;
            }
        }
    }
}

TEST(StrategyTable, FarkleGroupsDifferWithinTheirRanges) {
    for (int band = 0; band < bands; ++band) {
        for (int d = 1; d <= 6; ++d) {
            int v0 = value(0, band, d);
            if (v0 == 0) continue;
            // A 0 in either group is an unreached position and has no meaningful difference. At
            // 16400 with four dice group 0 has 724 and group 2 has 0, which would count as -724.
            if (int v1 = value(1, band, d)) {
                ASSERT_GE(v1 - v0, -3) << band * 50 << " " << d;
                ASSERT_LE(v1 - v0, 2) << band * 50 << " " << d;
            }
            if (int v2 = value(2, band, d)) {
                ASSERT_GE(v2 - v0, -30) << band * 50 << " " << d;
                ASSERT_LE(v2 - v0, 4) << band * 50 << " " << d;
            }
        }
    }
}
