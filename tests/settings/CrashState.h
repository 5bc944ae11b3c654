#pragma once
// The states the crash writer goes through, one per step, known to the writer and the test.

#include <string>

#include "settings/SavedGameFormat.h"

namespace crashtest {

inline std::string textFor(long step) {
    return "value " + std::to_string(step) + std::string(static_cast<size_t>(step % 97), '.');
}

// A game whose first entry is the step, with a round count that varies.
inline SavedGameData gameFor(long step) {
    SavedGameData game;
    game.round = static_cast<int>(step % 40);
    game.currentPlayer = static_cast<int>(step % 3);
    game.playersCount = 3;
    for (int r = 0; r <= game.round; ++r)
        game.scores.push_back({r == 0 ? static_cast<int>(step) : 50 * r, -1, 0, 0});
    return game;
}

// Games for the end-of-game crash test: game g (from 1) plays turns 0 to kTurnsPerGame - 1,
// saving each; the first entry of its saved game is g and the round is the turn. When it ends,
// its statistics count one human seat with a total of g, so after games 1 to n the human total
// is n (n + 1) / 2 exactly when each was counted once.
const int kTurnsPerGame = 3;

inline SavedGameData turnOf(long game, int turn) {
    SavedGameData saved;
    saved.round = turn;
    saved.currentPlayer = 0;
    saved.playersCount = 1;
    for (int r = 0; r <= turn; ++r) saved.scores.push_back({r == 0 ? int(game) : 50, 0, 0, 0});
    return saved;
}

}  // namespace crashtest
