#include "match/Chances.h"

#include <cstddef>

#include "match/Playout.h"

namespace {

// splitmix64's output function: neighbouring inputs give unrelated outputs.
uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

uint64_t rolloutSeed(uint64_t seed, int rollout) {
    return mix(seed) + static_cast<uint64_t>(rollout);
}

// The state starts at the seed mixed: a plain seed would make seed S + 1 the sequence of seed S
// moved on by one die (each face steps the state by the same constant).
RolloutDice::RolloutDice(uint64_t seed) : state_(mix(seed ^ 0x5851f42d4c957f2dULL)) {}

int RolloutDice::face() {
    // splitmix64: fast, and every seed gives a good sequence.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return 1 + static_cast<int>(((z >> 32) * 6) >> 32);
}

Match positionFromTotals(const MatchRules& rules, const std::vector<int>& totals, int seat,
                         int round) {
    const int seats = static_cast<int>(totals.size());
    const bool computers[Match::kMaxSeats] = {true, true, true, true};
    Match game(rules, seats, computers);
    std::vector<std::vector<int>> rounds(static_cast<size_t>(round),
                                         std::vector<int>(Match::kMaxSeats, 0));
    for (int s = 0; s < seats; ++s) {
        const int played = s < seat ? round - 1 : round - 2;
        if (played >= 0) rounds[static_cast<size_t>(played)][static_cast<size_t>(s)] = totals[s];
    }
    game.resume(round - 1, seat, seats, rounds);
    return game;
}

int playOut(Match& game, const ComputerMoves& moves, RolloutDice& dice) {
    return playComputersToTheEnd(
        game, moves, [&dice] { return dice.face(); }, [](const Match::Judgement&) {},
        [](const Match::TurnEnd&) {}, game.round() + kRolloutRounds - 1);
}

ChanceEstimate estimateChances(const Match& position, const ComputerMoves& moves, int rollouts,
                               uint64_t seed, const std::atomic<bool>* stop,
                               const std::function<void(int played)>& progress) {
    ChanceEstimate estimate;
    std::vector<int> wins(static_cast<size_t>(position.playersCount()), 0);
    // Rollouts start at a turn's start; from anywhere else none is played.
    if (position.phase() != Match::Phase::WaitingToRoll || position.line() != -1 ||
        position.baseScore() != 0)
        rollouts = 0;
    // One game assigned afresh for every rollout keeps the rows it has, so rollouts after the
    // first allocate little.
    Match game = position;
    for (int r = 0; r < rollouts; ++r) {
        if (stop && stop->load(std::memory_order_relaxed)) break;
        game.playFrom(position);
        RolloutDice dice(rolloutSeed(seed, r));
        ++wins[static_cast<size_t>(playOut(game, moves, dice))];
        if (game.round() >= position.round() + kRolloutRounds) ++estimate.unfinished;
        ++estimate.rollouts;
        if (progress && estimate.rollouts % kProgressStep == 0) progress(estimate.rollouts);
    }
    for (int w : wins)
        estimate.chances.push_back(estimate.rollouts ? double(w) / estimate.rollouts : 0.0);
    return estimate;
}
