// Properties of the one-turn solver that every rule set must keep: each position's rolling value
// is the chance-weighted best of the positions a roll leads to (above the highest band too, and
// under a penalty far above any band), the cache hands out the solver of exactly the rules asked
// for, and a minimum bank past what any turn reaches is priced at the bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "rules/DistinctRolls.h"
#include "rules/TurnSolver.h"

namespace {

std::string describe(const TurnRules& r) {
    return "three pairs " + std::to_string(r.scoring.threePairs) + ", straight " +
           std::to_string(r.scoring.straight) + (r.scoring.doubling ? ", doubling" : "") +
           ", min bank " + std::to_string(r.minBank) + ", farkle " + std::to_string(r.farklePoints);
}

// The rolling value of `dice` at `total` worked out from the solver's own options one roll on:
// each distinct roll weighted by its chance, a farkle worth the rules' farkle points, any other
// roll worth its best option (banked or rolled on).
double oneRollOn(const TurnSolver& solver, int total, int dice) {
    double expected = 0;
    forEachDistinctRoll(dice, [&](const int* counts, double ways) {
        std::vector<int> faces;
        for (int f = 1; f <= 6; ++f) faces.insert(faces.end(), counts[f], f);
        const std::vector<CoachOption> options = solver.options(faces, total);
        const CoachOption* best = TurnSolver::best(options);
        expected += ways / std::pow(6.0, dice) *
                    (best ? best->expected() : double(solver.rules().farklePoints));
    });
    return expected;
}

TEST(TurnSolverProperties, EveryRollingValueIsTheBestOneRollOnUnderEveryRuleSet) {
    ScoringRules doubling;
    doubling.doubling = true;
    const TurnRules ruleSets[] = {
        TurnRules{},
        TurnRules{ScoringRules{}, 0, -500},
        TurnRules{ScoringRules{}, 0, -1000},
        // A penalty far above the highest band: every position banks from its first points.
        TurnRules{ScoringRules{}, 0, -100000},
        TurnRules{ScoringRules{}, 300, 0},
        TurnRules{ScoringRules{}, 500, -500},
        TurnRules{doubling, 100, 0},
        TurnRules{ScoringRules{1500, 2500, false}, 0, -1000},
        TurnRules{ScoringRules{500, 1000, true}, 0, 0},
        // A last-chance round far behind: banking only from past every threshold.
        TurnRules{ScoringRules{}, 20000, 0},
        TurnRules{ScoringRules{}, 25000, -500},
    };
    for (const TurnRules& rules : ruleSets) {
        const TurnSolver solver(rules);
        // Totals around each bank threshold (where a mistake in the top band shows), a run of
        // small totals, and totals far above every threshold.
        std::set<int> totals;
        for (int t = 0; t <= 600; t += 50) totals.insert(t);
        for (int n = 1; n <= 6; ++n)
            for (int d : {-100, -50, 0, 50, 100})
                totals.insert(std::max(0, solver.bankThreshold(n) + d));
        for (int t : {rules.minBank - 50, rules.minBank, rules.minBank + 50, 30000, 250000})
            totals.insert(std::max(0, t));
        for (int total : totals)
            for (int n = 1; n <= 6; ++n)
                ASSERT_NEAR(oneRollOn(solver, total, n), solver.rollValue(total, n),
                            1e-9 * std::max(1.0, std::abs(solver.rollValue(total, n))))
                    << describe(rules) << ": total " << total << ", " << n << " dice";
    }
}

// A solver kept for one rule set is never handed out for another: every value of the rules is
// part of the key.
TEST(TurnSolverProperties, TheCacheIsKeyedOnEveryRuleValue) {
    const TurnRules base{ScoringRules{750, 1500, false}, 100, -500};
    std::vector<TurnRules> variants = {base};
    auto vary = [&](auto change) {
        TurnRules r = base;
        change(r);
        variants.push_back(r);
    };
    vary([](TurnRules& r) { r.scoring.threePairs = 1000; });
    vary([](TurnRules& r) { r.scoring.straight = 2500; });
    vary([](TurnRules& r) { r.scoring.doubling = true; });
    vary([](TurnRules& r) { r.minBank = 300; });
    vary([](TurnRules& r) { r.farklePoints = -1000; });
    vary([](TurnRules& r) { r.farklePoints = 0; });
    std::set<const TurnSolver*> solvers;
    for (const TurnRules& r : variants) {
        const TurnSolver& solver = TurnSolver::forRules(r);
        EXPECT_TRUE(solver.rules().scoring == r.scoring) << describe(r);
        EXPECT_EQ(solver.rules().minBank, r.minBank) << describe(r);
        EXPECT_EQ(solver.rules().farklePoints, r.farklePoints) << describe(r);
        EXPECT_EQ(&solver, &TurnSolver::forRules(r)) << describe(r);
        solvers.insert(&solver);
        // And it prices as a solver built afresh for those rules does.
        const TurnSolver fresh(r);
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(fresh.rollValue(0, n), solver.rollValue(0, n));
    }
    EXPECT_EQ(solvers.size(), variants.size());
}

// A last-chance round a billion points behind asks for a minimum bank no turn reaches: the
// solver is the one of the bound, built in the time of any other.
TEST(TurnSolverProperties, AMinimumBankPastTheBoundIsPricedAtTheBound) {
    TurnRules far;
    far.minBank = 1000000000;
    TurnRules bound;
    bound.minBank = TurnSolver::maxMinBank;
    const TurnSolver& solver = TurnSolver::forRules(far);
    EXPECT_EQ(&solver, &TurnSolver::forRules(bound));
    EXPECT_EQ(solver.rules().minBank, TurnSolver::maxMinBank);
    EXPECT_FALSE(solver.mayBank(TurnSolver::maxMinBank - TurnSolver::step));
    EXPECT_TRUE(solver.mayBank(TurnSolver::maxMinBank));
    // Far below the minimum every option rolls on.
    for (const CoachOption& o : solver.options({1, 5, 2, 3, 4, 6}, 0)) EXPECT_FALSE(o.banks());
}

}  // namespace
