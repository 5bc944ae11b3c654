/*
 * Keeps raw sums and counts, and works out averages and rates only when asked. That is what lets
 * add() merge the parts of several threads exactly, which averages would not allow. The elapsed
 * time is not merged: it has to be set on the total with setSeconds before the speed is read.
 */
#include "TournamentStats.h"

#include <cassert>
#include <cstdio>

namespace {

// `fmt` must take exactly one double; output beyond 63 characters would be cut off.
std::string format(const char* fmt, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, value);
    return buffer;
}

// Gives 0 for an empty whole, so a report without games or rolls prints 0 and the JSON never holds
// a NaN.
double ratio(double part, double whole) {
    return whole > 0 ? part / whole : 0;
}

}  // namespace

TournamentStats::TournamentStats(int seats) : wins_(seats, 0) {}

void TournamentStats::rollJudged(int diceRolled, bool farkle) {
    assert(diceRolled >= 1 && diceRolled <= 6);
    // Index 0 is for one die, index 5 for six.
    ++rolls_[diceRolled - 1];
    if (farkle) ++farkles_[diceRolled - 1];
}

void TournamentStats::turnRecorded(int result) {
    ++turns_;
    // A plain farkle's -1 is a marker, not points. Turns of 300, -1 and -500 add up to -200 over 3
    // turns, or -66.667 per turn.
    if (result != -1) points_ += result;
}

void TournamentStats::gameOver(int winner, int rounds) {
    // Seats count from 0 here; only text() shows them from 1.
    assert(winner >= 0 && winner < int(wins_.size()));
    ++games_;
    ++wins_[winner];
    rounds_ += rounds;
}

void TournamentStats::add(const TournamentStats& other) {
    assert(other.wins_.size() == wins_.size());
    games_ += other.games_;
    for (size_t s = 0; s < wins_.size(); ++s) wins_[s] += other.wins_[s];
    rounds_ += other.rounds_;
    turns_ += other.turns_;
    points_ += other.points_;
    for (int d = 0; d < 6; ++d) {
        rolls_[d] += other.rolls_[d];
        farkles_[d] += other.farkles_[d];
    }
}

double TournamentStats::roundsPerGame() const {
    return ratio(double(rounds_), double(games_));
}

double TournamentStats::pointsPerTurn() const {
    return ratio(double(points_), double(turns_));
}

// `dice` must be 1 to 6; it is not checked here.
double TournamentStats::farkleRate(int dice) const {
    return ratio(double(farkles_[dice - 1]), double(rolls_[dice - 1]));
}

double TournamentStats::gamesPerSecond() const {
    return ratio(double(games_), seconds_);
}

std::string TournamentStats::json() const {
    std::string out = "{\"games\":" + std::to_string(games_) + ",\"wins\":[";
    for (size_t s = 0; s < wins_.size(); ++s) out += (s ? "," : "") + std::to_string(wins_[s]);
    out += "],\"rounds\":" + format("%.3f", roundsPerGame());
    out += ",\"pointsPerTurn\":" + format("%.3f", pointsPerTurn());
    out += ",\"farkleRate\":[";
    // Rates are fractions from 0 to 1 here, while text() prints them as percentages.
    for (int d = 1; d <= 6; ++d) out += (d > 1 ? "," : "") + format("%.6f", farkleRate(d));
    out += "],\"rolls\":[";
    for (int d = 1; d <= 6; ++d) out += (d > 1 ? "," : "") + std::to_string(rolls(d));
    out += "],\"gamesPerSecond\":" + format("%.1f", gamesPerSecond()) + "}";
    return out;
}

std::string TournamentStats::text() const {
    std::string out = "games            " + std::to_string(games_) + "\n";
    out += "wins            ";
    // One win in four games by the first seat reads " seat 1: 1 (25.0%)".
    for (size_t s = 0; s < wins_.size(); ++s)
        out += " seat " + std::to_string(s + 1) + ": " + std::to_string(wins_[s]) + " (" +
               format("%.1f%%)", 100 * ratio(double(wins_[s]), double(games_)));
    out += "\nrounds per game  " + format("%.2f", roundsPerGame()) + "\n";
    out += "points per turn  " + format("%.1f", pointsPerTurn()) + " (" + std::to_string(turns_) +
           " turns)\n";
    out += "farkle rate by dice rolled\n";
    for (int d = 1; d <= 6; ++d)
        out += "  " + std::to_string(d) + (d == 1 ? " die   " : " dice  ") +
               format("%5.1f%%", 100 * farkleRate(d)) + " of " + std::to_string(rolls(d)) +
               " rolls\n";
    out += "games per second " + format("%.1f", gamesPerSecond()) + "\n";
    return out;
}

// Only the text names the seed; the JSON object has no field for it.
std::string TournamentStats::report(bool asJson, long seed) const {
    if (asJson) return json() + "\n";
    return text() + "seed             " + std::to_string(seed) + "\n";
}
