#pragma once
// The exact value of one turn under expected-points play: for a turn with some points so far
// and some dice to roll, the expected points the turn ends with when every later choice (which
// dice to set aside, bank or roll on) maximises that expectation. Hot dice go on with six
// dice; a farkle ends the turn with `TurnRules::farklePoints`.
//
// Totals are turn points, multiples of TurnSolver::step (every keep-set scores a positive
// multiple of it under the rules `supports` accepts). A solver is immutable once built, so it
// may be read from any thread.

#include <string>
#include <vector>

#include "rules/ScoringRules.h"

// What one turn is played under, as far as its points go.
struct TurnRules {
    ScoringRules scoring;
    // The lowest total that may be banked; a bank always needs at least 1 point.
    int minBank = 0;
    // What a farkle in this turn leaves: 0, or minus the penalty when it would be the seat's
    // third farkle in a row.
    int farklePoints = 0;

    bool operator<(const TurnRules& o) const {
        if (!(scoring == o.scoring)) return scoring < o.scoring;
        if (minBank != o.minBank) return minBank < o.minBank;
        return farklePoints < o.farklePoints;
    }
};

// One way to set aside scoring dice from a roll (every die set aside scores), and its worth.
struct CoachOption {
    std::vector<int> hold;  // faces, ascending
    int points = 0;         // of the dice set aside
    int diceToRoll = 0;     // dice to roll on with: those left, or six after hot dice
    bool mayBank = false;   // the turn total after it may be banked
    int bank = 0;           // that turn total
    double roll = 0;        // expected points of the turn when rolling on after it

    // Banking is the better (or an equal) choice.
    bool banks() const { return mayBank && bank >= roll; }
    double expected() const { return banks() ? bank : roll; }
    // The faces set aside, "1 1 5".
    std::string holdText() const;
    // The option as advice: "Set aside 1 1 5 and roll 3 dice: about 412", or "Set aside 5 5 5
    // and bank 500" when banking is the better choice; `lead` replaces "Set aside ".
    std::string advice(const std::string& lead = "Set aside ") const;
};

class TurnSolver {
  public:
    static constexpr int step = 50;
    // The highest minimum bank a solver is built for: its size and the time to build it grow
    // with the minimum (a last-chance round far behind asks for millions), while a turn reaching
    // even this one is far rarer than one in a billion. A higher minimum is priced as this one.
    static constexpr int maxMinBank = 100000;

    // Whether the solver can price a game under these rules: three pairs and the straight
    // score positive multiples of `step` (every variation the game offers does).
    static bool supports(const ScoringRules& scoring);

    // Solves every position at once (a few milliseconds). `rules.scoring` must be supported and
    // `rules.minBank` at most maxMinBank.
    explicit TurnSolver(const TurnRules& rules);
    // The solver of these rules, built on first use and kept for the life of the process, with
    // the minimum bank at most maxMinBank (its rules() say which). Safe to call from any thread.
    static const TurnSolver& forRules(const TurnRules& rules);

    const TurnRules& rules() const { return rules_; }
    // The total may be banked: at least max(minBank, 1).
    bool mayBank(int total) const;
    // Expected points of the turn when `dice` (1 to 6) are rolled now at turn total `total`.
    double rollValue(int total, int dice) const;
    // The better of banking `total` (when allowed) and rolling `dice`.
    double value(int total, int dice) const;
    // The lowest total from which banking is worth at least rolling `dice`, at that total and
    // at every higher one.
    int bankThreshold(int dice) const;

    // Every distinct way to set aside scoring dice from the rolled `faces` (1 to 6 dice) at
    // turn total `total` (the points secured before this roll): fewest dice first, then by
    // faces. Empty for a farkle.
    std::vector<CoachOption> options(const std::vector<int>& faces, int total) const;
    // The option worth the most (the first of equals), or null when there is none.
    static const CoachOption* best(const std::vector<CoachOption>& options);

  private:
    struct Keep {
        int steps;  // points / step
        int used;   // dice set aside
    };
    struct Outcome {
        double probability;
        std::vector<Keep> keeps;  // the best keep for each number of dice used; none: farkle
    };

    double valueAt(int band, int dice) const;

    TurnRules rules_;
    std::vector<Outcome> outcomes_[7];  // by dice rolled
    double farkleChance_[7] = {};
    double meanBestPoints_[7] = {};  // over rolls that score, of the highest-scoring keep
    int topBand_ = 0;                // from here on every position banks
    std::vector<double> roll_;       // rollValue by band * 6 + dice - 1, below topBand_
};
