#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The text of the saved game "game.txt": a line "round currentPlayer playersCount", then
// round + 1 lines of four turn results each. Whitespace of any kind separates the numbers;
// anything after the last round line is ignored.
struct SavedGameData {
    int round = 0;
    int currentPlayer = 0;
    int playersCount = 0;
    std::vector<std::vector<int>> scores;
};

// The format's limits are what a game can produce, and save() checks a game against them before
// it writes (no file the game writes is refused by it). A game of computers to the highest goal
// ends within a few hundred rounds; humans who never bank can go on, and are saved up to this
// many rounds.
const int maxSavedRounds = 100000;
// The largest three-farkles penalty a game offers: no entry is below minus it.
const int maxSavedPenalty = 1000;
// No entry, and no seat's total, is above this: fifty times the highest goal (a seat stops
// before the goal but for its last turn). Four totals add up far below the end of int.
const int maxSavedTotal = 1000000;
// The first line and maxSavedRounds lines of four of the longest entries; a larger file is
// refused unread.
const size_t maxSavedGameBytes = 64 + size_t(maxSavedRounds) * 4 * 9;

// False (and `out` untouched) when the text breaks the format's limits: round 0 to
// maxSavedRounds - 1, 1 to 4 seats, the current seat among them, round + 1 lines of four
// integers from -maxSavedPenalty to maxSavedTotal, totals at most maxSavedTotal.
bool parseSavedGame(const std::string& text, SavedGameData* out);

// The file's text as save() writes it.
std::string formatSavedGame(const SavedGameData& game);
