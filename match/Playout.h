#pragma once
// The rest of a game on the model with every seat's choices from one decision, the loop that
// tournaments and rollouts share.

#include <climits>

#include "match/Match.h"

// Plays `game` from the start of a turn to the end of the game and returns the winner. Each
// roll gives the free dice, in die order, faces from `face()` (1 to 6); after a roll that
// scores, `decide(game)` gives the seat's Match::ComputerMove. `judged(Match::Judgement)` sees
// every roll and `ended(Match::TurnEnd)` every turn end, the last one included. A game still
// going once round index `lastRound` is over ends there, won by the seat with the highest total
// (the lowest of equals), even when every total is below zero.
template <typename Face, typename Decide, typename Judged, typename Ended>
int playToTheEnd(Match& game, Face&& face, Decide&& decide, Judged&& judged, Ended&& ended,
                 int lastRound = INT_MAX) {
    for (;;) {
        int faces[Match::kDice] = {1, 1, 1, 1, 1, 1};
        for (int die = 0; die < Match::kDice; ++die)
            if (!game.isHeld(die)) faces[die] = face();
        game.roll(faces);
        const Match::Judgement judgement = game.judgeRoll();
        judged(judgement);
        if (!judgement.farkle) {
            const Match::ComputerMove move = decide(static_cast<const Match&>(game));
            game.holdDice(move.dice, move.count);
            if (!move.bank) continue;
        }
        // A bank with six dice held goes on with hot dice: endTurn says which.
        const Match::TurnEnd end = game.endTurn();
        ended(end);
        if (end.step == Match::Step::GameOver) return game.winner();
        if (game.round() > lastRound) {
            // The leader (the lowest of equals), whatever the sign of the totals.
            int leader = 0;
            for (int seat = 1; seat < game.playersCount(); ++seat)
                if (game.totalScore(seat) > game.totalScore(leader)) leader = seat;
            return leader;
        }
    }
}
