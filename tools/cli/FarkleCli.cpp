// farkle-cli: scores dice, lists keep-sets, asks the computer player for its
// move and dumps the strategy tables. See usage() for the commands.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "ContentDir.h"
#include "ReplayCommand.h"
#include "SimulateCommand.h"
#include "ToolArgs.h"
#include "match/Chances.h"
#include "rules/ComputerMoves.h"
#include "rules/FarkleAI.h"
#include "rules/StrategyTables.h"
#include "rules/TurnSolver.h"
#include "rules/WinSolver.h"

namespace {

// The bracketed defaults repeat the initialisers of CliRequest (goal 10000, penalty 500, rollouts
// 10000, seed 1), so a change there has to be made here too. simulate and replay have help texts
// of their own.
const char* kUsage =
    "usage: farkle-cli COMMAND [OPTIONS] ARGS...\n"
    "\n"
    "commands:\n"
    "  score [RULES] [--json] FACE...        points of the dice set aside (0 to 6 faces, 1-6)\n"
    "  candidates [--json] FACE...           keep-sets the computer weighs, in its order\n"
    "  decide [--base N] [--prev-farkles N] [--deficit N] [RULES] [--json] INDEX:FACE...\n"
    "                                        the computer's move for the free dice (index 0-5)\n"
    "  strategy [--csv]                      the strategy tables (5922 entries)\n"
    "  solve [--goal G] [RULES] [--min-bank N] [--penalty N] [--threads N] --out FILE\n"
    "                                        the two-seat table of the chance to win when both\n"
    "                                        seats play to win (goal [10000]), with progress\n"
    "  coach --to-win --scores A,B [--seat K] [--farkles A,B] [--goal G] [--min-bank N]\n"
    "        [--penalty N] [RULES] [--table FILE] --turn T [--json] FACE...\n"
    "                                        the same options priced by the chance to win of\n"
    "                                        seat K [1] of two, with these totals and farkles in\n"
    "                                        a row; the table is read from FILE or the data\n"
    "                                        folder's cache, else computed and cached\n"
    "  coach [RULES] [--min-bank N] [--penalty N] [--prev-farkles N] --turn T [--json] FACE...\n"
    "                                        every way to set scoring dice aside from the roll\n"
    "                                        with T points so far in the turn (a multiple of 50):\n"
    "                                        its worth banked and rolled on, and the best, under\n"
    "                                        expected-points play (min bank [0]; a farkle costs\n"
    "                                        the penalty [500] after --prev-farkles 2)\n"
    "  chances --scores S1,S2[,S3,S4] --seat K [--round R] [--goal G] [--penalty N] [RULES]\n"
    "          [--rollouts N] [--seed S] [--exact] [--min-bank N] [--table FILE] [--json]\n"
    "                                        each seat's chance to win from the start of seat\n"
    "                                        K's turn (1-4) with these totals, from N games\n"
    "                                        [10000] played on by the computer's decisions for\n"
    "                                        every seat (goal [10000], penalty [500], seed [1];\n"
    "                                        a game still going after 500 rounds is won by the\n"
    "                                        leader then); with two seats the exact chance when\n"
    "                                        both play to win, from the table when one is\n"
    "                                        cached (--exact: computed when not, and a minimum\n"
    "                                        bank taken; --rollouts N: the estimate)\n"
    "  simulate --games N [OPTIONS]          bot tournaments on every core\n"
    "                                        (farkle-cli simulate --help lists its options)\n"
    "  replay FILE [--game N] [--json]       a recorded game turn by turn, checked by replaying\n"
    "                                        it (FILE: games.txt in the game's data folder)\n"
    "  dice-stats [--data-dir DIR] [--json]  farkle rate of the game's recorded rolls by dice\n"
    "                                        rolled, beside the chance for fair dice\n"
    "\n"
    "rule options (defaults: three pairs 750, straight 1500, adding):\n"
    "  --three-pairs N   points for three pairs\n"
    "  --straight N      points for a straight\n"
    "  --doubling        four to six of a kind double instead of adding\n"
    "\n"
    "  --help            this text\n"
    "Bad input prints one line on standard error and exits with status 2.\n";

// Bad input: one line on standard error, status 2.
int fail(const std::string& message) {
    return usageError("farkle-cli", message);
}

const char* boolText(bool b) {
    return b ? "true" : "false";
}

// The separator goes before each item but the first, so an empty list gives "" and the JSON
// callers print a valid []. decide() passes die indices through it as well as faces.
std::string joinFaces(const std::vector<int>& faces, const char* separator) {
    std::string out;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (i) out += separator;
        out += std::to_string(faces[i]);
    }
    return out;
}

int score(const CliRequest& o) {
    const std::vector<int>& faces = o.faces;
    int counts[7];
    bool straight = false, threePairs = false;
    int points = FarkleAI::getFarkleScore(counts, faces, straight, threePairs);
    if (o.json) {
        std::printf("{\"points\":%d,\"straight\":%s,\"threePairs\":%s,\"counts\":[", points,
                    boolText(straight), boolText(threePairs));
        for (int f = 0; f <= 6; ++f) std::printf("%s%d", f ? "," : "", counts[f]);
        std::printf("]}\n");
    } else {
        std::printf("%d points%s%s\n", points, straight ? " (straight)" : "",
                    threePairs ? " (three pairs)" : "");
    }
    return 0;
}

int candidates(const CliRequest& o) {
    // enumerateScoring takes its dice by non-const pointer and the request is const, hence the
    // copy.
    std::vector<int> faces = o.faces;
    std::vector<std::vector<int>> list;
    enumerateScoring(&faces, &list);
    if (o.json) {
        std::printf("{\"candidates\":[");
        for (size_t i = 0; i < list.size(); ++i)
            std::printf("%s[%s]", i ? "," : "", joinFaces(list[i], ",").c_str());
        std::printf("]}\n");
        return 0;
    }
    // A farkle is an answer and not an error: the status stays 0, and the JSON form has already
    // shown it as an empty list.
    if (list.empty()) std::printf("no scoring dice (farkle)\n");
    int counts[7];
    for (const std::vector<int>& c : list) {
        bool straight = false, threePairs = false;
        int points = FarkleAI::getFarkleScore(counts, c, straight, threePairs);
        std::printf("%-12s %5d points\n", joinFaces(c, " ").c_str(), points);
    }
    return 0;
}

int decide(const CliRequest& o) {
    const std::vector<IndexedValue>& dice = o.dice;
    std::vector<int> hold;
    FarkleAI ai;
    // hold receives the dice's indices, not their faces or their places in the list, so a reader
    // of the JSON has to match them against the INDEX part of the arguments.
    bool bank = ai.evaluateNextMove(dice, &hold, o.base, o.prevFarkles, o.deficit);
    if (o.json) {
        std::printf("{\"hold\":[%s],\"bank\":%s}\n", joinFaces(hold, ",").c_str(), boolText(bank));
        return 0;
    }
    if (hold.empty()) {
        std::printf("no scoring dice (farkle)\n");
        return 0;
    }
    std::string held;
    for (int index : hold) {
        for (const IndexedValue& d : dice)
            if (d.index == index)
                held += (held.empty() ? "" : ", ") + std::string("die ") + std::to_string(index) +
                        " (" + std::to_string(d.value) + ")";
    }
    // A bank flag with every given die held is worded as hot dice, since no die is left over.
    // Three dice given and three held reads "hot dice, roll six again"; two of the three held
    // reads "bank". The JSON above gives the flag as it came.
    const char* then =
        bank ? (hold.size() == dice.size() ? "hot dice, roll six again" : "bank") : "roll on";
    std::printf("hold %s; %s\n", held.c_str(), then);
    return 0;
}

// Walks the flat tables by farkle group, then band, then dice left. CSV gets one line per entry,
// text one line per band with its columns side by side, so the row label, the line break and the
// legend belong to the text form only.
int strategyDump(const CliRequest& o) {
    if (o.csv) std::printf("prevFarkles,total,diceLeft,value,bank\n");
    for (int pf = 0; pf < strategy::farkleGroups; ++pf) {
        for (int band = 0; band < strategy::bands; ++band) {
            int total = band * strategy::bandWidth;
            if (!o.csv) std::printf("prevFarkles %d  total %5d:", pf, total);
            for (int d = 1; d <= strategy::columns; ++d) {
                int i = strategy::flatIndex(pf, band, d);
                if (o.csv)
                    std::printf("%d,%d,%d,%d,%d\n", pf, total, d, strategy::valueTable[i],
                                strategy::decisionTable[i]);
                else
                    std::printf(" %4d%c", strategy::valueTable[i],
                                strategy::decisionTable[i] ? 'B' : 'r');
            }
            if (!o.csv) std::printf("\n");
        }
    }
    if (!o.csv) std::printf("(value per dice left 1 to 6; B bank, r roll on)\n");
    return 0;
}

// A number of expected points, to the hundredth.
std::string points(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

int coach(const CliRequest& o) {
    TurnRules rules;
    rules.scoring = {o.threePairs, o.straight, o.doubling};
    rules.minBank = o.minBank;
    // The penalty falls on a third farkle in a row, so it counts only with two already behind:
    // --prev-farkles 2 and a penalty of 500 give -500, while 0 or 1 before give 0. The option
    // states a cost and the solver takes points, hence the sign.
    rules.farklePoints = o.prevFarkles == 2 ? -o.penalty : 0;
    const TurnSolver& solver = TurnSolver::forRules(rules);
    const std::vector<CoachOption> options = solver.options(o.faces, o.turn);
    // Null when the roll has no scoring dice; both output forms test for that before they read the
    // option. Keep the options list alive and unchanged for as long as this pointer is used.
    const CoachOption* best = TurnSolver::best(options);
    if (o.json) {
        std::printf("{\"options\":[");
        for (size_t i = 0; i < options.size(); ++i) {
            const CoachOption& c = options[i];
            // An option that may not be banked prints null for its bank, so a reader can tell it
            // from one worth 0. The c_str() pointers belong to temporaries that last until this
            // printf ends, so they cannot be moved into variables of their own.
            std::printf("%s{\"hold\":[%s],\"points\":%d,\"bank\":%s,\"roll\":%s}", i ? "," : "",
                        joinFaces(c.hold, ",").c_str(), c.points,
                        c.mayBank ? std::to_string(c.bank).c_str() : "null",
                        points(c.roll).c_str());
        }
        std::printf("],\"best\":");
        if (best)
            std::printf("{\"hold\":[%s],\"then\":\"%s\",\"expected\":%s}",
                        joinFaces(best->hold, ",").c_str(), best->banks() ? "bank" : "roll",
                        points(best->expected()).c_str());
        else
            std::printf("null");
        std::printf("}\n");
        return 0;
    }
    if (!best) {
        std::printf("no scoring dice (farkle)\n");
        return 0;
    }
    std::printf("%-12s %6s %6s %9s %s\n", "set aside", "points", "bank", "roll on", "dice");
    for (const CoachOption& c : options)
        std::printf("%-12s %6d %6s %9s %d\n", c.holdText().c_str(), c.points,
                    c.mayBank ? std::to_string(c.bank).c_str() : "-", points(c.roll).c_str(),
                    c.diceToRoll);
    std::printf("best: %s\n", best->advice().c_str());
    return 0;
}

// A chance to win, to the millionth.
std::string probability(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The folder of the cached tables of chances, or "".
std::string tableCacheDir() {
    const std::string data = gameDataDir();
    // The folder name is joined without a slash, so gameDataDir() has to end with one. An empty
    // name is passed on as "", because "tables/" alone would mean a folder under the current
    // directory.
    return data.empty() ? "" : data + "tables/";
}

// One line on a terminal's standard error while a table is computed, cleared at the end.
class SolveProgress {
  public:
    // The terminal is tested once, so standard error sent to a file or pipe gets no control codes.
    // The clock starts here too, so construct this just before the work it reports on.
    SolveProgress() : shown_(isatty(STDERR_FILENO)), start_(std::chrono::steady_clock::now()) {}
    // Goes back to the first column and erases the line. solve() and the cached path of tableFor()
    // close this object's scope before they print, so that their text starts on an empty line.
    ~SolveProgress() {
        if (shown_) std::fputs("\r\033[K", stderr);
    }
    // The returned function keeps a pointer to this object, so the object must outlive every call
    // of it; the callers hold it in a local variable while the solver runs.
    WinTable::Progress callback() {
        return [this](int sweep, double change) {
            if (!shown_) return;
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
            // \r puts each report over the one before, and the trailing \033[K erases what a
            // longer earlier report left behind.
            std::fprintf(stderr,
                         "\rcomputing the chances: sweep %d, largest change %.1e, %.0f s\033[K",
                         sweep, change, seconds);
            std::fflush(stderr);
        };
    }

  private:
    bool shown_;
    std::chrono::steady_clock::time_point start_;
};

// sysconf gives -1 when it cannot tell the number of cores; one thread is used then, so the result
// is at least 1.
int threadsOf(const CliRequest& o) {
    if (o.threads > 0) return o.threads;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return cores > 0 ? static_cast<int>(cores) : 1;
}

// The table of the request's rules: from --table FILE when it is sound (else computed and
// written there), else the data folder's cache; with `compute` false null when not cached.
std::unique_ptr<WinTable> tableFor(const CliRequest& o, bool compute) {
    const WinRules rules = winRulesOf(o);
    std::string why;
    if (!o.table.empty()) {
        // A load that fails gives null and puts its reason in why, which is shown before the table
        // is computed. `compute` plays no part with --table: chances with a FILE that does not
        // load computes the table even without --exact.
        if (std::unique_ptr<WinTable> table = WinTable::load(o.table, rules, &why)) return table;
        std::fprintf(stderr, "farkle-cli: %s: %s; computing it again\n", o.table.c_str(),
                     why.c_str());
        SolveProgress line;
        std::unique_ptr<WinTable> table = WinTable::solve(rules, threadsOf(o), line.callback());
        // A failed write only warns, since the table in memory can still answer the command.
        if (!table->save(o.table, &why)) std::fprintf(stderr, "farkle-cli: %s\n", why.c_str());
        return table;
    }
    const std::string dir = tableCacheDir();
    // The cache is only read here, never filled, and null sends chances() on to its rollouts.
    // Having no data folder counts as not cached. No reason is asked of load, so a miss prints
    // nothing.
    if (!compute)
        return dir.empty() ? nullptr : WinTable::load(dir + WinTable::fileName(rules), rules);
    std::string note;
    std::unique_ptr<WinTable> table;
    {
        SolveProgress line;
        table = WinTable::cached(dir, rules, threadsOf(o), line.callback(), nullptr, &note);
    }
    // This searches the note from WinTable::cached for the words "not stored", so the two wordings
    // are tied: reword the note and this warning stops appearing. Notes without those words are
    // dropped.
    if (note.find("not stored") != std::string::npos)
        std::fprintf(stderr, "farkle-cli: the table was %s\n", note.c_str());
    return table;
}

// Computes the table without looking in the cache and writes it to --out. A failed write is an
// error here (status 1), because the file is what the command is for, while tableFor() only warns.
int solve(const CliRequest& o) {
    const WinRules rules = winRulesOf(o);
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<WinTable> table;
    {
        SolveProgress line;
        table = WinTable::solve(rules, threadsOf(o), line.callback());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string why;
    if (!table->save(o.out, &why)) {
        std::fprintf(stderr, "farkle-cli: %s\n", why.c_str());
        return 1;
    }
    const std::string bytes = table->encode();
    std::printf(
        "%zu positions, %d sweeps (largest change in the last %.1e), %.1f s on %d "
        "threads; seat 1's chance at the start %s; %zu bytes written to %s\n",
        table->size(), table->sweeps(), table->lastChange(), seconds, threadsOf(o),
        probability(table->chance({0, 0, 0, 0, 0})).c_str(), bytes.size(), o.out.c_str());
    return 0;
}

// The counterpart of coach() that ranks by the chance to win, read from a two-seat table. It
// indexes with the request directly, so it needs two scores, two farkle counts and a seat of 0 or
// 1.
int coachToWin(const CliRequest& o) {
    const std::unique_ptr<WinTable> table = tableFor(o, true);
    if (!table) return 1;
    WinPosition position;
    position.seat = o.seat;
    position.own = o.scores[o.seat];
    // 1 - seat is the opponent. With --scores 4000,6500 --seat 2 the seat is 1 here, so own is
    // 6500 and other is scores[0], 4000.
    position.other = o.scores[1 - o.seat];
    position.ownFarkles = o.farkles[o.seat];
    position.otherFarkles = o.farkles[1 - o.seat];
    const WinTurn turn = table->turn(position);
    // The position holds the totals from before this turn. The points gathered in the turn so far
    // go in separately here, so they must not be added to own as well.
    const std::vector<WinOption> options = turn.options(o.faces, o.turn);
    const WinOption* best = WinTurn::best(options);
    if (o.json) {
        std::printf("{\"options\":[");
        for (size_t i = 0; i < options.size(); ++i) {
            const WinOption& c = options[i];
            std::printf("%s{\"hold\":[%s],\"points\":%d,\"bank\":%s,\"roll\":%s}", i ? "," : "",
                        joinFaces(c.hold, ",").c_str(), c.points,
                        c.mayBank ? probability(c.bank).c_str() : "null",
                        probability(c.roll).c_str());
        }
        std::printf("],\"best\":");
        if (best)
            std::printf("{\"hold\":[%s],\"then\":\"%s\",\"chance\":%s}",
                        joinFaces(best->hold, ",").c_str(), best->banks() ? "bank" : "roll",
                        probability(best->chance()).c_str());
        else
            std::printf("null");
        std::printf("}\n");
        return 0;
    }
    if (!best) {
        std::printf("no scoring dice (farkle): %s to win after it\n",
                    percentText(turn.farkleChance()).c_str());
        return 0;
    }
    std::printf("%-12s %6s %8s %8s %s\n", "set aside", "points", "bank", "roll on", "dice");
    for (const WinOption& c : options)
        std::printf("%-12s %6d %7.2f%% %7.2f%% %d\n", c.holdText().c_str(), c.points,
                    c.mayBank ? 100 * c.bank : 0.0, 100 * c.roll, c.diceToRoll);
    std::printf("best: %s\n", best->advice().c_str());
    return 0;
}

// There are two ways to an answer. Two seats without --rollouts use a table: the one of --table, a
// cached one, or one computed because --exact asks for it. Other requests, and those that find no
// table, go on to rollouts. The same command can therefore answer either way depending on the
// cache; the JSON marks the table's answer with "exact":true and 0 rollouts.
int chances(const CliRequest& o) {
    if (o.scores.size() == 2 && !o.rolloutsGiven) {
        // Exact for two seats when a table is at hand (or asked for).
        if (std::unique_ptr<WinTable> table = tableFor(o, o.exact)) {
            WinPosition p;
            p.seat = o.seat;
            p.own = o.scores[o.seat];
            p.other = o.scores[1 - o.seat];
            const double mover = table->chance(p);
            // The table gives the chance of the seat to play, and the other seat has the rest. For
            // seat 1 (0-based) and a mover's chance of 0.6 this makes {0.4, 0.6}, which is seat
            // order.
            const double chances[2] = {o.seat == 0 ? mover : 1 - mover,
                                       o.seat == 0 ? 1 - mover : mover};
            if (o.json) {
                std::printf("{\"chances\":[%.4f,%.4f],\"rollouts\":0,\"exact\":true}\n", chances[0],
                            chances[1]);
                return 0;
            }
            for (int s = 0; s < 2; ++s)
                std::printf("seat %d  %6d  %5.1f%%%s\n", s + 1, o.scores[s], 100 * chances[s],
                            s == o.seat ? "  (to play)" : "");
            std::printf("exact, both seats playing to win\n");
            return 0;
        }
    }
    MatchRules rules;
    rules.scoring = {o.threePairs, o.straight, o.doubling};
    rules.goal = o.goal;
    rules.minBankScore = o.minBank;
    rules.threeFarklesPenalty = o.penalty;
    const Match position = positionFromTotals(rules, o.scores, o.seat, o.round);
    const ComputerMoves moves(rules.scoring);
    // Tested only at this point because the exact branch above accepts a minimum bank. A two-seat
    // request with --min-bank that found no table thus ends here with status 2, and further down
    // minBankScore is 0.
    if (o.minBank != 0) {
        // Every seat of a rollout plays by the computer's decisions, which bank without a
        // minimum: the option would change nothing.
        return fail(
            "--min-bank is not an option of chances from rollouts: every seat plays as the "
            "computer, which banks without a minimum (the exact two-seat chances, --exact, "
            "take it)");
    }
    // Many games take a while: a terminal sees how far they are.
    const bool showProgress = o.rollouts > kProgressStep && isatty(STDERR_FILENO);
    // Captures by reference, so it may be called only while this function runs. estimateChances
    // gets an empty function in its place when no progress is to be shown.
    const auto progress = [&](int played) {
        std::fprintf(stderr, "\rfarkle-cli chances: %d of %d games", played, o.rollouts);
    };
    const ChanceEstimate e =
        estimateChances(position, moves, o.rollouts, static_cast<uint64_t>(o.seed), nullptr,
                        showProgress ? std::function<void(int)>(progress) : nullptr);
    if (showProgress) std::fprintf(stderr, "\r\033[K");
    if (o.json) {
        std::printf("{\"chances\":[");
        for (size_t s = 0; s < e.chances.size(); ++s)
            std::printf("%s%.4f", s ? "," : "", e.chances[s]);
        std::printf("],\"rollouts\":%d,\"unfinished\":%d}\n", e.rollouts, e.unfinished);
        return 0;
    }
    for (size_t s = 0; s < e.chances.size(); ++s)
        std::printf("seat %zu  %6d  %5.1f%%%s\n", s + 1, o.scores[s], 100 * e.chances[s],
                    static_cast<int>(s) == o.seat ? "  (to play)" : "");
    std::printf("from %d games played to their end\n", e.rollouts);
    if (e.unfinished > 0)
        std::printf("%d of them still going after %d rounds: won by the leader then\n",
                    e.unfinished, kRolloutRounds);
    return 0;
}

// Everything printed must reach its reader: a full disk or a closed standard output is an
// error (status 1) with a message, never a silent success.
int finish(int status) {
    return finishOutput("farkle-cli", status);
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before any output, so that writing to a closed pipe fails with an error finish() can
    // report; by default SIGPIPE would end the program without a message.
    ignoreBrokenPipes();
    // simulate, replay and dice-stats take options of their own, so they branch off before
    // parseCliArgs sees the words. argc is tested first because argv[1] is null when no command is
    // given.
    if (argc > 1 && std::strcmp(argv[1], "simulate") == 0) return simulateCommand(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "replay") == 0) return replayCommand(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "dice-stats") == 0)
        return runSibling(argv, "farkle-dice-stats");
    CliRequest o;
    std::string error;
    if (!parseCliArgs(std::vector<std::string>(argv + 1, argv + argc), &o, &error))
        return fail(error);
    if (o.command == "help") {
        std::fputs(kUsage, stdout);
        return finish(0);
    }
    // Must run before score(), candidates() and decide(): they pass no scoring options to FarkleAI
    // and enumerateScoring, and rely on the ones set here.
    FarkleAI::setRules(o.threePairs, o.straight, o.doubling);
    if (o.command == "score") return finish(score(o));
    if (o.command == "candidates") return finish(candidates(o));
    if (o.command == "decide") return finish(decide(o));
    if (o.command == "coach") return finish(o.toWin ? coachToWin(o) : coach(o));
    if (o.command == "solve") return finish(solve(o));
    if (o.command == "chances") return finish(chances(o));
    // strategy is what remains once the commands above are ruled out. A new command needs its own
    // line before this one, or it would print the strategy tables.
    return finish(strategyDump(o));
}
