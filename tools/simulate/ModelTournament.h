#pragma once
// Bot tournaments on the game model: no screen, no timers, no settings store and no saved
// game. Each worker thread plays whole games on a Match of its own and adds its figures up;
// the figures depend only on the options (seed included), never on the number of threads.

#include <functional>

#include "SimulateOptions.h"
#include "TournamentStats.h"
#include "match/Match.h"

class GameDice;
class WinTable;

// The rules of a tournament's games as the model takes them, scoring rules included.
MatchRules tournamentRules(const SimulateOptions& options);

// Plays one game of computer seats on `match` from its first turn to the winner, with faces
// from `dice` and the choices of `moves` (built under the match's scoring rules), the same
// turn flow as the play table's; reports every judged roll, entered turn and the game's end
// into `stats`.
void playComputerGame(Match& match, const ComputerMoves& moves, GameDice& dice,
                      TournamentStats* stats);

// Plays options.games games with options.jobs threads (0: one per core) into `stats`, with the
// dice of game g from GameDice(seed, g). `progress`, when given, is called on the calling
// thread a few times a second with the games finished so far, and once at the end.
// The seats that play to win (options.playsToWin) take their moves from `table`, which must
// then be of the tournament's rules.
void runModelTournament(const SimulateOptions& options, long seed, TournamentStats* stats,
                        const std::function<void(long done)>& progress = nullptr,
                        const WinTable* table = nullptr);
