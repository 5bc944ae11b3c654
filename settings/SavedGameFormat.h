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
// A turn of more rolls than this is not read (the game resumes at the turn's start).
const int maxSavedTurnRolls = 1000;
// The first line, maxSavedRounds lines of four of the longest entries and the longest turn (its
// line and maxSavedTurnRolls lines of seven numbers); a larger file is refused unread.
const size_t maxSavedGameBytes =
    64 + size_t(maxSavedRounds) * 4 * 9 + 32 + size_t(maxSavedTurnRolls) * 7 * 3;

// False (and `out` untouched) when the text breaks the format's limits: round 0 to
// maxSavedRounds - 1, 1 to 4 seats, the current seat among them, round + 1 lines of four
// integers from -maxSavedPenalty to maxSavedTotal, totals at most maxSavedTotal. Turn lines
// that do not read leave `turn` empty.
bool parseSavedGame(const std::string& text, SavedGameData* out);

// The file's text as save() writes it.
std::string formatSavedGame(const SavedGameData& game);
