#pragma once
// Lines the table writes about what happened, apart from the screen so that they read the same
// wherever they are shown. Where a listener needs more than a reader, one function gives both
// lines from the same facts: the shown line for the table, the said line for speech
// (gfx/Speech.h), which cannot lean on the picture.

#include <string>
#include <vector>

// What a computer's turn came to. `result` is the turn's entry: points banked, -1 a farkle, any
// other negative value minus the penalty it cost; `rolls` the rolls it made; `total` the seat's
// total with the entry counted.
struct ComputerTurnLines {
    // "Superbot banks 1050", "Superbot farkles", "Superbot: three farkles, -500": from the name
    // and the result alone, shown as the turn ends.
    std::string shown;
    // "Superbot rolled 3 times and banked 450, total 2450", "Superbot farkled on roll 2, total
    // 2000", "Superbot farkled on roll 2, a third farkle in a row: minus 500, total 1500".
    std::string said;
};
ComputerTurnLines computerTurnLines(const std::string& name, int result, int rolls, int total);

// Warns a seat whose next farkle costs `penalty` (its third in a row): shown and said alike,
// "One more farkle costs 500".
std::string farkleWarning(int penalty);

// Under the winner's line when totals tie: "A tie at 1000: the tied player first in the turn
// order wins". Shown and said alike.
std::string tieLine(int total);

// The final standings. `names` and `totals` per seat.
struct StandingsLines {
    // One line per seat: "1. Superbot  10250", highest total first and the lower seat first
    // among equals (the winner heads them).
    std::vector<std::string> shown;
    // After the winner's dialog has said who won, the seats in their order: "Final totals: Ann
    // 10250, Megabot 9800".
    std::string said;
};
StandingsLines standingsLines(const std::vector<std::string>& names,
                              const std::vector<int>& totals);

// A seat's chance to win (0 to 1) as its tab shows it: "37% to win", with "<1% to win" for a
// chance above 0 that would round to 0% and ">99% to win" for one below 1 that would round to
// 100%, so that only a chance of exactly 0 or 1 (every game played lost, or won) shows "0%" or
// "100%".
std::string chanceLabel(double chance);
