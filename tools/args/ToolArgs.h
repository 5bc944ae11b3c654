#pragma once
// Pieces of command-line handling shared by the farkle-cli programs.

#include <string>
#include <vector>

// `message` with every control character shown as '?', so that an error quoting the user's
// words stays on one line.
std::string oneLine(std::string message);

// Removes every `flag` ("--verbose") from `words`; true when there was one.
bool takeFlag(std::vector<std::string>* words, const std::string& flag);

// Prints "PROGRAM: MESSAGE (try --help)" as one line on standard error and returns 2, the exit
// status of bad input.
int usageError(const char* program, const std::string& message);

// A reader of the output that goes away (`farkle-cli ... | head`) makes the writes fail
// (finishOutput reports it) instead of ending the program by SIGPIPE. Called first in main.
void ignoreBrokenPipes();

// Flushes standard output: when what was printed could not all be written (a full disk, a
// closed standard output) prints "PROGRAM: cannot write the output: REASON" on standard error
// and returns 1, never a silent success; otherwise returns `status`.
int finishOutput(const char* program, int status);

// Reads `text`, the value given to `option`, as a plain decimal (no white space, no plus sign)
// from `low` to `high`. False with a one-line `error` naming the option otherwise.
bool parseRangedNumber(const std::string& option, const std::string& text, long low, long high,
                       long* out, std::string* error);

// Reads the value of the option words[*i] (the word after it) as parseRangedNumber does and
// steps *i onto it. "missing value for OPTION" when the option is the last word or its value
// is empty.
bool takeRangedNumber(const std::vector<std::string>& words, size_t* i, long low, long high,
                      long* out, std::string* error);
