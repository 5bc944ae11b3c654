#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The text of the saved game "game.txt": a line "round currentPlayer playersCount", then
// round + 1 lines of four turn results each. Whitespace of any kind separates the numbers.
//
// Then, optionally, the turn in progress of `currentPlayer`: a line "turn ROLLS POINTS" and
// ROLLS lines "F1 F2 F3 F4 F5 F6 HELD", one per roll of the turn in order: the six dice's
// faces (1 to 6) as they lie after the roll (a die set aside earlier keeps its face), and the
// dice set aside after it, bit i (0 to 5) for die i + 1. A roll after one that set the last
// free dice aside is the hot-dice continuation. POINTS are the turn's points after the last
// one. A file without these lines resumes at the turn's start; so does one whose turn lines
// do not read (the rest of the file still does). Anything after them is ignored.
struct SavedRoll {
    int faces[6] = {1, 1, 1, 1, 1, 1};
    int held = 0;  // bit i: die i set aside after this roll
};
struct SavedTurn {
    std::vector<SavedRoll> rolls;  // empty: at the turn's start
    int points = 0;
};
struct SavedGameData {
    int round = 0;
    int currentPlayer = 0;
    int playersCount = 0;
    std::vector<std::vector<int>> scores;
    SavedTurn turn;
};

// A turn of more rolls than this is not read (the game resumes at the turn's start).
const int maxSavedTurnRolls = 1000;

// A game to the highest goal ends long before this many rounds; a file claiming more is
// damaged or hostile and is refused before any round is read.
const int maxSavedRounds = 10000;
// Far above what maxSavedRounds lines can take; a larger file is refused unread.
const size_t maxSavedGameBytes = 1 << 20;
// Each seat's total over the rounds stays within this, so the table's sums cannot overflow.
const long long maxSavedTotal = 1000000000;

// False (and `out` untouched) when the text breaks the format's limits: round 0 to
// maxSavedRounds - 1, 1 to 4 seats, the current seat among them, round + 1 lines of four
// integers, totals within maxSavedTotal. Turn lines that do not read leave `turn` empty.
bool parseSavedGame(const std::string& text, SavedGameData* out);

// The file's text as save() writes it.
std::string formatSavedGame(const SavedGameData& game);
