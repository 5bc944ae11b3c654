#pragma once
// One game of Farkle as plain state and decisions: the seats and their kinds, the rounds and
// their entries, whose turn it is, the turn's points, the six dice (faces and hold rows only),
// the farkle chain and its penalty, the minimum bank, the last-chance round and the winner.
//
// A screen asks the model and then shows what the answer says; the model knows nothing of
// pictures, timers, sounds or the settings store. The turn flow allocates nothing (freeDice
// aside, a convenience for the table) once a round row exists for every round of the longest
// game played on it, so a tournament can play millions of games. Not thread-safe: one thread
// per Match. The scoring rule values are FarkleAI's, read only.
//
// Turn results, one per seat per round: 0 or more the points banked (0 also for a turn not
// played yet and for the seats beyond the count), -1 a farkle, any other negative value a
// farkle that cost the three-farkles penalty (minus the penalty).

#include <vector>

#include "rules/FarkleAI.h"
#include "rules/IndexedValue.h"

struct MatchRules {
    int goal = 10000;               // "Play To"
    int minBankScore = 0;           // the least turn score a human may bank (at least 1 point)
    int threeFarklesPenalty = 500;  // lost on the third farkle in a row; 0 for none
};

class Match {
  public:
    static constexpr int kMaxSeats = 4;
    static constexpr int kDice = 6;
    static constexpr int kFarkle = -1;  // the farkle marker among the entries
    static constexpr int kFree = -1;    // hold row of a die lying on the table

    // `devices[seat]` for seats 0 to 3: a computer seat. The game has not begun: call newGame.
    Match(const MatchRules& rules, int playersCount, const bool devices[kMaxSeats]);
    // One human seat under the default rules.
    Match();

    // -- the game
    // Clears every round and flag; the next endTurn starts seat 0's turn in round 1.
    void newGame();
    // Takes a saved game: the start of `currentPlayer`'s turn in round index `round`, the
    // file's seat count (which wins over the one given at construction) and its rounds. The
    // last-chance state and flags are derived from the rounds: running totals in seat order,
    // the first turn that ended at or past the goal starts the round, and every seat that has
    // played since has had its chance. The caller checks the saved game's limits.
    void resume(int round, int currentPlayer, int playersCount,
                std::vector<std::vector<int>> scores);

    // -- a roll
    // Rolls every free die: the roll number (`line`) goes up by one, the turn's points so far
    // become secured (baseScore), and free die i shows faces[i] (faces of held dice ignored).
    void roll(const int faces[kDice]);
    struct Judgement {
        bool farkle = false;
        int marker = 0;  // on a farkle: kFarkle, or minus the penalty on the chain's third
        int diceRolled = 0;
    };
    // Judges the roll on the free dice. A farkle loses the turn's points: turnScore and
    // baseScore become the marker.
    Judgement judgeRoll();
    // Whether no free die scores.
    bool isFarkle() const;
    // The free dice that score among the free dice as they lie: bit `die` set for each.
    unsigned scoringFreeDice() const;

    // -- holding dice after a roll
    struct Selection {
        int points = 0;          // of the dice held after the current roll
        int count = 0;           // those dice
        int order[kDice] = {};   // their numbers: ascending face, higher number first among equals
        bool wrong[kDice] = {};  // per die: held after this roll but scoring nothing in the set
        bool wrongDice = false;
        bool hotDice = false;  // all six held, none wrong
    };
    // Holds free die `die` after the current roll, or releases a die held after it; dice held
    // after an earlier roll stay (false, nothing changes). The turn score follows.
    bool hold(int die);
    bool release(int die);
    // Holds each of the `count` dice listed at `dice` (a computer's choice).
    void holdDice(const int* dice, int count);
    const Selection& selection() const { return selection_; }

    // -- ending the turn
    // Whether the human whose turn it is may bank now: at least the minimum bank (at least one
    // point) and no wrong die held.
    bool mayBank() const;
    // Bank pressed: true when accepted (mayBank); the next endTurn then ends the turn even
    // with six dice held.
    bool bank();
    // A computer seat banks with every die held (bank refuses a computer seat; its move with
    // six dice held otherwise goes on with hot dice): the next endTurn ends the turn.
    void bankHotDice();
    // The computer's answer to the current roll, from the free dice and the seat's state.
    struct ComputerMove {
        bool bank = false;  // or, with every free die held, go on with hot dice
        int count = 0;
        int dice[kDice] = {};  // the dice to hold, in the order to hold them
        // With every die held: bank them instead (bankHotDice) rather than go on.
        bool bankHotDice = false;
    };
    ComputerMove computerMove(const FarkleAI& ai) const;

    enum class Step {
        HotDice,   // six dice held, not banked: the same seat goes on with six fresh dice
        NextTurn,  // the next seat's turn has started
        GameOver,  // the next seat has had its last chance: winner() has won
    };
    struct TurnEnd {
        Step step = Step::NextTurn;
        bool recorded = false;  // the turn's result was entered (seat, round, result)
        int seat = -1;
        int round = -1;
        int result = 0;
        bool lastChanceBegins = false;  // the seat that just played reached the goal first
        bool newRound = false;          // seat 0's turn: a round row was added
    };
    // Ends the turn (or, with hot dice, continues it). With `record` false the turn's result is
    // not entered: the first turn of a new game.
    TurnEnd endTurn(bool record = true);

    // -- state
    int playersCount() const { return playersCount_; }
    bool isDevice(int seat) const;
    bool isDeviceTurn() const { return isDevice(currentPlayer_); }
    int currentPlayer() const { return currentPlayer_; }
    int round() const { return round_; }
    const std::vector<std::vector<int>>& scores() const { return scores_; }
    int line() const { return line_; }
    int baseScore() const { return baseScore_; }
    int turnScore() const { return turnScore_; }
    bool isBanked() const { return banked_; }
    bool isLastChance() const { return lastChance_; }
    bool hadLastChance(int seat) const;
    const MatchRules& rules() const { return rules_; }

    int face(int die) const { return faces_[die]; }
    // -1 free, else the roll after which the die was held.
    int holdRow(int die) const { return rows_[die]; }
    bool isHeld(int die) const { return rows_[die] != kFree; }
    // Dice held after the current roll; dice held in this run of the turn (after hot dice the
    // count starts again).
    int holdCount() const;
    int totalHoldCount() const;
    // The free dice as (number, face), in die order.
    std::vector<IndexedValue> freeDice() const;

    // The seat's total: every entry but the farkle marker (a penalty entry subtracts).
    int totalScore(int seat) const;
    // What an entry adds to its seat's total: a plain farkle nothing, a penalty its minus.
    static int counted(int entry);
    // The highest total of the seats in play, at least 0.
    int maxScore() const;
    // Farkles of the current seat in the rounds just before this one, 0 to 2.
    int prevFarkles() const;
    // During the last-chance round the points the current seat lacks to the highest total,
    // else 0.
    int deficit() const;
    // The lowest seat with the highest total (seat 0 when every total is 0 or less), and it.
    int winner() const;
    int winnerTotal() const;

  private:
    // The free dice's faces in die order, with what scoring them as one roll gives.
    struct FreeRoll {
        int faces[kDice];
        int count = 0;
        int counts[7];
        bool straight = false;
        bool threePairs = false;
        bool scores(int face) const;
    };
    FreeRoll freeRoll() const;

    void clearDice();
    void rescore();

    MatchRules rules_;
    int playersCount_ = 0;
    bool devices_[kMaxSeats] = {};
    bool hadLastChance_[kMaxSeats] = {};
    int currentPlayer_ = -1;
    int round_ = -1;
    std::vector<std::vector<int>> scores_;
    // Rows of finished games, reused for the rounds of the next: a tournament allocates no row
    // once its longest game has been played.
    std::vector<std::vector<int>> spareRows_;
    // Totals kept with the entries, so that a turn end costs no pass over the rounds.
    int totals_[kMaxSeats] = {};
    int line_ = -1;
    int diceRolled_ = 0;
    int baseScore_ = 0;
    int turnScore_ = 0;
    bool banked_ = false;
    bool lastChance_ = false;
    int faces_[kDice] = {1, 1, 1, 1, 1, 1};
    int rows_[kDice] = {kFree, kFree, kFree, kFree, kFree, kFree};
    Selection selection_;
};
