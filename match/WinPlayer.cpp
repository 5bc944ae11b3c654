/*
 * Chooses moves in a two-seat game by how the seats stand, not by the turn's points alone. The
 * match is reduced to a position (seat, both totals, both farkle runs), the table gives a solved
 * turn for it, and that turn lists the options for the free dice. The best option, which names
 * faces, is then turned into die numbers for the match to play.
 */
#include "match/WinPlayer.h"

WinRules winRulesOf(const MatchRules& rules, const ScoringRules& scoring) {
    WinRules r;
    r.scoring = scoring;
    r.goal = rules.goal;
    r.minBank = rules.minBankScore;
    r.penalty = rules.threeFarklesPenalty;
    return r;
}

int farklesInARow(const Match& game, int seat) {
    // The seats before the current one have played this round; the others the round before.
    int round = seat < game.currentPlayer() ? game.round() : game.round() - 1;
    // Two is the cap, and a penalty entry is not kFarkle, so it ends the run: the chain starts
    // afresh after a third farkle.
    int n = 0;
    for (; round >= 0 && n < 2; --round) {
        if (game.scores()[static_cast<size_t>(round)][static_cast<size_t>(seat)] != Match::kFarkle)
            break;
        ++n;
    }
    return n;
}

WinPosition winPositionOf(const Match& game) {
    WinPosition p;
    p.seat = game.currentPlayer();
    // Holds only for seats 0 and 1.
    const int other = 1 - p.seat;
    p.own = game.totalScore(p.seat);
    p.other = game.totalScore(other);
    p.ownFarkles = game.prevFarkles();
    p.otherFarkles = farklesInARow(game, other);
    return p;
}

namespace {

bool samePosition(const WinPosition& a, const WinPosition& b) {
    return a.seat == b.seat && a.own == b.own && a.other == b.other &&
           a.ownFarkles == b.ownFarkles && a.otherFarkles == b.otherFarkles;
}

}  // namespace

const WinTurn& WinPlayer::turn(const Match& game) {
    const WinPosition p = winPositionOf(game);
    // The position leaves out dice and turn points, so one solve serves every roll of a turn. The
    // returned reference shows the new turn once another position is solved.
    if (!solved_ || !samePosition(p, position_)) {
        turn_ = table_.turn(p);
        position_ = p;
        solved_ = true;
    }
    return turn_;
}

const WinOption* WinPlayer::bestOption(const Match& game, std::vector<WinOption>* options) {
    std::vector<int> faces;
    for (int die = 0; die < Match::kDice; ++die)
        if (!game.isHeld(die)) faces.push_back(game.face(die));
    options->clear();
    if (faces.empty()) return nullptr;
    *options = turn(game).options(faces, game.baseScore());
    return WinTurn::best(*options);
}

Match::ComputerMove WinPlayer::move(const Match& game) {
    Match::ComputerMove move;
    std::vector<WinOption> options;
    const WinOption* best = bestOption(game, &options);
    if (!best) return move;
    bool taken[Match::kDice] = {};
    int free = 0;
    for (int die = 0; die < Match::kDice; ++die) free += !game.isHeld(die);
    for (int face : best->hold) {
        // Marking dice as taken keeps equal faces apart: with free dice 0 to 2 showing 5, 1, 5,
        // holding two 5s gives dice 0 and 2.
        for (int die = 0; die < Match::kDice; ++die) {
            if (game.isHeld(die) || taken[die] || game.face(die) != face) continue;
            taken[die] = true;
            move.dice[move.count++] = die;
            break;
        }
    }
    // Compared with the free dice, not six, since earlier rolls may have left dice held.
    const bool hotDice = move.count == free;
    // With every die held a bank goes on with hot dice unless the seat banks them.
    move.bank = best->banks() || hotDice;
    move.bankHotDice = hotDice && best->banks();
    return move;
}
