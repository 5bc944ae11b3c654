#pragma once
// The command line of `farkle-cli simulate` (the farkle-simulate program).

#include <string>
#include <vector>

struct SimulateOptions {
    long games = 0;  // required, at least 1
    int seats = 2;   // computer seats, 1 to 4
    // --players: each seat's player, "computer" (the game's computer player, whichever of its
    // names) or "winbot" (plays to win from the two-seat table); empty: every seat "computer".
    std::vector<std::string> players;
    // Rule values; each must be one of its scoring variation's options, since the table reads
    // the variations from the settings store. Defaults are the variations' defaults.
    int goal = 10000;
    int minBank = 0;
    int threePairs = 750;
    int straight = 1500;
    bool doubling = false;
    int penalty = 500;
    bool seedGiven = false;
    long seed = 0;
    // Worker threads on the game model; 0 is one per core.
    int jobs = 0;
    // Through the real play table (farkle-simulate) instead of the game model.
    bool table = false;
    bool json = false;
    // The log's information and debug lines too (only the table's path writes any).
    bool verbose = false;
    bool help = false;

    // Whether seat `seat` plays to win from the table.
    bool playsToWin(int seat) const;
    bool anyPlaysToWin() const;

    // The option index of each variation (0 goal ... 5 penalty), as the store keeps them.
    std::vector<int> variationIndexes() const;
};

extern const char* kSimulateUsage;

// Parses the words after "simulate". False with a one-line `error` on bad input; `help` set
// (and true) for --help.
bool parseSimulateOptions(const std::vector<std::string>& words, SimulateOptions* options,
                          std::string* error);
