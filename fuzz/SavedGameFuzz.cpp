// The saved-game reader: any text is refused or read into a game within the format's limits,
// which then writes back to text that reads as the same game.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "settings/SavedGameFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SavedGameData game;
    if (!parseSavedGame(text, &game)) return 0;
    FUZZ_CHECK(game.round >= 0 && game.round < maxSavedRounds);
    FUZZ_CHECK(game.playersCount >= 1 && game.playersCount <= 4);
    FUZZ_CHECK(game.currentPlayer >= 0 && game.currentPlayer < game.playersCount);
    FUZZ_CHECK(game.scores.size() == static_cast<size_t>(game.round) + 1);
    SavedGameData again;
    FUZZ_CHECK(parseSavedGame(formatSavedGame(game), &again));
    FUZZ_CHECK(again.round == game.round && again.currentPlayer == game.currentPlayer &&
               again.playersCount == game.playersCount && again.scores == game.scores);
    FUZZ_CHECK(again.turn.rolls.size() == game.turn.rolls.size() &&
               again.turn.points == game.turn.points);
    return 0;
}
