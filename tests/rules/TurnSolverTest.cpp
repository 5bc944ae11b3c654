// The one-turn solver against the thresholds of expected-points play, against a brute-force
// evaluation of small positions, and the options it lists for a roll.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "rules/FarkleAI.h"
#include "rules/TurnSolver.h"

namespace {

// The rolling value of `dice` dice (1 to 3) at `total`, from every ordered roll and every
// subset of dice set aside in which each die scores, scored by FarkleAI::getFarkleScore.
// Positions with fewer dice are evaluated the same way; only the six-dice positions that hot
// dice lead to are taken from the solver (they are checked by the thresholds).
class BruteForce {
  public:
    explicit BruteForce(const TurnRules& rules) : rules_(rules), solver_(rules) {
        FarkleAI::setRules(rules.scoring.threePairs, rules.scoring.straight,
                           rules.scoring.doubling);
    }
    ~BruteForce() { FarkleAI::useDefaultRules(); }

    const TurnSolver& solver() const { return solver_; }

    double roll(int total, int dice) {
        auto key = std::make_pair(total, dice);
        auto known = memo_.find(key);
        if (known != memo_.end()) return known->second;
        std::vector<int> faces(static_cast<size_t>(dice), 1);
        double sum = 0;
        int rolls = 0;
        while (true) {
            sum += bestAfter(faces, total);
            ++rolls;
            int i = dice - 1;
            while (i >= 0 && faces[i] == 6) faces[i--] = 1;
            if (i < 0) break;
            ++faces[i];
        }
        return memo_[key] = sum / rolls;
    }

  private:
    double bestAfter(const std::vector<int>& faces, int total) {
        const int n = static_cast<int>(faces.size());
        bool scored = false;
        double best = 0;
        for (int mask = 1; mask < (1 << n); ++mask) {
            std::vector<int> held;
            for (int d = 0; d < n; ++d)
                if (mask & (1 << d)) held.push_back(faces[d]);
            int counts[7];
            bool straight = false, threePairs = false;
            int points = FarkleAI::getFarkleScore(counts, held, straight, threePairs);
            bool everyDie = straight || threePairs;
            if (!everyDie) {
                everyDie = true;
                for (int face : held)
                    everyDie = everyDie && (face == 1 || face == 5 || counts[face] >= 3);
            }
            if (points == 0 || !everyDie) continue;
            const int after = total + points;
            const int left = n - static_cast<int>(held.size());
            double worth = left == 0 ? solver_.value(after, 6) : roll(after, left);
            if (left > 0 && after >= std::max(rules_.minBank, 1))
                worth = std::max<double>(worth, after);
            best = scored ? std::max(best, worth) : worth;
            scored = true;
        }
        return scored ? best : rules_.farklePoints;
    }

    TurnRules rules_;
    TurnSolver solver_;
    std::map<std::pair<int, int>, double> memo_;
};

}  // namespace

TEST(TurnSolver, BanksFromTheThresholdsOfExpectedPointsPlay) {
    TurnSolver solver(TurnRules{});
    const int expected[6] = {300, 250, 450, 1050, 3050, 16400};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(expected[n - 1], solver.bankThreshold(n)) << n << " dice";
        // Just below the threshold rolling is worth more than banking.
        const int below = expected[n - 1] - TurnSolver::step;
        EXPECT_GT(solver.rollValue(below, n), below) << n << " dice";
        EXPECT_LE(solver.rollValue(expected[n - 1], n), expected[n - 1]) << n << " dice";
    }
}

TEST(TurnSolver, AgreesWithBruteForceOnOneTwoAndThreeDice) {
    struct Case {
        TurnRules rules;
        std::vector<std::pair<int, int>> positions;  // total, dice
    };
    ScoringRules doubling;
    doubling.doubling = true;
    doubling.threePairs = 500;
    const Case cases[] = {
        {TurnRules{},
         {{0, 1},
          {250, 1},
          {300, 1},
          {1000, 1},
          {0, 2},
          {200, 2},
          {250, 2},
          {600, 2},
          {0, 3},
          {400, 3},
          {450, 3}}},
        // A minimum bank and a farkle that costs the penalty.
        {TurnRules{ScoringRules{}, 300, -500}, {{0, 1}, {250, 1}, {350, 2}, {100, 3}}},
        {TurnRules{doubling, 0, 0}, {{50, 1}, {150, 2}, {700, 3}}},
    };
    for (const Case& c : cases) {
        BruteForce brute(c.rules);
        for (auto [total, dice] : c.positions)
            EXPECT_NEAR(brute.roll(total, dice), brute.solver().rollValue(total, dice), 1e-9)
                << "total " << total << ", " << dice << " dice, min bank " << c.rules.minBank
                << ", farkle " << c.rules.farklePoints;
    }
}

TEST(TurnSolver, APenaltyOrAMinimumBankMovesTheThresholds) {
    // A farkle that costs 500 makes banking earlier worth it; a minimum bank of 300 only forbids
    // the lower banks.
    TurnSolver penalty(TurnRules{ScoringRules{}, 0, -500});
    TurnSolver minBank(TurnRules{ScoringRules{}, 300, 0});
    const int withPenalty[6] = {50, 50, 50, 550, 2550, 15900};
    const int withMinBank[6] = {300, 300, 450, 1050, 3050, 16400};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(withPenalty[n - 1], penalty.bankThreshold(n)) << n << " dice";
        EXPECT_EQ(withMinBank[n - 1], minBank.bankThreshold(n)) << n << " dice";
    }
    EXPECT_FALSE(minBank.mayBank(250));
    EXPECT_TRUE(minBank.mayBank(300));
    TurnSolver none(TurnRules{});
    EXPECT_FALSE(none.mayBank(0));
    EXPECT_TRUE(none.mayBank(50));
}

TEST(TurnSolver, BeyondTheTopEveryPositionBanksAndRollingLosesSteadily) {
    TurnSolver solver(TurnRules{});
    for (int total : {16400, 20000, 100000})
        for (int n = 1; n <= 6; ++n) {
            EXPECT_DOUBLE_EQ(total, solver.value(total, n));
            EXPECT_LT(solver.rollValue(total + 1000, n) - (total + 1000),
                      solver.rollValue(total, n) - total);
        }
    // A whole turn from its start under the default rules.
    EXPECT_NEAR(548.86, solver.rollValue(0, 6), 0.01);
}

TEST(TurnSolver, ListsEveryDistinctScoringSetAsideOfARoll) {
    TurnSolver solver(TurnRules{});
    std::vector<CoachOption> options = solver.options({1, 5, 3, 1, 4, 6}, 0);
    std::vector<std::vector<int>> holds;
    for (const CoachOption& o : options) holds.push_back(o.hold);
    EXPECT_EQ((std::vector<std::vector<int>>{{1}, {5}, {1, 1}, {1, 5}, {1, 1, 5}}), holds);
    EXPECT_EQ(250, options[4].points);
    EXPECT_EQ(3, options[4].diceToRoll);
    EXPECT_DOUBLE_EQ(solver.rollValue(250, 3), options[4].roll);
    EXPECT_EQ(250, options[4].bank);

    // Four 2s and a pair: the pair never scores, so the whole set is no option; the triple
    // alone and the four of a kind are.
    holds.clear();
    for (const CoachOption& o : solver.options({2, 3, 2, 2, 3, 2}, 0)) holds.push_back(o.hold);
    EXPECT_EQ((std::vector<std::vector<int>>{{2, 2, 2}, {2, 2, 2, 2}}), holds);

    // Three pairs and a straight use all six dice: hot dice, six to roll on.
    options = solver.options({2, 2, 4, 4, 6, 6}, 300);
    ASSERT_EQ(1u, options.size());
    EXPECT_EQ(750, options[0].points);
    EXPECT_EQ(6, options[0].diceToRoll);
    EXPECT_TRUE(solver.options({2, 3, 4, 6, 6, 3}, 0).empty());
}

TEST(TurnSolver, TheBestOptionTakesTheMostExpectedPoints) {
    TurnSolver solver(TurnRules{});
    // First roll 1 1 5 3 4 6: keep one 1 and roll five dice.
    std::vector<CoachOption> options = solver.options({1, 1, 5, 3, 4, 6}, 0);
    const CoachOption* best = TurnSolver::best(options);
    ASSERT_NE(nullptr, best);
    EXPECT_EQ(std::vector<int>{1}, best->hold);
    EXPECT_FALSE(best->banks());
    for (const CoachOption& o : options) EXPECT_LE(o.expected(), best->expected());
    // Three 5s at 0 with three dice left: 500 banks (the threshold for three dice is 450).
    options = solver.options({5, 5, 5, 2, 3, 4}, 0);
    best = TurnSolver::best(options);
    ASSERT_NE(nullptr, best);
    EXPECT_TRUE(best->banks());
    EXPECT_EQ(500, best->expected());
    EXPECT_EQ(nullptr, TurnSolver::best({}));
}

TEST(TurnSolver, IsSolvedOncePerRuleSet) {
    TurnRules rules;
    rules.minBank = 300;
    EXPECT_EQ(&TurnSolver::forRules(rules), &TurnSolver::forRules(rules));
    rules.farklePoints = -500;
    EXPECT_NE(&TurnSolver::forRules(TurnRules{}), &TurnSolver::forRules(rules));
    EXPECT_TRUE(TurnSolver::supports(ScoringRules{}));
    EXPECT_FALSE(TurnSolver::supports(ScoringRules{725, 1500, false}));
    EXPECT_FALSE(TurnSolver::supports(ScoringRules{0, 1500, false}));
}
