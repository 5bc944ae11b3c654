/*
 * The outcome of a turn or a game is put into plain strings without access to the match: callers
 * pass in the names, totals and result. Where a shown and a said wording are both needed, one call
 * builds them from the same figures, so the two cannot disagree.
 */
#include "table/TableText.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "rules/WinSolver.h"

namespace {

constexpr int kFarkle = -1;  // the farkle marker among a turn's entries

std::string number(int n) {
    return std::to_string(n);
}

}  // namespace

ComputerTurnLines computerTurnLines(const std::string& name, int result, int rolls, int total) {
    const std::string totalSaid = ", total " + number(total);
    // The cases narrow downwards: 450 is banked, -1 is a plain farkle, and whatever is left, such
    // as -500, is a penalty whose sign is dropped in the said line.
    if (result >= 0)
        return {name + " banks " + number(result),
                name + " rolled " + (rolls == 1 ? "once" : number(rolls) + " times") +
                    " and banked " + number(result) + totalSaid};
    const std::string farkled = name + " farkled on roll " + number(rolls);
    if (result == kFarkle) return {name + " farkles", farkled + totalSaid};
    return {name + ": three farkles, " + number(result),
            farkled + ", a third farkle in a row: minus " + number(-result) + totalSaid};
}

std::string tieLine(int total) {
    return "A tie at " + number(total) + ": the tied player first in the turn order wins";
}

std::string farkleWarning(int penalty) {
    return "One more farkle costs " + number(penalty);
}

StandingsLines standingsLines(const std::vector<std::string>& names,
                              const std::vector<int>& totals) {
    StandingsLines lines;
    std::vector<size_t> order(totals.size());
    std::iota(order.begin(), order.end(), 0);
    // Seat indices are sorted, so names and totals stay in seat order for the said line. Stability
    // puts the lower seat first on a tie: totals 1000, 2000, 2000 give seats 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return totals[a] > totals[b]; });
    for (size_t place = 0; place < order.size(); ++place)
        lines.shown.push_back(number(int(place) + 1) + ". " + names[order[place]] + "  " +
                              number(totals[order[place]]));
    lines.said = "Final totals: ";
    for (size_t seat = 0; seat < totals.size(); ++seat)
        lines.said += (seat ? ", " : "") + names[seat] + " " + number(totals[seat]);
    return lines;
}

std::string chanceLabel(double chance) {
    return percentText(chance) + " to win";
}
