// Cost of one scoring, one keep-set enumeration and one computer decision,
// over a fixed spread of rolls; and of solving one turn exactly for a rule set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rules/ComputerMoves.h"
#include "rules/DistinctRolls.h"
#include "rules/FarkleAI.h"
#include "rules/TurnSolver.h"
#include "rules/WinSolver.h"

namespace {

// The fixed seed gives the same rolls on every call, so runs can be compared. Sizes cycle through
// one to six dice: roll 0 has one die, roll 5 has six and roll 6 has one again.
std::vector<std::vector<int>> sampleRolls(size_t count) {
    std::vector<std::vector<int>> rolls;
    srand48(12345);
    for (size_t i = 0; i < count; ++i) {
        int n = 1 + static_cast<int>(i % 6);
        std::vector<int> roll;
        for (int d = 0; d < n; ++d) roll.push_back(1 + static_cast<int>(lrand48() % 6));
        rolls.push_back(roll);
    }
    return rolls;
}

void BM_GetFarkleScore(benchmark::State& state) {
    FarkleAI::useDefaultRules();
    auto rolls = sampleRolls(1024);
    // The mask in the loop works as a modulo because the sample holds 1024 rolls, a power of two:
    // index 1023 is followed by 0.
    size_t i = 0;
    int counts[7];
    for (auto _ : state) {
        bool straight = false, pairs = false;
        benchmark::DoNotOptimize(
            FarkleAI::getFarkleScore(counts, rolls[i++ & 1023], straight, pairs));
    }
}
BENCHMARK(BM_GetFarkleScore);

void BM_EnumerateScoring(benchmark::State& state) {
    auto rolls = sampleRolls(1024);
    std::vector<std::vector<int>> list;
    size_t i = 0;
    for (auto _ : state) {
        enumerateScoring(&rolls[i++ & 1023], &list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_EnumerateScoring);

// Six-dice first rolls that score: the largest candidate lists the computer sees.
void BM_EvaluateNextMove(benchmark::State& state) {
    FarkleAI::useDefaultRules();
    std::vector<std::vector<IndexedValue>> rolls;
    // One roll in six has six dice, so 24576 rolls offer 4096 candidates for the 1024 wanted.
    for (const auto& faces : sampleRolls(6 * 4096)) {
        if (faces.size() != 6) continue;
        // enumerateScoring takes a pointer to a mutable roll, so it gets a copy and the dice below
        // are built from the untouched faces.
        std::vector<int> copy = faces;
        std::vector<std::vector<int>> list;
        enumerateScoring(&copy, &list);
        if (list.empty()) continue;
        std::vector<IndexedValue> dice;
        for (size_t d = 0; d < faces.size(); ++d) dice.emplace_back(static_cast<int>(d), faces[d]);
        rolls.push_back(dice);
        if (rolls.size() == 1024) break;
    }
    FarkleAI ai;
    std::vector<int> hold;
    size_t i = 0;
    for (auto _ : state) {
        // Clearing keeps the dice held in one decision from reaching the next. The index uses a
        // real modulo, as the filter above does not promise exactly 1024 rolls.
        hold.clear();
        benchmark::DoNotOptimize(ai.evaluateNextMove(rolls[i++ % rolls.size()], &hold, 0, 0, 0));
    }
}
BENCHMARK(BM_EvaluateNextMove);

// The same decisions from the keep-sets worked out in advance.
void BM_ComputerMovesChoose(benchmark::State& state) {
    ComputerMoves moves{ScoringRules{}};
    std::vector<std::vector<int>> rolls;
    for (const auto& faces : sampleRolls(6 * 4096)) {
        if (faces.size() != 6) continue;
        std::vector<int> copy = faces;
        std::vector<std::vector<int>> list;
        enumerateScoring(&copy, &list);
        if (!list.empty()) rolls.push_back(faces);
        if (rolls.size() == 1024) break;
    }
    size_t i = 0;
    for (auto _ : state) {
        const std::vector<int>& faces = rolls[i++ % rolls.size()];
        benchmark::DoNotOptimize(moves.choose(faces.data(), 6, 0, 0, 0));
    }
}
BENCHMARK(BM_ComputerMovesChoose);

// Every position of one turn under the default rules with the default penalty on a third
// farkle: what the coach pays once per rule set.
void BM_SolveTurn(benchmark::State& state) {
    TurnRules rules;
    rules.farklePoints = -500;
    for (auto _ : state) {
        TurnSolver solver(rules);
        benchmark::DoNotOptimize(solver.rollValue(0, 6));
    }
    state.SetLabel("one rule set");
}
BENCHMARK(BM_SolveTurn)->Unit(benchmark::kMillisecond);

// The largest solver the coach builds, on the main thread when a last-chance round begins far
// behind: the minimum bank at its bound (TurnSolver::maxMinBank), every band below it solved.
// Beside BM_SolveTurn, the same work over the few hundred bands of the default rules.
void BM_SolveTurnAtTheHighestMinimumBank(benchmark::State& state) {
    TurnRules rules;
    rules.minBank = TurnSolver::maxMinBank;
    rules.farklePoints = -500;
    for (auto _ : state) {
        TurnSolver solver(rules);
        benchmark::DoNotOptimize(solver.rollValue(0, 6));
    }
    state.SetLabel("minimum bank " + std::to_string(rules.minBank));
}
BENCHMARK(BM_SolveTurnAtTheHighestMinimumBank)->Unit(benchmark::kMillisecond);

}  // namespace

// The two-seat table at goal 3,000 (default rules), solved once for the benchmarks below.
const WinTable& winTable3000() {
    static const std::unique_ptr<WinTable> table = [] {
        WinRules rules;
        rules.goal = 3000;
        return WinTable::solve(rules, 4);
    }();
    return *table;
}

// One turn of the two-seat game solved for the coach and Winbot: a position far behind, whose
// turn runs over the most turn totals (the goal plus the floor's 1,000 and more).
void BM_WinTurn(benchmark::State& state) {
    const WinTable& table = winTable3000();
    int totals = 0;
    for (auto _ : state) {
        WinTurn turn = table.turn({1, -1000, 2950, 0, 0});
        benchmark::DoNotOptimize(turn.rollChance(0, 6));
        totals = turn.solvedTotals();
    }
    state.counters["totals"] = totals;
}
BENCHMARK(BM_WinTurn)->Unit(benchmark::kMicrosecond);

// Its floor: the same recursion over as many turn totals, every distinct choice of every roll
// weighed, with the banked chances already in an array (no position looked up, no top searched).
void BM_WinTurnFloor(benchmark::State& state) {
    struct Group {
        double probability;
        std::vector<int> offsets;
    };
    std::vector<Group> groups[7];
    double farkle[7] = {};
    int most = 0;
    const ScoringRules scoring;
    for (int n = 1; n <= 6; ++n) {
        std::map<std::vector<int>, double> seen;
        forEachDistinctRoll(n, [&](const int* counts, double ways) {
            std::vector<int> offsets;
            forEachScoringHold(counts, scoring, [&](const int*, int dice, int points) {
                offsets.push_back(points / 50 * 8 + (dice == n ? 6 : n - dice));
                most = std::max(most, points / 50);
            });
            std::sort(offsets.begin(), offsets.end());
            offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
            if (offsets.empty())
                farkle[n] += ways / std::pow(6.0, n);
            else
                seen[offsets] += ways / std::pow(6.0, n);
        });
        for (const auto& g : seen) groups[n].push_back({g.second, g.first});
    }
    // As many turn totals as the benchmark above.
    const int top = winTable3000().turn({1, -1000, 2950, 0, 0}).solvedTotals();
    std::vector<double> w(static_cast<size_t>(top + most + 1) * 8, 0.5), bank(top + most + 1, 0.5);
    for (auto _ : state) {
        for (int t = top - 1; t >= 0; --t) {
            const double* base = w.data() + t * 8;
            for (int n = 1; n <= 6; ++n) {
                double chance = farkle[n] * 0.3;
                for (const Group& g : groups[n]) {
                    double best = base[g.offsets[0]];
                    for (size_t k = 1; k < g.offsets.size(); ++k)
                        best = std::max(best, base[g.offsets[k]]);
                    chance += g.probability * best;
                }
                w[static_cast<size_t>(t) * 8 + n] = std::max(bank[t], chance);
            }
        }
        benchmark::DoNotOptimize(w[6]);
    }
    state.counters["totals"] = top;
}
BENCHMARK(BM_WinTurnFloor)->Unit(benchmark::kMicrosecond);
