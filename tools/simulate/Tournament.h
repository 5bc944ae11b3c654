#pragma once
// A bot tournament through the real play table: K computer seats play N games one after the
// other on one table (each new game as "Replay" starts it), with the engine running without a
// display and the clock jumping from one timed step to the next.
//
// The table reads its rules and seats from the settings store, so the tournament gives the
// process a settings store of its own in a new temporary directory (removed at the end); the
// player's store is never opened. Spots and tilts come from lrand48 seeded once; the faces of
// game g from GameDice(seed, g), as on the game model, so both play the same games.

#include <string>
#include <vector>

#include "SimulateOptions.h"
#include "TournamentStats.h"

struct TournamentResult {
    // One line per problem: a game that stopped moving or ran too long (it is abandoned and
    // a fresh table takes over), engine objects left behind.
    std::vector<std::string> problems;
    long seed = 0;
};

// Stores the seats (all computers) and the rule options as the table reads them.
void storeTournamentRules(const SimulateOptions& options);

// Plays the tournament into `stats`. False with `error` when it cannot start (no content, no
// temporary directory); problems during play are listed in `result` and do not stop it.
bool runTournament(const SimulateOptions& options, TournamentStats* stats, TournamentResult* result,
                   std::string* error);
