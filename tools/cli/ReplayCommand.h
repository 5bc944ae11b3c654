#pragma once

// `farkle-cli replay FILE [--game N] [--json]`: prints game N (1 the oldest; the last by
// default) of a games file turn by turn, after replaying it through the game model and checking
// that it gives the recorded totals and winner. A file that does not read, or a game that does
// not replay as recorded, is an error on standard error with status 1; bad arguments, status 2.
int replayCommand(int argc, char** argv);
