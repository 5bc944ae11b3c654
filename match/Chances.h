#pragma once
// Each seat's chance to win a game from the start of a turn, estimated by playing the rest of
// the game many times on the model, every seat (human or not) played by the computer player's
// own decisions. Plain C++ like the model: a rollout allocates only when a round begins.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "match/Match.h"
#include "rules/ComputerMoves.h"

// One rollout's dice, from its own seed: the same seed gives the same game whichever thread
// plays it.
class RolloutDice {
  public:
    explicit RolloutDice(uint64_t seed);
    // A face 1 to 6.
    int face();

  private:
    uint64_t state_;
};

// The dice seed of rollout `rollout` of an estimate from `seed`. Neighbouring seeds and
// rollouts give sequences unrelated to each other.
uint64_t rolloutSeed(uint64_t seed, int rollout);

struct ChanceEstimate {
    std::vector<double> chances;  // per seat in play; they sum to 1 (all 0 without games)
    int rollouts = 0;             // games played to their end (or to the round bound)
    int unfinished = 0;           // of them, stopped at the round bound: won by the leader then
};

// A rollout plays at most this many rounds on from its position; one still going then is won by
// the leader. Games between the computer's players end within a few dozen rounds, so the bound
// only ever stops positions far from any game (totals hundreds of thousands below the goal, a
// penalty far above any the game offers), whose every rollout would otherwise run for hours.
constexpr int kRolloutRounds = 500;

// Plays `rollouts` games on from `position`, which must stand at the start of a turn (the
// model's state right after a turn ended with the next seat's turn begun; from any other
// position none is played), each with dice from
// a seed derived from `seed` and its number, and counts each game's winner (Match::winner).
// `moves` must be built under the scoring rules in force (FarkleAI's). A set `stop` ends the
// work early: the estimate then holds the games played so far, its chances their shares.
// `progress`, when given, hears the number of games played after every kProgressStep of them
// (it may set `stop`).
constexpr int kProgressStep = 1000;
ChanceEstimate estimateChances(const Match& position, const ComputerMoves& moves, int rollouts,
                               uint64_t seed, const std::atomic<bool>* stop = nullptr,
                               const std::function<void(int played)>& progress = {});

// A game at the start of seat `seat`'s turn (0-based) in round `round` (1-based), as far as the
// seats' totals tell: each total stands as the seat's last turn (in this round for the seats
// before `seat`, in the one before for the others, which needs `round` 2 or more when any of
// them has points), with no farkles before. A seat at or past the goal has started the
// last-chance round, and every seat from the first such in turn order up to `seat` has had its
// chance. Totals are multiples of 50.
Match positionFromTotals(const MatchRules& rules, const std::vector<int>& totals, int seat,
                         int round);

// Plays the rest of one game from `game` (at the start of a turn) with the computer player's
// decisions for every seat, for at most kRolloutRounds rounds; returns the winner.
int playOut(Match& game, const ComputerMoves& moves, RolloutDice& dice);
