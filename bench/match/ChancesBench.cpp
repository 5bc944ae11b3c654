// Chances to win from 10,000 rollouts on one core: from a fresh two-seat game (the longest
// rest of a game) and from the middle of a three-seat game. The in-game estimate runs these on
// a worker thread at every change of turn.
#include <benchmark/benchmark.h>

#include "match/Chances.h"

namespace {

void BM_Chances10000FromAFreshGame(benchmark::State& state) {
    FarkleAI::useDefaultRules();
    const ComputerMoves moves{ScoringRules{}};
    const bool computers[Match::kMaxSeats] = {true, true, true, true};
    Match start(MatchRules{}, 2, computers);
    start.newGame();
    start.endTurn(false);
    uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(estimateChances(start, moves, 10000, seed++));
}
BENCHMARK(BM_Chances10000FromAFreshGame)->Unit(benchmark::kMillisecond);

void BM_Chances10000MidGame(benchmark::State& state) {
    FarkleAI::useDefaultRules();
    const ComputerMoves moves{ScoringRules{}};
    const Match start = positionFromTotals(MatchRules{}, {4500, 6100, 3800}, 1, 12);
    uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(estimateChances(start, moves, 10000, seed++));
}
BENCHMARK(BM_Chances10000MidGame)->Unit(benchmark::kMillisecond);

// What the worker does once, before its first answer.
void BM_ComputerMovesBuild(benchmark::State& state) {
    for (auto _ : state) {
        ComputerMoves moves{ScoringRules{}};
        benchmark::DoNotOptimize(&moves);
    }
}
BENCHMARK(BM_ComputerMovesBuild)->Unit(benchmark::kMillisecond);

}  // namespace
