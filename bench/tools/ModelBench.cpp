// Bot tournaments on the game model beside their floor, in one run: games per second of two
// computer seats to the default goal of 10,000 under the default rules.
//   BM_Floor        a plain loop over the same computer player and the same turn flow, with no
//                   model: the most one core can do with these rules and this strategy
//   BM_Model/1      farkle-cli simulate's tournament on one thread (goal: at least half the floor)
//   BM_Model/0      ... on one thread per core (goal: at least 8 times one thread on 15 cores)
//   BM_Chances10000FromAFreshGame, BM_Chances10000MidGame
//                   the in-game chances to win: 10,000 rollouts of the rest of a game on one
//                   core (goal: under 100 ms), from a fresh two-seat game (the longest rest)
//                   and from the middle of a three-seat game
//   BM_ComputerMovesBuild  what the chances' worker does once, before its first answer
// Each reports games/s; those on one thread also the heap allocations per game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "GameDice.h"
#include "ModelTournament.h"
#include "SimulateOptions.h"
#include "TournamentStats.h"
#include "match/Chances.h"
#include "match/Match.h"
#include "rules/FarkleAI.h"

namespace {

// Heap allocations made by this thread. Counted per thread: a shared counter would make the
// threads of BM_Model/0 queue for its cache line and measure that instead.
thread_local long allocations = 0;

}  // namespace

// Plain malloc and free behind every new and delete, counting the news.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int kSeats = 2;

// One game of computer seats written out plainly: the turn flow of the game (farkle chain and
// penalty, hot dice, the last-chance round, the winner) over the computer player, nothing else.
// Returns the winner.
int plainGame(FarkleAI& ai, GameDice& dice, const MatchRules& rules, int seats) {
    int totals[4] = {};
    int farkleChain[4] = {};  // plain farkles in the rounds just before, as prevFarkles counts
    bool hadLastChance[4] = {};
    bool lastChance = false;
    std::vector<IndexedValue> free;
    std::vector<int> hold;
    free.reserve(6);
    for (;;) {
        for (int seat = 0; seat < seats; ++seat) {
            int base = 0, result = 0;
            bool held[6] = {};
            for (;;) {
                free.clear();
                for (int die = 0; die < 6; ++die)
                    if (!held[die]) free.emplace_back(die, dice.face());
                int faces[6], counts[7];
                for (size_t i = 0; i < free.size(); ++i) faces[i] = free[i].value;
                bool straight = false, threePairs = false;
                FarkleAI::scoreFaces(counts, faces, int(free.size()), straight, threePairs);
                bool scores = false;
                for (size_t i = 0; i < free.size(); ++i)
                    scores = scores || FarkleAI::dieScores(faces[i], counts, straight, threePairs);
                if (!scores) {
                    result = farkleChain[seat] == 2 && rules.threeFarklesPenalty != 0
                                 ? -rules.threeFarklesPenalty
                                 : -1;
                    break;
                }
                const int top =
                    std::max(totals[0], std::max(totals[1], std::max(totals[2], totals[3])));
                const int deficit = lastChance ? std::max(0, top) - totals[seat] : 0;
                hold.clear();
                const bool bank =
                    ai.evaluateNextMove(free, &hold, base, farkleChain[seat], deficit);
                int keep[6], n = 0;
                for (int die : hold) {
                    held[die] = true;
                    for (const IndexedValue& d : free)
                        if (d.index == die) keep[n++] = d.value;
                }
                base += FarkleAI::scoreFaces(counts, keep, n, straight, threePairs);
                bool allHeld = true;
                for (bool h : held) allHeld = allHeld && h;
                if (allHeld)
                    for (bool& h : held) h = false;  // hot dice: six fresh dice
                else if (bank) {
                    result = base;
                    break;
                }
            }
            if (result != -1) totals[seat] += result;
            farkleChain[seat] = result == -1 ? farkleChain[seat] + 1 : 0;
            if (farkleChain[seat] > 2) farkleChain[seat] = 2;
            const int next = (seat + 1) % seats;
            if (lastChance && hadLastChance[next]) {
                int best = 0, winner = 0;
                for (int s = 0; s < seats; ++s)
                    if (totals[s] > best) best = totals[s], winner = s;
                return winner;
            }
            if (totals[seat] >= rules.goal) lastChance = true;
            if (lastChance) hadLastChance[seat] = true;
        }
    }
}

void BM_Floor(benchmark::State& state) {
    SimulateOptions options;
    options.seats = kSeats;
    const MatchRules rules = tournamentRules(options);
    FarkleAI ai;
    long games = 0, wins = 0;
    const long before = allocations;
    for (auto _ : state) {
        GameDice dice(1, ++games);
        wins += plainGame(ai, dice, rules, kSeats);
    }
    benchmark::DoNotOptimize(wins);
    state.counters["games/s"] = benchmark::Counter(double(games), benchmark::Counter::kIsRate);
    state.counters["allocs/game"] = double(allocations - before) / double(games);
}

void BM_Model(benchmark::State& state) {
    SimulateOptions options;
    options.seats = kSeats;
    options.jobs = int(state.range(0));
    options.games = options.jobs == 1 ? 5000 : 60000;
    long games = 0, seed = 1;
    const long before = allocations;
    for (auto _ : state) {
        TournamentStats stats(kSeats);
        runModelTournament(options, seed++, &stats);
        games += stats.games();
    }
    state.counters["games/s"] = benchmark::Counter(double(games), benchmark::Counter::kIsRate);
    // With one job every game is played on this thread.
    if (options.jobs == 1)
        state.counters["allocs/game"] = double(allocations - before) / double(games);
}

void BM_Chances10000FromAFreshGame(benchmark::State& state) {
    FarkleAI::useDefaultRules();
    const ComputerMoves moves{ScoringRules{}};
    const bool computers[Match::kMaxSeats] = {true, true, true, true};
    Match start(MatchRules{}, kSeats, computers);
    start.newGame();
    start.endTurn(false);
    uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(estimateChances(start, moves, 10000, seed++));
    state.counters["games/s"] =
        benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Chances10000MidGame(benchmark::State& state) {
    FarkleAI::useDefaultRules();
    const ComputerMoves moves{ScoringRules{}};
    const Match start = positionFromTotals(MatchRules{}, {4500, 6100, 3800}, 1, 12);
    uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(estimateChances(start, moves, 10000, seed++));
    state.counters["games/s"] =
        benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ComputerMovesBuild(benchmark::State& state) {
    for (auto _ : state) {
        ComputerMoves moves{ScoringRules{}};
        benchmark::DoNotOptimize(&moves);
    }
}

}  // namespace

BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Model)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Chances10000FromAFreshGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chances10000MidGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputerMovesBuild)->Unit(benchmark::kMillisecond);
