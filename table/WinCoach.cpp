/*
 * The table of chances may not be ready, so options and chances go through table(), which asks
 * again on each call until it gets one and then keeps it. The WinPlayer is created at that same
 * moment, so move() needs table() to have returned non-null before. lines works on options already
 * priced.
 */
#include "table/WinCoach.h"

#include <algorithm>

#include "gfx/Paths.h"
#include "match/WinTables.h"

WinCoach::WinCoach(const Match& match, const ScoringRules& scoring)
    : rules_(winRulesOf(match.rules(), scoring)) {
    applies_ = match.playersCount() == 2 && WinTable::supports(rules_);
}

const WinTable* WinCoach::table() {
    if (!applies_) return nullptr;
    if (!table_) {
        table_ = WinTables::shared().table(rules_, gfx::Paths::writableDir() + "tables/");
        if (table_) player_ = std::make_unique<WinPlayer>(*table_);
    }
    return table_.get();
}

bool WinCoach::options(const Match& match, std::vector<WinOption>* options) {
    options->clear();
    if (!table()) return false;
    player_->bestOption(match, options);
    return true;
}

void WinCoach::lines(const std::vector<WinOption>& options, const Match& match, std::string* best,
                     std::string* yours) {
    best->clear();
    yours->clear();
    const WinOption* top = WinTurn::best(options);
    if (!top) return;
    *best = top->advice();
    const Match::Selection& selection = match.selection();
    if (selection.count == 0 || selection.wrongDice) return;
    std::vector<int> held;
    for (int k = 0; k < selection.count; ++k) held.push_back(match.face(selection.order[k]));
    // The faces are compared with an option's as whole vectors, so order matters: 5 and 1 set
    // aside must become 1, 5 to match that option.
    std::sort(held.begin(), held.end());
    for (const WinOption& option : options)
        if (option.hold == held && held != top->hold) *yours = option.advice("Your choice, ");
}

bool WinCoach::chances(const Match& match, std::vector<double>* chances) {
    if (!table() || match.currentPlayer() < 0) return false;
    // One seat's loss is the other's win: 0.62 for the mover leaves 0.38. The index 1 -
    // currentPlayer() relies on table() being null unless there are two seats.
    const double mover = table_->chance(winPositionOf(match));
    chances->assign(2, 0.0);
    (*chances)[static_cast<size_t>(match.currentPlayer())] = mover;
    (*chances)[static_cast<size_t>(1 - match.currentPlayer())] = 1 - mover;
    return true;
}
