/*
 * Checks which dice the computer player holds and whether it answers bank or roll on, first on
 * worked positions and then over the face combinations of one to six dice. The scoring rules are
 * static state, so each test sets the defaults before asking for a move. Rolls travel as pairs of
 * die position and face, which lets the answer name positions. The last test also reads the
 * strategy index functions directly to pin how out-of-range keys are clamped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules/FarkleAI.h"
#include "rules/StrategyTables.h"

namespace {

// Numbers the dice from 0 in roll order, so a held position is also an index into `faces`. Later
// rolls of a turn, where positions have gaps, are written out by hand instead.
std::vector<IndexedValue> firstRoll(std::vector<int> faces) {
    std::vector<IndexedValue> dice;
    for (size_t i = 0; i < faces.size(); ++i) dice.emplace_back(static_cast<int>(i), faces[i]);
    return dice;
}

struct MoveCase {
    const char* what;
    std::vector<IndexedValue> dice;
    // `base` is what the turn had gathered before this roll; `deficit` is the total that base plus
    // the held dice should reach, with 0 for none.
    int base, prevFarkles, deficit;
    std::vector<int> hold;
    bool bank;
};

}  // namespace

TEST(ComputerPlayer, WorkedExamples) {
    FarkleAI::useDefaultRules();
    const MoveCase cases[] = {
        {"keeps the 1 of 1-5-2-2-3-4 and rolls on",
         firstRoll({1, 5, 2, 2, 3, 4}),
         0,
         0,
         0,
         {0},
         false},
        {"reaches 400 with one die left and banks", {{2, 1}, {4, 3}}, 300, 0, 0, {2}, true},
        {"rolls on below the deficit", {{2, 1}, {4, 3}}, 300, 0, 2000, {2}, false},
        {"banks three 5s with three dice left",
         firstRoll({5, 5, 5, 2, 3, 4}),
         0,
         0,
         0,
         {0, 1, 2},
         true},
        {"holds the last die for hot dice", {{3, 5}}, 250, 0, 0, {3}, true},
        {"holds 2-2-2-2-3-3 whole for hot dice",
         firstRoll({2, 2, 2, 2, 3, 3}),
         0,
         0,
         0,
         {0, 1, 2, 3, 4, 5},
         true},
        {"keeps the first 1 of 1-1-5-3-4-6", firstRoll({1, 1, 5, 3, 4, 6}), 0, 0, 0, {0}, false},
        {"holds dice in candidate order", {{1, 2}, {3, 5}, {5, 1}}, 400, 0, 0, {3, 5}, true},
    };
    for (const MoveCase& c : cases) {
        FarkleAI ai;
        std::vector<int> hold;
        bool bank = ai.evaluateNextMove(c.dice, &hold, c.base, c.prevFarkles, c.deficit);
        // Order is compared too: the set {5, 1} from faces 2, 5, 1 at positions 1, 3, 5 must come
        // back as {3, 5}. Where a face repeats, the lowest position is taken first.
        EXPECT_EQ(c.hold, hold) << c.what;
        EXPECT_EQ(c.bank, bank) << c.what;
    }
}

TEST(ComputerPlayer, LastChancePrefersAKeepSetThatReachesTheDeficit) {
    FarkleAI::useDefaultRules();
    FarkleAI ai;
    std::vector<int> hold;
    // Without a deficit the single 5 (450 with four dice left) is rated best.
    std::vector<IndexedValue> dice = {{0, 1}, {1, 5}, {2, 2}, {3, 3}, {4, 4}};
    EXPECT_FALSE(ai.evaluateNextMove(dice, &hold, 400, 0, 0));
    EXPECT_EQ((std::vector<int>{1}), hold);
    // Only 5 + 1 (550) reaches a deficit of 550: it is kept, and then the table's bank stands.
    hold.clear();
    // Reaching counts the base and includes equality: 400 + 50 + 100 = 550 passes, while the 5
    // alone (450) and the 1 alone (500) fall short.
    EXPECT_TRUE(ai.evaluateNextMove(dice, &hold, 400, 0, 550));
    EXPECT_EQ((std::vector<int>{1, 0}), hold);
    // No keep-set reaches 5000: the choice is as without a deficit, and it rolls on.
    hold.clear();
    EXPECT_FALSE(ai.evaluateNextMove(dice, &hold, 400, 0, 5000));
    EXPECT_EQ((std::vector<int>{1}), hold);
    // 1-1-5 (250) reaches 250 and beats the better-rated single 1.
    hold.clear();
    // Meeting the deficit only steers the choice of dice; here 100 + 100 + 50 = 250 meets it and
    // the answer is still to roll on.
    EXPECT_FALSE(ai.evaluateNextMove(firstRoll({1, 1, 5, 3, 4, 6}), &hold, 0, 0, 250));
    EXPECT_EQ((std::vector<int>{2, 0, 1}), hold);
}

TEST(ComputerPlayer, NeverBanksBelowThreeHundredAndAlwaysGoesOnWithHotDice) {
    FarkleAI::useDefaultRules();
    FarkleAI ai;
    for (int n = 1; n <= 6; ++n) {
        std::vector<int> faces(n, 1);
        while (true) {
            for (int pf = 0; pf <= 2; ++pf) {
                // The small bases lie on both sides of the 300 floor; 16400 is where the last
                // table band starts and 30000 is far past it.
                for (int base : {0, 50, 100, 150, 200, 250, 300, 16400, 30000}) {
                    std::vector<int> hold;
                    bool bank = ai.evaluateNextMove(firstRoll(faces), &hold, base, pf, 0);
                    // Positions are turned back into faces so the points can be counted
                    // independently of the decision.
                    std::vector<int> kept;
                    for (int i : hold) kept.push_back(faces[i]);
                    int counts[7];
                    bool s = false, p = false;
                    int points = FarkleAI::getFarkleScore(counts, kept, s, p);
                    // Holding every die returns true at any total, even for a lone 1 worth 100 on
                    // base 0, so the floor of 300 applies only to partial holds.
                    if (hold.size() == faces.size()) {
                        ASSERT_TRUE(bank);
                    } else if (bank) {
                        ASSERT_GE(base + points, 300)
                            << ::testing::PrintToString(faces) << " base " << base;
                    }
                }
            }
            // Next roll with faces in ascending order: order changes neither points nor decision.
            int i = n - 1;
            while (i >= 0 && faces[i] == 6) --i;
            if (i < 0) break;
            ++faces[i];
            // Filling the tail with the raised face instead of 1 keeps the faces ascending: 1-6-6
            // is followed by 2-2-2.
            for (int j = i + 1; j < n; ++j) faces[j] = faces[i];
        }
    }
}

TEST(ComputerPlayer, RollThatScoresNothingHoldsNothing) {
    FarkleAI::useDefaultRules();
    FarkleAI ai;
    std::vector<int> hold;
    // A base of 300 already meets the floor, yet without a scoring die the answer is not to bank.
    EXPECT_FALSE(ai.evaluateNextMove(firstRoll({2, 3, 4, 6}), &hold, 300, 0, 0));
    EXPECT_TRUE(hold.empty());
    EXPECT_FALSE(ai.evaluateNextMove({}, &hold, 0, 0, 0));
    EXPECT_TRUE(hold.empty());
}

// The keys run over previous farkles 0 to 2, point bands 0 to 328 and dice 1 to 6. Bands are 50
// points wide, so 50 falls in band 1 and 16449 in band 328, where 99999 is held as well.
TEST(ComputerPlayer, LookupsStayInsideTheTables) {
    EXPECT_EQ(strategy::flatIndex(0, 328, 6), strategy::clampedIndex(0, 16449, 6));
    EXPECT_EQ(strategy::flatIndex(2, 328, 1), strategy::clampedIndex(2, 99999, 1));
    EXPECT_EQ(strategy::flatIndex(0, 0, 1), strategy::clampedIndex(-5, -100, 0));
    EXPECT_EQ(strategy::flatIndex(2, 1, 6), strategy::clampedIndex(7, 50, 9));
    FarkleAI::useDefaultRules();
    FarkleAI ai;
    std::vector<int> hold;
    // Far beyond the last band every reachable position rates alike, so the first keep-set wins.
    EXPECT_TRUE(ai.evaluateNextMove(firstRoll({1, 1, 1, 1, 1, 2}), &hold, 20000, 0, 0));
    EXPECT_EQ((std::vector<int>{0}), hold);
    // prevFarkles above 2 reads as 2, where five dice left at the top cannot arise (value 0).
    hold.clear();
    EXPECT_TRUE(ai.evaluateNextMove(firstRoll({1, 1, 1, 1, 1, 2}), &hold, 20000, 5, 0));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), hold);
}
