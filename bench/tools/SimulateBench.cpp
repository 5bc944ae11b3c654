// Bot tournaments through the real play table: games per second of computer seats to the
// default goal of 10,000 under the default rules, on one core. The goal is 100 games per
// second of two seats in a release build.
#include <benchmark/benchmark.h>

#include <string>

#include "SimulateOptions.h"
#include "Tournament.h"
#include "TournamentStats.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"

namespace {

void BM_Tournament(benchmark::State& state) {
    gfx::Paths::clearAssetDirs();
    gfx::Paths::addAssetDir(std::string(FARKLE_ASSET_DIR) + "/");
    gfx::setLogQuiet(true);
    SimulateOptions options;
    options.games = 100;
    options.seats = int(state.range(0));
    options.seedGiven = true;
    long games = 0;
    for (auto _ : state) {
        TournamentStats stats(options.seats);
        TournamentResult result;
        std::string error;
        if (!runTournament(options, &stats, &result, &error) || !result.problems.empty()) {
            state.SkipWithError(error.empty() ? result.problems[0].c_str() : error.c_str());
            break;
        }
        games += stats.games();
        ++options.seed;
    }
    state.counters["games"] = benchmark::Counter(double(games), benchmark::Counter::kIsRate);
    gfx::setLogQuiet(false);
}

}  // namespace

BENCHMARK(BM_Tournament)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);
