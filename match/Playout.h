#pragma once
// The rest of a game on the model with every seat's choices from one decision, the loop that
// tournaments and rollouts share.

#include <climits>

#include "match/Match.h"

// Plays `game` from the start of a turn to the end of the game and returns the winner. Each
// roll gives the free dice, in die order, faces from `face()` (1 to 6); after a roll that
// scores, the seat plays `decide(game)`, its Match::ComputerMove. `judged(Match::Judgement)`
// sees every roll and `ended(Match::TurnEnd)` every turn end, the last one included. A game
// still going once round index `lastRound` is over ends there, won by the seat with the highest
// total (the lowest of equals), even when every total is below zero.
template <typename Face, typename Decide, typename Judged, typename Ended>
int playToTheEnd(Match& game, Face&& face, Decide&& decide, Judged&& judged, Ended&& ended,
                 int lastRound = INT_MAX) {
    for (;;) {
        int faces[Match::kDice] = {1, 1, 1, 1, 1, 1};
        for (int die = 0; die < Match::kDice; ++die)
            if (!game.isHeld(die)) faces[die] = face();
        // Only a game already over refuses a roll here; it has its winner.
        if (!game.roll(faces)) return game.winner();
        const Match::Judgement judgement = game.judgeRoll();
        judged(judgement);
        if (!judgement.farkle) {
            game.playComputerMove(decide(static_cast<const Match&>(game)));
            // Rolling on; a bank, or hot dice, go through endTurn.
            if (game.phase() != Match::Phase::Banked && game.mayRoll() != Match::MayRoll::HotDice)
                continue;
        }
        const Match::TurnEnd end = game.endTurn();
        ended(end);
        if (end.step == Match::Step::GameOver) return game.winner();
        if (game.round() > lastRound) return game.winner();  // the leader then
    }
}

// playToTheEnd with the computer's move table deciding for every seat.
template <typename Face, typename Judged, typename Ended>
int playComputersToTheEnd(Match& game, const ComputerMoves& moves, Face&& face, Judged&& judged,
                          Ended&& ended, int lastRound = INT_MAX) {
    return playToTheEnd(
        game, face, [&moves](const Match& g) { return g.computerMove(moves); }, judged, ended,
        lastRound);
}
