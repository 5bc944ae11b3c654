#pragma once
// The coach and the chances of a two-seat game played to win, from the two-seat table of
// chances (WinTables, the data folder's cache or a worker computing it). Until the table is
// ready nothing waits: the coach says so and the table falls back on what it shows otherwise.

#include <memory>
#include <string>
#include <vector>

#include "match/Match.h"
#include "match/WinPlayer.h"
#include "rules/WinSolver.h"

class WinCoach {
  public:
    // The coach's second line while the table is worked out.
    static constexpr const char* kPreparing = "Chances to win: being worked out";

    // For `match`'s rules under `scoring`; applies to two-seat games only.
    WinCoach(const Match& match, const ScoringRules& scoring);

    // Two seats and rules the table can hold.
    bool applies() const { return applies_; }
    // The table when ready (asking for it otherwise), or null.
    const WinTable* table();

    // The options of the current roll priced by the chance to win; false (and nothing) until
    // the table is ready.
    bool options(const Match& match, std::vector<WinOption>* options);
    // The lines of the panel: the best option and, when the player's held dice are one of the
    // options and not the best, theirs ("Your choice, ...").
    static void lines(const std::vector<WinOption>& options, const Match& match, std::string* best,
                      std::string* yours);
    // Winbot's move for the current roll (the table must be ready).
    Match::ComputerMove move(const Match& match) { return player_->move(match); }
    // Each seat's chance to win at the start of the current turn; false until ready.
    bool chances(const Match& match, std::vector<double>* chances);

  private:
    bool applies_ = false;
    WinRules rules_;
    std::shared_ptr<const WinTable> table_;
    std::unique_ptr<WinPlayer> player_;
};
