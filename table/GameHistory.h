#pragma once
// The records of the last finished games, kept in "games.txt" in the writable directory in the
// text of match/GameRecord.h, the oldest first.

#include <string>

#include "match/GameRecord.h"

// The games file's full path.
std::string getGameRecordsPath();

// The most games the file keeps: a new one beyond them pushes the oldest out.
constexpr int kKeptGameRecords = 100;

// Adds `record` after the games the file holds (those that read: a damaged end is dropped, and
// logged) and replaces the file atomically, as the saved game is: a crash leaves the old file
// or the new one. False, with a line logged and StorageHealth told, when it cannot be written.
bool storeGameRecord(const GameRecord& record);
