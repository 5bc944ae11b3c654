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

}  // namespace crashtest
