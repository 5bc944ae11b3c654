#pragma once
// A program run from the outside through the shell, as a player would run it: what it printed
// on each stream and how it ended.

#include <string>

namespace test {

struct ProgramRun {
    int status;  // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;  // empty when the streams were taken together
};

enum class Streams {
    Apart,     // standard error in `err`
    Together,  // standard error in `out`, interleaved as it was written
};

// Runs `command` with sh, capturing standard output and standard error.
ProgramRun runProgram(const std::string& command, Streams streams = Streams::Apart);

}  // namespace test
