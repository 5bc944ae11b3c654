#pragma once
// Two-seat play that maximises the chance to win, from a WinTable: the position of a Match at
// the start of a turn as the table sees it, and the move for each roll.

#include "match/Match.h"
#include "rules/WinSolver.h"

// The table's rules for games under `rules` and `scoring`.
WinRules winRulesOf(const MatchRules& rules, const ScoringRules& scoring);

// Farkles in a row of `seat` in its turns played before the current one (0 to 2): a plain
// farkle marker adds one, a penalty or a bank ends the run.
int farklesInARow(const Match& game, int seat);

// The current seat's turn-start position in a two-seat game.
WinPosition winPositionOf(const Match& game);

class WinPlayer {
  public:
    // `table` must outlive the player and be of the match's rules.
    explicit WinPlayer(const WinTable& table) : table_(table) {}

    // The current turn of `game` (two seats), solved once per position.
    const WinTurn& turn(const Match& game);
    // The option with the best chance for the current roll of `game`, or null on a farkle.
    const WinOption* bestOption(const Match& game, std::vector<WinOption>* options);
    // The move for the current roll of `game` (two seats, a roll that scores): the dice to
    // hold and whether to bank; `bankHotDice` when every die is held and banking them wins more
    // often than six fresh dice.
    Match::ComputerMove move(const Match& game);

  private:
    const WinTable& table_;
    bool solved_ = false;
    WinPosition position_;
    WinTurn turn_;
};
