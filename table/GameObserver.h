#pragma once
// Reports of the play table's game for tools that run games without a player watching (bot
// tournaments). Called on the main thread from inside the table's steps; an observer must not
// change the table from these calls.

class GameObserver {
  public:
    virtual ~GameObserver() = default;

    // A roll of `diceRolled` dice (1 to 6) by `seat` was judged; `farkle` when it scored nothing.
    virtual void onRollJudged(int seat, int diceRolled, bool farkle) {}
    // A turn's result was entered for `seat` in round `round` (0-based): points banked, -1 a
    // farkle, minus the penalty for a penalty farkle.
    virtual void onTurnRecorded(int seat, int round, int result) {}
    // The game ended: statistics recorded, saved game removed, end-of-game dialog opened (when
    // a front end is installed). `rounds` counts every round begun.
    virtual void onGameOver(int winner, int winnerTotal, int rounds) {}
};
