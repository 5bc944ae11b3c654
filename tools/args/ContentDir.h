#pragma once
// Where a program of the game finds itself and the game's content.

#include <string>
#include <vector>

// The directory of the running program, with a trailing '/'; "" when it cannot be read.
std::string programDir();

// The content directory beside the running program, with a trailing '/': <prefix>/share/farkle/
// for an installed program, <build>/assets/ for one in a build tree, whichever first holds a
// complete content tree. "" when neither does; `looked`, when given, receives both places.
std::string findContentDir(std::vector<std::string>* looked = nullptr);

// Runs the program `program` found in farkle-cli's own directory in place of this process, with
// the words after argv[1] (argv[1] becomes its path). Returns only on failure, with status 2
// and a line on standard error naming the missing or unrunnable program.
int runSibling(char** argv, const char* program);

// Where the game keeps its data, with a trailing '/': $FARKLE_HOME, else $XDG_DATA_HOME/farkle/
// (an absolute XDG_DATA_HOME), else $HOME/.local/share/farkle/; "" when none is known. The
// tables of chances to win are cached in its "tables/".
std::string gameDataDir();
