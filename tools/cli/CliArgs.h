#pragma once
// farkle-cli's command line, parsed without side effects: the fuzz target and the program share
// it. Every number is checked against its range; nothing saturates.

#include <string>
#include <vector>

#include "rules/IndexedValue.h"

struct CliRequest {
    std::string command;  // "help", "score", "candidates", "decide", "strategy" or "coach"
    bool json = false;
    bool csv = false;
    int threePairs = 0;
    int straight = 0;
    bool doubling = false;
    int base = 0;
    int prevFarkles = 0;
    int deficit = 0;
    int minBank = 0;                 // coach
    int penalty = 500;               // coach: what a third farkle in a row costs
    int turn = -1;                   // coach: the turn's points before the roll (required)
    std::vector<int> faces;          // score, candidates, coach
    std::vector<IndexedValue> dice;  // decide
};

// False with a one-line `error` (control characters shown as '?') for bad input.
bool parseCliArgs(const std::vector<std::string>& words, CliRequest* request, std::string* error);
