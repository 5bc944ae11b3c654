#pragma once
// One game of Farkle as plain state and decisions: the seats and their kinds, the rounds and
// their entries, whose turn it is, the turn's points, the six dice (faces and hold rows only),
// the farkle chain and its penalty, the minimum bank, the last-chance round and the winner.
//
// A screen asks the model and then shows what the answer says; the model knows nothing of
// pictures, timers, sounds or the settings store. The turn flow allocates nothing (freeDice
// aside, a convenience for the table) once a round row exists for every round of the longest
// game played on it, so a tournament can play millions of games. Not thread-safe: one thread
// per Match. The scoring rules travel in MatchRules: nothing here reads a process-wide value.
//
// The turn moves through phases (Phase); each operation names the phases it is taken in and is
// refused elsewhere (false, or a refused answer, and nothing changes).
//
// Turn results, one per seat per round: 0 or more the points banked (0 also for a turn not
// played yet and for the seats beyond the count), -1 a farkle, any other negative value a
// farkle that cost the three-farkles penalty (minus the penalty).

#include <cstdint>
#include <vector>

#include "rules/ComputerMoves.h"
#include "rules/IndexedValue.h"
#include "rules/ScoringRules.h"
#include "rules/TurnSolver.h"

struct MatchRules {
    ScoringRules scoring;           // three pairs, straight, four to six of a kind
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

    enum class Phase {
        WaitingToRoll,  // a turn's first roll, or six fresh dice after hot dice: roll
        Rolled,         // the dice are down: judgeRoll
        Holding,        // judged and scoring: hold and release, then roll on, bank or hot dice
        Banked,         // bank accepted: endTurn enters the turn's points
        TurnOver,       // a farkle judged, or a new game not begun: endTurn passes the turn
        GameOver,       // winner() has won: only newGame or resume go on
    };
    Phase phase() const { return phase_; }

    // -- the game
    // Clears every round and flag; the next endTurn starts seat 0's turn in round 1.
    void newGame();
    // Becomes a copy of `position`, keeping the row storage it has: a copy that allocates
    // nothing once rows exist for the longest game played on it (rollouts start thousands of
    // games from one position).
    void playFrom(const Match& position);
    // Takes a saved game (phase WaitingToRoll): the start of `currentPlayer`'s turn in round index
    // `round`, the file's seat count (which wins over the one given at construction) and its
    // rounds. The last-chance state and flags are derived from the rounds: running totals in seat
    // order, the first turn that ended at or past the goal starts the round, and every seat that
    // has played since has had its chance. The caller checks the saved game's limits.
    void resume(int round, int currentPlayer, int playersCount,
                std::vector<std::vector<int>> scores);

    // -- a roll
    // Whether the seat may roll now, and why not.
    enum class MayRoll {
        Roll,         // WaitingToRoll, or Holding with new dice set aside and none wrong
        HotDice,      // Holding with all six set aside, none wrong: endTurn gives six fresh dice
        NothingHeld,  // Holding, nothing set aside after this roll ("Select dice!")
        WrongDice,    // Holding, a die set aside after this roll scores nothing ("Wrong dice!")
        NotNow,       // any other phase
    };
    MayRoll mayRoll() const;
    // Rolls every free die (when mayRoll() says Roll; phase Rolled): the roll number (`line`)
    // goes up by one, the turn's points so far become secured (baseScore), and free die i
    // shows faces[i] (faces of held dice ignored; a free die's face must be 1 to 6).
    bool roll(const int faces[kDice]);
    struct Judgement {
        bool accepted = false;  // false: not in phase Rolled, nothing judged
        bool farkle = false;
        int marker = 0;  // on a farkle: kFarkle, or minus the penalty on the chain's third
        int diceRolled = 0;
    };
    // Judges the roll on the free dice (phase Rolled): phase Holding, or on a farkle TurnOver.
    // A farkle loses the turn's points: turnScore and baseScore become the marker.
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
        // What scoring the set gave: face counts (counts[0] = 0) and the two six-dice patterns.
        int counts[7] = {};
        bool straight = false;
        bool threePairs = false;
    };
    // Holds free die `die` after the current roll, or releases a die held after it (phase
    // Holding); dice held after an earlier roll stay (false, nothing changes). The turn score
    // follows.
    bool hold(int die);
    bool release(int die);
    // Holds each of the `count` free dice listed at `dice` (phase Holding), or, when one is
    // not free or is listed twice, none.
    bool holdDice(const int* dice, int count);
    const Selection& selection() const;
    // The set-aside has dice that score nothing (selection().wrongDice) but more of the free
    // dice set aside with them would make every one score (the first of three 2s).
    bool wrongDiceMayStillScore() const;

    // -- ending the turn
    // Whether the human whose turn it is may bank now (phase Holding): at least the minimum
    // bank (at least one point) and no wrong die held.
    bool mayBank() const;
    // Bank pressed: true when accepted (mayBank; phase Banked); the next endTurn then ends the
    // turn even with six dice held.
    bool bank();
    // The computer's answer to the current roll (phase Holding), from the free dice and the
    // seat's state, by the move table of this game's scoring rules.
    struct ComputerMove {
        bool bank = false;  // or, with every free die held, go on with hot dice
        int count = 0;
        int dice[kDice] = {};  // the dice to hold, in die order
        int points = -1;       // what they score, when known (computerMove knows it)
        // With every die held: bank them rather than go on with hot dice (a player that
        // plays to win may; the computer player never does).
        bool bankHotDice = false;
    };
    ComputerMove computerMove(const ComputerMoves& moves) const;
    // Plays a computer's answer (phase Holding; rollouts play human seats so too): holds its
    // dice; a bank that
    // leaves dice free is a bank (phase Banked); with every die held the seat goes on with hot
    // dice (mayRoll() says HotDice) unless the move banks them (bankHotDice); otherwise it
    // rolls on. False, and nothing changes, when
    // refused.
    bool playComputerMove(const ComputerMove& move);

    // -- what the rest of the turn is worth banking, for the coach
    // The least turn total worth banking: the minimum bank, and in the last-chance round the
    // lowest multiple of TurnSolver::step that passes the leader (a bank short of it loses the
    // game). A bank also needs at least one point.
    int bankFloor() const;
    // In the last-chance round, the least turn total with which `seat`, still to play its
    // last chance (the seat playing counts), would win by banking it: past every other total,
    // or level with a later seat's (a tie goes to the earlier seat, as winner() has it), and
    // at least the minimum bank; a multiple of TurnSolver::step, as every turn total is. 0
    // outside that round, once the game is over and for a seat that has had its turn in it.
    int pointsToWin(int seat) const;
    // Bank would be accepted (mayBank) but the turn's points fall short of pointsToWin: the
    // bank ends the seat's last chance without winning.
    bool bankCannotWin() const;
    // What a farkle in this turn leaves: 0, or minus the penalty when it would be the seat's
    // third farkle in a row.
    int farkleCost() const;
    // After a farkle judged (phase TurnOver): what the seat's next farkle will cost when this
    // was its second in a row (the penalty), else 0.
    int nextFarkleCost() const;
    // The turn under this game's rules as the coach's solver takes it.
    TurnRules turnRules() const;

    enum class Step {
        HotDice,   // six dice held, not banked: the same seat goes on with six fresh dice
        NextTurn,  // the next seat's turn has started
        GameOver,  // the next seat has had its last chance: winner() has won
        Refused,   // not in phase Banked or TurnOver, nor Holding with hot dice: nothing changed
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
    // Ends the turn (phase Banked or TurnOver; phase WaitingToRoll of the next seat, or
    // GameOver), or, with hot dice (Holding, mayRoll() says HotDice), continues it (phase
    // WaitingToRoll, line -1, the points secured). With `record` false the turn's result is not
    // entered: the first turn of a new game.
    TurnEnd endTurn(bool record = true);

    // -- the turn so far, for leaving and coming back without a new roll
    struct TurnRoll {
        int faces[kDice] = {};  // every die's face after the roll (held dice keep theirs)
        unsigned held = 0;      // bit i: die i set aside after this roll
    };
    // The rolls of the turn in progress, hot-dice continuations included, in order; empty at
    // a turn's start.
    const std::vector<TurnRoll>& turnRolls() const { return turnRolls_; }
    // The rolls of the turn the last endTurn ended (not a hot-dice continuation), as turnRolls
    // had them; a game's record keeps them.
    const std::vector<TurnRoll>& endedTurnRolls() const { return endedTurnRolls_; }
    // Plays `rolls` (as turnRolls gave them) from this turn's start (phase WaitingToRoll, no
    // roll yet): each roll, its judgement and its set-aside, with hot dice wherever a roll
    // follows one that set every die aside. Ends Holding (or TurnOver after a farkle). False,
    // and nothing changes, when the record does not play: a roll out of turn, a held die's
    // face changed, dice that cannot be set aside (a human's wrong dice but on the last roll),
    // a farkle before the last roll, or the turn's points then not `points`.
    bool replayTurn(const std::vector<TurnRoll>& rolls, int points);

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
    bool isBanked() const { return phase_ == Phase::Banked; }
    bool isLastChance() const { return lastChance_; }
    bool hadLastChance(int seat) const;
    const MatchRules& rules() const { return rules_; }

    int face(int die) const { return faces_[die]; }
    // -1 free, else the roll after which the die was held.
    int holdRow(int die) const { return rows_[die]; }
    bool isHeld(int die) const { return rows_[die] != kFree; }
    // Dice held after the current roll; dice held in this run of the turn (after hot dice the
    // count starts again).
    int holdCount() const { return line_ < 0 ? 0 : lineHeld_; }
    int totalHoldCount() const { return held_; }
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
    // The lowest seat with the highest total, whatever the sign of the totals, and that total.
    int winner() const;
    int winnerTotal() const;
    // Another seat has winnerTotal too: the tie went to the winner, the earliest of them in
    // the turn order.
    bool winnerTied() const;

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

    // One die of `face` (1 to 6) when `one`, in face counts packed four bits a face (face f's
    // count at bits 4f to 4f + 3): counted in a register, not in memory.
    static uint32_t countFace(int face, bool one) { return uint32_t(one) << (4 * face); }
    // Whether `n` dice of these packed face counts score nothing.
    static bool scoresNothing(uint32_t counts, int n);
    void clearDice();
    // The `count` dice listed at `dice` as bits (bit d for die d), or kRefused when one is no
    // die, is not free or is listed twice.
    static constexpr unsigned kRefused = ~0u;
    unsigned listedFreeDice(const int* dice, int count) const;
    // Holds the `count` free dice of `listed` (as listedFreeDice gives them) after the current
    // roll; the scores are left.
    void holdListed(unsigned listed, int count);
    void rescore();
    // The selection worked out again from the dice (after a computer's move it is left
    // until asked for: rollouts never ask).
    Selection scoredSelection() const;
    // prevFarkles for the seat whose turn begins.
    void countPrevFarkles();
    int scoreFaces(int* counts, const int* faces, int n, bool* straight, bool* threePairs) const;

    MatchRules rules_;
    Phase phase_ = Phase::TurnOver;
    bool computerMoved_ = false;  // the dice of this roll were set aside by playComputerMove
    int held_ = 0;                // dice held, after this roll or earlier ones
    int prevFarkles_ = 0;         // of the current seat, counted when its turn begins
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
    bool lastChance_ = false;
    int faces_[kDice] = {1, 1, 1, 1, 1, 1};
    int rows_[kDice] = {kFree, kFree, kFree, kFree, kFree, kFree};
    // Up to date unless selectionStale_ (then turnScore_ and lineHeld_ are, and
    // selection() works it out).
    mutable Selection selection_;
    mutable bool selectionStale_ = false;
    int lineHeld_ = 0;           // dice held after the current roll
    bool rolledFarkle_ = false;  // the current roll scores nothing (judged when rolled)
    std::vector<TurnRoll> turnRolls_;
    std::vector<TurnRoll> endedTurnRolls_;
};

// Here, not in Match.cpp: the answer, returned from a call, would be stored field by field and
// read back wider than it was written, waiting on every roll of a rollout for the stores.
inline Match::Judgement Match::judgeRoll() {
    if (phase_ != Phase::Rolled) return Judgement();
    const bool farkle = rolledFarkle_;
    phase_ = farkle ? Phase::TurnOver : Phase::Holding;
    int marker = 0;
    if (farkle) {
        marker = farkleCost() != 0 ? farkleCost() : kFarkle;
        turnScore_ = baseScore_ = marker;
    }
    return Judgement{true, farkle, marker, diceRolled_};
}

// Asked twice on every roll of a rollout.
inline Match::MayRoll Match::mayRoll() const {
    if (phase_ == Phase::WaitingToRoll) return MayRoll::Roll;
    if (phase_ != Phase::Holding) return MayRoll::NotNow;
    if (holdCount() == 0) return MayRoll::NothingHeld;
    // A computer's keep-set is taken as it is, even one a human could not set aside (four of a
    // kind and a pair, listed among its three-pairs sets): the computer plays on from it.
    if (!computerMoved_ && selection().wrongDice) return MayRoll::WrongDice;
    if (totalHoldCount() == kDice) return MayRoll::HotDice;
    return MayRoll::Roll;
}
