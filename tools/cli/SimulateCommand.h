#pragma once
// `farkle-cli simulate`: bot tournaments on the game model, in this process; with --table
// through the real play table in farkle-simulate, run from this program's directory.

// argv[1] is "simulate". Returns the exit status: 0 played, 1 the output could not be written
// (or the table's run reported a problem), 2 bad options.
int simulateCommand(int argc, char** argv);
