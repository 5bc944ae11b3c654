/*
 * Each spoken line is assembled from a const Match, with no state kept between calls, so what is
 * said depends on the moment of the call: roll must see the turn's points before the farkle is
 * judged, hold the die already moved, bank the total before the turn is added and lastChanceBegins
 * the total after. Small helpers turn die numbers into faces, and hold and wrongDice both build on
 * notScoring.
 */
#include "table/TableSpeech.h"

#include <cctype>

#include "match/Match.h"
#include "table/TableText.h"

namespace tablespeech {

namespace {

std::string number(int n) {
    return std::to_string(n);
}

std::string nameOf(const Names& names, int seat) {
    // A seat without a name is counted from 1: seat 2 with two names becomes "Player 3".
    return seat >= 0 && seat < int(names.size()) ? names[seat] : "Player " + number(seat + 1);
}

// "1 3 3 5": faces separated by blanks.
std::string faces(const std::vector<int>& values) {
    std::string text;
    for (int face : values) text += (text.empty() ? "" : " ") + number(face);
    return text;
}

std::string points(int n) {
    return number(n) + (n == 1 || n == -1 ? " point" : " points");
}

// The free dice of `order` (die numbers), as faces, and which of them score among them.
struct FreeDice {
    std::vector<int> faces, scoring;
};

FreeDice freeDice(const Match& match, const std::vector<int>& order) {
    FreeDice free;
    const unsigned scoring = match.scoringFreeDice();
    for (int die : order) {
        if (match.isHeld(die)) continue;
        free.faces.push_back(match.face(die));
        // The mask has one bit per die number: 0b100001 marks dice 0 and 5. The shift binds
        // tighter than &, so this tests bit `die`.
        if (scoring >> die & 1) free.scoring.push_back(match.face(die));
    }
    return free;
}

std::vector<int> wrongFaces(const Match& match) {
    std::vector<int> wrong;
    const Match::Selection& s = match.selection();
    // `order` holds die numbers in its first `count` entries, while `wrong` is indexed by die
    // number, so k has to go through `order` for both lookups.
    for (int k = 0; k < s.count; ++k)
        if (s.wrong[s.order[k]]) wrong.push_back(match.face(s.order[k]));
    return wrong;
}

// What the farkle costs: the turn's points so far, and the penalty on the third in a row.
std::string farkleCost(int lost, int marker) {
    std::string cost = lost > 0 ? points(lost) + " lost" : "The turn ends";
    // A marker below kFarkle is itself minus the penalty: -500 with 350 points lost gives "350
    // points lost. Third farkle in a row: minus 500".
    if (marker < Match::kFarkle) cost += ". Third farkle in a row: minus " + number(-marker);
    return cost;
}

}  // namespace

std::string turnStart(const Match& match, const Names& names) {
    const int seat = match.currentPlayer();
    std::string line =
        "Round " + number(match.round() + 1) + ", " + nameOf(names, seat) + "'s turn";
    if (match.isLastChance())
        line += ", last chance, " + number(match.pointsToWin(seat)) + " points to win";
    // The first round tells a new player where to begin.
    if (match.round() == 0 && !match.isDeviceTurn()) line += ". Enter rolls";
    // The cost is negated for the warning, so -500 is said as 500; zero means there is nothing to
    // warn of.
    if (!match.isDeviceTurn() && match.farkleCost() != 0)
        line += ". " + farkleWarning(-match.farkleCost());
    return line;
}

std::string roll(const Match& match, const std::vector<int>& order, int farkleMarker) {
    const FreeDice free = freeDice(match, order);
    const std::string rolled = "Rolled " + faces(free.faces);
    // A roll is a farkle when none of the free dice scores; dice set aside earlier do not count.
    if (free.scoring.empty())
        return rolled + ", farkle! " + farkleCost(match.turnScore(), farkleMarker);
    return rolled + ", scoring " + faces(free.scoring);
}

std::string hold(const Match& match, int die) {
    std::string line = number(match.face(die)) +
                       (match.isHeld(die) ? " set aside, " : " put back, ") +
                       points(match.turnScore());
    if (match.selection().wrongDice) {
        std::string wrong = notScoring(match);
        // The shared line starts with a capital but continues a sentence here. It is never empty,
        // so index 0 exists, and the unsigned char cast keeps tolower defined for every char
        // value.
        wrong[0] = char(std::tolower(static_cast<unsigned char>(wrong[0])));
        line += ", " + wrong;
    }
    return line;
}

std::string notScoring(const Match& match) {
    return (match.wrongDiceMayStillScore() ? "Not scoring yet: " : "Not scoring: ") +
           faces(wrongFaces(match));
}

std::string wrongDice(const Match& match) {
    return notScoring(match) + (match.wrongDiceMayStillScore()
                                    ? "; set aside the dice that make them score, or put them back"
                                    : "; put them back to roll");
}

std::string selectDice() {
    return "Set aside a scoring die first: Left and Right pick one, Up sets it aside";
}

std::string hotDice(const Match& match) {
    return "Hot dice! " + points(match.turnScore()) + " so far; Enter rolls six fresh dice";
}

std::string bank(const Match& match) {
    const int seat = match.currentPlayer();
    // The turn's points are not in the total yet, so they are added here: 900 and a turn of 450
    // say 1350.
    return "Banked " + number(match.turnScore()) + ", total " +
           number(match.totalScore(seat) + match.turnScore());
}

std::string lastChanceBegins(const Match& match, const Names& names, int seat) {
    return nameOf(names, seat) + " reached " + number(match.totalScore(seat)) +
           ": last-chance round, every other player has one more turn";
}

std::string dice(const Match& match, const std::vector<int>& order) {
    if (match.line() < 0) return "No dice rolled yet this turn";
    std::vector<int> free, held;
    // The conditional yields the vector itself, not a copy, so push_back fills the real list; both
    // lists keep the order given.
    for (int die : order) (match.isHeld(die) ? held : free).push_back(match.face(die));
    std::string line = free.empty() ? "Nothing on the table" : "On the table: " + faces(free);
    if (!held.empty()) line += "; set aside: " + faces(held);
    return line;
}

std::string totals(const Match& match, const Names& names) {
    std::string line;
    for (int seat = 0; seat < match.playersCount(); ++seat)
        line += (seat ? ", " : "") + nameOf(names, seat) + " " + number(match.totalScore(seat));
    line += "; goal " + number(match.rules().goal);
    if (match.isLastChance()) line += ", last-chance round";
    return line;
}

std::string points(const Match& match) {
    // Zero and negative turn scores are both said as nothing set aside, so the int overload called
    // below gets a positive number.
    if (match.turnScore() <= 0) return "No points set aside yet this turn";
    return points(match.turnScore()) + " set aside this turn";
}

std::string highlightedDie(const Match& match, int die, int place, int count) {
    const std::string face =
        number(match.face(die)) + ", die " + number(place) + " of " + number(count);
    // A held die returns here, before the mask of scoring free dice is read.
    if (match.isHeld(die)) return face + ", set aside";
    const bool scores = match.scoringFreeDice() >> die & 1;
    return face + ", on the table" + (scores ? ", scores" : "");
}

}  // namespace tablespeech
