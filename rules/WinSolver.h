#pragma once
// The chance to win a two-seat game when both seats play to win: for every position at the
// start of a turn (the seat to play, both totals, both farkle chains), and within a turn, for
// every turn total, dice left and roll, the choice that maximises it (which scoring dice to set
// aside, then bank or roll on).
//
// The game is the model's: a farkle loses the turn's points and, as a seat's third in a row,
// costs the penalty (the chain then starts again); the first seat to bank at or past the goal
// gives the other seat one last turn; the higher total wins and seat 0 wins a tie. Totals are
// multiples of `WinTable::step`; a total below `WinRules::floor` counts as the floor (a bound
// of the table: lowering it from -1000 to -2500 leaves the first seat's chance at goal 10,000,
// 0.537178, the same to nine decimals).
//
// Everything is computed from the rule values passed in; nothing process-wide is read, so
// tables may be built and read on any thread. A table is immutable once built.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/ScoringRules.h"

// What a two-seat game is played under, as far as the chance to win goes.
struct WinRules {
    ScoringRules scoring;
    int goal = 10000;   // "Play To"
    int minBank = 0;    // the least turn score that may be banked (at least 1 point)
    int penalty = 500;  // lost on the third farkle in a row; 0 for none
    int floor = -1000;  // the lowest total the table tells apart

    bool operator==(const WinRules& o) const;
    bool operator!=(const WinRules& o) const { return !(*this == o); }
    bool operator<(const WinRules& o) const;
};

// A two-seat position at the start of a turn, seen from the seat to play. When `other` is at or
// past the goal the seat to play is on its last turn.
struct WinPosition {
    int seat = 0;          // the seat to play: 0 (wins a tie) or 1
    int own = 0;           // its total
    int other = 0;         // the other seat's total
    int ownFarkles = 0;    // farkles in a row just before this turn, 0 to 2
    int otherFarkles = 0;  // the other seat's, 0 to 2
};

// One way to set aside scoring dice from a roll, and the chance to win after it.
struct WinOption {
    std::vector<int> hold;  // faces, ascending
    int points = 0;         // of the dice set aside
    int diceToRoll = 0;     // dice to roll on with: those left, or six after hot dice
    bool mayBank = false;   // the turn total after it may be banked
    double bank = 0;        // chance to win when banking (when mayBank)
    double roll = 0;        // chance to win when rolling on

    // Banking is the better (or an equal) choice.
    bool banks() const { return mayBank && bank >= roll; }
    double chance() const { return banks() ? bank : roll; }
    // The faces set aside, "1 1 5".
    std::string holdText() const;
    // "Set aside 1 and roll 5 dice: 61% to win", "Set aside 5 5 5 and bank: 97% to win";
    // `lead` replaces "Set aside ".
    std::string advice(const std::string& lead = "Set aside ") const;
};

// A chance as the player reads it: "61%", "<1%" and ">99%" at the ends.
std::string percentText(double chance);

class WinTable;

// One turn of a position, solved: the chance to win from every turn total and dice left.
class WinTurn {
  public:
    // The turn total may be banked: at least max(minBank, 1).
    bool mayBank(int total) const;
    // Chance to win when banking `total` (when mayBank).
    double bankChance(int total) const;
    // Chance to win when rolling `dice` (1 to 6) at turn total `total` (the points secured).
    double rollChance(int total, int dice) const;
    // The better of banking (when allowed) and rolling.
    double chance(int total, int dice) const;
    // Every distinct way to set aside scoring dice from the rolled `faces` (1 to 6 dice) at turn
    // total `total` (the points secured before this roll): fewest dice first, then by faces.
    // Empty for a farkle.
    std::vector<WinOption> options(const std::vector<int>& faces, int total) const;
    // The option with the best chance (the first of equals), or null when there is none.
    static const WinOption* best(const std::vector<WinOption>& options);
    // The chance to win after a farkle now.
    double farkleChance() const { return farkle_; }
    // The turn totals (in steps from 0) the turn was solved over: from there on every position
    // banks. 0 on a last turn.
    int solvedTotals() const { return top_; }

  private:
    friend class WinTable;
    const WinTable* table_ = nullptr;
    WinPosition position_;
    bool lastTurn_ = false;
    int need_ = 0;              // last turn: the turn total that wins, in steps
    double farkle_ = 0;         // chance after a farkle
    int top_ = 0;               // from this turn total (in steps) on, every position banks
    std::vector<double> roll_;  // by step * 8 + dice, below top_
};

class WinTable {
  public:
    static constexpr int step = 50;
    static constexpr int kSeats = 2;

    // Whether a table can be built for these rules: goal 50 to 50,000 and floor -10,000 to 0,
    // the goal, floor and penalty multiples of `step` (with the penalty 0 to 10,000), the minimum
    // bank 0 to the goal, and scoring TurnSolver supports. Otherwise false with the reason.
    static bool supports(const WinRules& rules, std::string* why = nullptr);

    // After each sweep: its number (from 1) and the largest change of a chance in it.
    using Progress = std::function<void(int sweep, double change)>;
    // Value iteration until no chance moves by more than `tolerance` in a sweep (or
    // `maxSweeps`), on `threads` threads (at least 1); the table is the same bit for bit
    // whatever the count. A set `stop` ends the work early: null then. `rules` must be supported.
    static std::unique_ptr<WinTable> solve(const WinRules& rules, int threads,
                                           const Progress& progress = {},
                                           const std::atomic<bool>* stop = nullptr,
                                           double tolerance = 1e-12, int maxSweeps = 500);

    const WinRules& rules() const { return rules_; }
    int sweeps() const { return sweeps_; }
    double lastChange() const { return lastChange_; }
    // Turn-start positions held: 2 seats x totals x totals x 3 x 3 chains.
    size_t size() const { return values_.size(); }

    // The chance that the seat to play wins. Totals below the floor count as the floor; on a
    // last turn (`other` at or past the goal) it is the chance of reaching a winning total.
    double chance(const WinPosition& position) const;
    // The position's turn, solved (a few hundred microseconds).
    WinTurn turn(const WinPosition& position) const;

    // The stored form: a header naming the rules, the chances rounded to 16 bits, each coded
    // as its difference from a prediction by its neighbours, and a checksum over it all.
    std::string encode() const;
    // The table `bytes` hold, or null with the reason when they are damaged, not a table, or a
    // table of other rules than `rules`. A decoded table holds the stored (rounded) chances.
    static std::unique_ptr<WinTable> decode(const std::string& bytes, const WinRules& rules,
                                            std::string* why = nullptr);
    // encode / decode through a file; save writes a temporary beside `path` and renames it.
    bool save(const std::string& path, std::string* why = nullptr) const;
    static std::unique_ptr<WinTable> load(const std::string& path, const WinRules& rules,
                                          std::string* why = nullptr);
    // The table of `rules` kept in the directory `dir` (created when missing) under fileName:
    // read when the file there is sound and of these rules, else solved and stored there (a
    // damaged or foreign file is replaced, never trusted). `note`, when given, says which and
    // why. Null only when stopped.
    static std::unique_ptr<WinTable> cached(const std::string& dir, const WinRules& rules,
                                            int threads, const Progress& progress = {},
                                            const std::atomic<bool>* stop = nullptr,
                                            std::string* note = nullptr);
    // A file name for the table of these rules: "win-G-m-p-f-t-s-d.table".
    static std::string fileName(const WinRules& rules);

    // One Bellman step for every position from the chances held (for tests): what a sweep
    // would store.
    std::vector<double> backup() const;
    const std::vector<double>& values() const { return values_; }
    // Index of a turn-start position with totals in the table's range.
    size_t indexOf(int seat, int own, int other, int ownFarkles, int otherFarkles) const;

    struct Model;
    ~WinTable();

  private:
    friend class WinTurn;
    explicit WinTable(const WinRules& rules);

    WinRules rules_;
    std::shared_ptr<const Model> model_;
    std::vector<double> values_;
    int sweeps_ = 0;
    double lastChange_ = 0;
};
