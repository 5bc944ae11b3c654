// Bot tournaments on the game model beside their floor, in one run: games per second of two
// computer seats to the default goal of 10,000 under the default rules.
//   BM_Floor        a plain loop playing the same games (same dice, same choices, same results,
//                   seed for seed; checked before timing) with one read of the computer's move
//                   table per roll and nothing else: the most one core can do
//   BM_Floor10000   the same loop for 10,000 games with the rollouts' dice: the chances' floor
//   BM_Model/1      farkle-cli simulate's tournament on one thread (goal: at least half the floor)
//   BM_Model/0      ... on one thread per core (goal: at least 8 times one thread on 15 cores)
//   BM_Chances10000FromAFreshGame, BM_Chances10000MidGame
//                   the in-game chances to win: 10,000 rollouts of the rest of a game on one
//                   core (goal: within 1.5 times BM_Floor10000), from a fresh two-seat game (the
//                   longest rest)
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

// One game of computer seats written out plainly: the same dice (free dice in die order), the
// same choices (the computer's move table, one read per roll outside the last-chance round)
// and so the same games as the model plays, with nothing but the turn flow (farkle chain and
// penalty, hot dice, the last-chance round, the winner) around them. Returns the winner and
// the rounds begun.
template <typename Dice>
int plainGame(const ComputerMoves& moves, Dice& dice, const MatchRules& rules, int seats,
              int* rounds) {
    int totals[4] = {};
    int farkleChain[4] = {};  // plain farkles in the rounds just before, as prevFarkles counts
    bool hadLastChance[4] = {};
    bool lastChance = false;
    for (int round = 1;; ++round) {
        for (int seat = 0; seat < seats; ++seat) {
            int base = 0, result = 0;
            unsigned held = 0;  // bit d: die d set aside
            for (;;) {
                int faces[6], free[6], n = 0;
                for (int die = 0; die < 6; ++die)
                    if (!(held >> die & 1)) {
                        faces[n] = dice.face();
                        free[n++] = die;
                    }
                const int top =
                    std::max(totals[0], std::max(totals[1], std::max(totals[2], totals[3])));
                const int deficit = lastChance ? std::max(0, top) - totals[seat] : 0;
                const ComputerMoves::Move move =
                    moves.choose(faces, n, base, farkleChain[seat], deficit);
                if (move.farkle) {
                    result = farkleChain[seat] == 2 && rules.threeFarklesPenalty != 0
                                 ? -rules.threeFarklesPenalty
                                 : -1;
                    break;
                }
                for (int i = 0; i < n; ++i)
                    if (move.held >> i & 1) held |= 1u << free[i];
                base += move.points;
                if (held == 0x3f)
                    held = 0;  // hot dice: six fresh dice
                else if (move.bank) {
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
                *rounds = round;
                return winner;
            }
            if (totals[seat] >= rules.goal) lastChance = true;
            if (lastChance) hadLastChance[seat] = true;
        }
    }
}

// The floor plays the model's games: checked on the first games before any is timed.
bool floorPlaysTheModelsGames(const ComputerMoves& moves, const MatchRules& rules) {
    const bool computers[Match::kMaxSeats] = {true, true, true, true};
    Match match(rules, kSeats, computers);
    for (long game = 1; game <= 300; ++game) {
        GameDice modelDice(1, game), floorDice(1, game);
        TournamentStats stats(kSeats);
        playComputerGame(match, moves, modelDice, &stats);
        int rounds = 0;
        const int winner = plainGame(moves, floorDice, rules, kSeats, &rounds);
        if (winner != match.winner() || rounds != match.round() + 1) return false;
    }
    return true;
}

void BM_Floor(benchmark::State& state) {
    SimulateOptions options;
    options.seats = kSeats;
    const MatchRules rules = tournamentRules(options);
    const ComputerMoves moves(rules.scoring);
    if (!floorPlaysTheModelsGames(moves, rules)) {
        state.SkipWithError("the floor does not play the model's games");
        return;
    }
    long games = 0, wins = 0;
    int rounds = 0;
    const long before = allocations;
    for (auto _ : state) {
        GameDice dice(1, ++games);
        wins += plainGame(moves, dice, rules, kSeats, &rounds);
    }
    benchmark::DoNotOptimize(wins);
    state.counters["games/s"] = benchmark::Counter(double(games), benchmark::Counter::kIsRate);
    state.counters["allocs/game"] = double(allocations - before) / double(games);
}

// The floor for the chances: 10,000 games from a fresh game with the rollouts' dice.
void BM_Floor10000(benchmark::State& state) {
    const MatchRules rules;
    const ComputerMoves moves(rules.scoring);
    uint64_t seed = 1;
    long wins = 0;
    int rounds = 0;
    for (auto _ : state)
        for (int r = 0; r < 10000; ++r) {
            RolloutDice dice(rolloutSeed(seed++, r));
            wins += plainGame(moves, dice, rules, kSeats, &rounds);
        }
    benchmark::DoNotOptimize(wins);
    state.counters["games/s"] =
        benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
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
BENCHMARK(BM_Floor10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Model)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Chances10000FromAFreshGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chances10000MidGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputerMovesBuild)->Unit(benchmark::kMillisecond);
