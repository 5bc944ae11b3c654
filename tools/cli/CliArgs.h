#pragma once
// farkle-cli's command line, parsed without side effects: the fuzz target and the program share
// it. Every number is checked against its range; nothing saturates.

#include <string>
#include <vector>

#include "rules/IndexedValue.h"
#include "rules/WinSolver.h"

struct CliRequest {
    // "help", "score", "candidates", "decide", "strategy", "coach", "chances" or "solve"
    std::string command;
    bool json = false;
    bool csv = false;
    int threePairs = 0;
    int straight = 0;
    bool doubling = false;
    int base = 0;
    int prevFarkles = 0;
    int deficit = 0;
    int minBank = 0;                 // coach
    int penalty = 500;               // coach, chances: what a third farkle in a row costs
    int turn = -1;                   // coach: the turn's points before the roll (required)
    std::vector<int> faces;          // score, candidates, coach
    std::vector<IndexedValue> dice;  // decide
    // chances: the seats' totals at the start of the turn of `seat` (0-based; given 1-based)
    // in round `round` (1-based; 0 when not given), to `goal`; the rollouts and their seed.
    std::vector<int> scores;
    int seat = -1;
    int round = 0;
    int goal = 10000;
    int rollouts = 10000;
    long seed = 1;
    // The two-seat chance to win. coach --to-win: `scores`, `seat` (default seat 1) and each
    // seat's farkles in a row before (`farkles`, 0 to 2). chances: --exact asks for the table
    // (computed when missing), --rollouts for the estimate.
    bool toWin = false;
    std::vector<int> farkles;
    bool exact = false;
    bool rolloutsGiven = false;
    std::string table;  // coach, chances: --table FILE, a stored table (recomputed when unsound)
    std::string out;    // solve: --out FILE (required)
    int threads = 0;    // solve, coach, chances: threads for a table; 0 is one per core
};

// False with a one-line `error` (control characters shown as '?') for bad input.
bool parseCliArgs(const std::vector<std::string>& words, CliRequest* request, std::string* error);

// The two-seat rules of the request's goal, minimum bank, penalty and scoring options.
WinRules winRulesOf(const CliRequest& request);
