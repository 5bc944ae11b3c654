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

// A game to the highest goal ends long before this many rounds; a file claiming more is
// damaged or hostile and is refused before any round is read.
const int maxSavedRounds = 10000;
// Far above what maxSavedRounds lines can take; a larger file is refused unread.
const size_t maxSavedGameBytes = 1 << 20;
// Each seat's total over the rounds stays within this, so the table's sums cannot overflow.
const long long maxSavedTotal = 1000000000;

// False (and `out` untouched) when the text breaks the format's limits: round 0 to
// maxSavedRounds - 1, 1 to 4 seats, the current seat among them, round + 1 lines of four
// integers, totals within maxSavedTotal.
bool parseSavedGame(const std::string& text, SavedGameData* out);

// The file's text as save() writes it.
std::string formatSavedGame(const SavedGameData& game);
