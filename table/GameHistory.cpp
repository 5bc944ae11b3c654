/*
 * Adds a finished game to the records file by reading the whole list, trimming it and writing it
 * anew.
 */
#include "table/GameHistory.h"

#include <vector>

#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/StorageHealth.h"

std::string getGameRecordsPath() {
    return gfx::Paths::writableDir() + "games.txt";
}

bool storeGameRecord(const GameRecord& record) {
    const std::string path = getGameRecordsPath();
    std::vector<GameRecord> games;
    std::string text, error;
    // When the file cannot be read, parsing is skipped and the list starts with the new record
    // alone.
    if (gfx::Paths::readFile(path, &text) && !parseGameRecords(text, &games, &error))
        gfx::warn("Game records %s: %s; the games before it are kept", path.c_str(), error.c_str());
    games.push_back(record);
    // With 100 games stored the new one makes 101, and the first is erased.
    if (int(games.size()) > kKeptGameRecords)
        games.erase(games.begin(), games.end() - kKeptGameRecords);
    const bool written = gfx::Paths::writeFileAtomically(path, formatGameRecords(games));
    gfx::StorageHealth::reportWrite(path, written);
    if (!written) gfx::warn("The finished game could not be recorded in %s", path.c_str());
    return written;
}
