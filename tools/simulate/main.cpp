// farkle-simulate: bot tournaments through the real play table, for `farkle-cli simulate
// --table`. Exit status: 0 all games played, 1 a game stuck or engine objects left behind
// (listed on standard error, the figures still printed) or output that could not be written,
// 2 bad options or no way to start.
#include <cstdio>
#include <string>
#include <vector>

#include "ContentDir.h"
#include "SimulateOptions.h"
#include "ToolArgs.h"
#include "Tournament.h"
#include "TournamentStats.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"

namespace {

const char kPrefix[] = "farkle-cli simulate";

int fail(const std::string& message) {
    return usageError(kPrefix, message);
}

}  // namespace

int main(int argc, char** argv) {
    ignoreBrokenPipes();
    SimulateOptions options;
    std::string error;
    if (!parseSimulateOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error))
        return fail(error);
    // The table's information lines ("SCORE ...") only when asked for.
    gfx::setLogLevel(options.verbose ? gfx::LogLevel::Debug : gfx::LogLevel::Warning);
    if (options.help) {
        std::fputs(kSimulateUsage, stdout);
        return finishOutput(kPrefix, 0);
    }
    const std::string assets = findContentDir();
    if (assets.empty()) return fail("the game's content is not beside this program");
    gfx::Paths::addAssetDir(assets);

    TournamentStats stats(options.seats);
    TournamentResult result;
    if (!runTournament(options, &stats, &result, &error)) return fail(error);
    for (const std::string& problem : result.problems)
        std::fprintf(stderr, "%s: %s\n", kPrefix, problem.c_str());
    std::fputs(stats.report(options.json, result.seed).c_str(), stdout);
    return finishOutput(kPrefix, result.problems.empty() ? 0 : 1);
}
