/*
 * Runs a bot tournament from its command-line words to the printed report. The parsed options
 * choose the path: help text, a sibling program for a table run, or games played in this process.
 * For the last, a win table is made ready if a seat needs one, the games are counted into a
 * TournamentStats, and its report goes to standard output. Progress and notes go to standard
 * error, so a piped report stays whole.
 */
#include "SimulateCommand.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ContentDir.h"
#include "ModelTournament.h"
#include "SimulateOptions.h"
#include "ToolArgs.h"
#include "TournamentStats.h"
#include "match/WinPlayer.h"

namespace {

const char kPrefix[] = "farkle-cli simulate";

std::string duration(double seconds) {
    // Rounded before the unit is chosen, so 59.6 prints as "1 min 00 s" and not "60 s". From an
    // hour on the seconds are dropped: 3725 prints as "1 h 02 min".
    const long s = long(seconds + 0.5);
    char text[32];
    if (s < 60)
        std::snprintf(text, sizeof text, "%ld s", s);
    else if (s < 3600)
        std::snprintf(text, sizeof text, "%ld min %02ld s", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%ld h %02ld min", s / 3600, s / 60 % 60);
    return text;
}

// One line on a terminal's standard error, rewritten in place; cleared once the run is over.
class ProgressLine {
  public:
    ProgressLine(long games) : games_(games), start_(std::chrono::steady_clock::now()) {}
    void show(long done) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // A rate of 0, as before the first game is done, would divide by zero in the estimate
        // below, so the time left then shows as "?".
        const double rate = seconds > 0 ? done / seconds : 0;
        std::string left = rate > 0 ? duration((games_ - done) / rate) : "?";
        std::fprintf(stderr, "\r%ld of %ld games, %.0f games/s, %s left\033[K", done, games_, rate,
                     left.c_str());
        std::fflush(stderr);
    }
    void clear() { std::fputs("\r\033[K", stderr); }

  private:
    long games_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

int simulateCommand(int argc, char** argv) {
    SimulateOptions o;
    std::string error;
    // Skips the program's name and the subcommand word, so argc must be at least 2.
    if (!parseSimulateOptions(std::vector<std::string>(argv + 2, argv + argc), &o, &error))
        return usageError(kPrefix, error);
    if (o.help) {
        std::fputs(kSimulateUsage, stdout);
        return finishOutput(kPrefix, 0);
    }
    // Decided only after parsing, so bad options are reported here before the other program
    // starts.
    if (o.table) return runSibling(argv, "farkle-simulate");

    // A seat that plays to win needs the table of the tournament's rules.
    std::unique_ptr<WinTable> table;
    if (o.anyPlaysToWin()) {
        const MatchRules rules = tournamentRules(o);
        const std::string data = gameDataDir();
        std::string note;
        const auto started = std::chrono::steady_clock::now();
        const bool terminal = isatty(STDERR_FILENO);
        table = WinTable::cached(
            data.empty() ? "" : data + "tables/",
            winRulesOf(rules, {o.threePairs, o.straight, o.doubling}),
            o.jobs > 0 ? o.jobs : int(std::thread::hardware_concurrency()),
            [&](int sweep, double change) {
                if (!terminal) return;
                std::fprintf(
                    stderr, "\rcomputing the chances: sweep %d, largest change %.1e, %.0f s\033[K",
                    sweep, change,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count());
            },
            nullptr, &note);
        if (terminal) std::fputs("\r\033[K", stderr);
        // The note is recognised by its wording: any other note is dropped, and a change to that
        // phrase where it is written would silence this message.
        if (note.find("not stored") != std::string::npos)
            std::fprintf(stderr, "%s: the table was %s\n", kPrefix, note.c_str());
    }
    // The clock counts whole seconds, so two runs started in the same second without a seed share
    // one. The report is handed the seed either way.
    const long seed = o.seedGiven ? o.seed : long(std::time(nullptr));
    TournamentStats stats(o.seats);
    // Started after the win table is ready, so computing it does not count as playing time.
    const auto start = std::chrono::steady_clock::now();
    if (isatty(STDERR_FILENO)) {
        ProgressLine line(o.games);
        // The table pointer is null when no seat plays to win; the unique_ptr above keeps
        // ownership for the whole run.
        runModelTournament(
            o, seed, &stats, [&](long done) { line.show(done); }, table.get());
        line.clear();
    } else {
        runModelTournament(o, seed, &stats, nullptr, table.get());
    }
    stats.setSeconds(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::fputs(stats.report(o.json, seed).c_str(), stdout);
    return finishOutput(kPrefix, 0);
}
