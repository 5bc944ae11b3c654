#pragma once
// Lines the table writes about what happened, apart from the screen so that they read the same
// wherever they are shown.

#include <string>
#include <vector>

// What a turn came to, as the table shows it after a computer's turn: "Superbot banks 1050",
// "Superbot farkles", "Superbot: three farkles, -500". `result` is the turn's entry: points
// banked, -1 a farkle, any other negative value minus the penalty it cost.
std::string turnSummary(const std::string& name, int result);

// The final standings, one line per seat: "1. Superbot  10250", highest total first and the
// lower seat first among equals (the winner heads them). `names` and `totals` per seat.
std::vector<std::string> standings(const std::vector<std::string>& names,
                                   const std::vector<int>& totals);
