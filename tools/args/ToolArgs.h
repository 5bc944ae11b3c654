#pragma once
// Pieces of command-line handling shared by the farkle-cli programs.

#include <string>

// `message` with every control character shown as '?', so that an error quoting the user's
// words stays on one line.
std::string oneLine(std::string message);

// Reads `text`, the value given to `option`, as a plain decimal (no white space, no plus sign)
// from `low` to `high`. False with a one-line `error` naming the option otherwise.
bool parseRangedNumber(const std::string& option, const std::string& text, long low, long high,
                       long* out, std::string* error);
