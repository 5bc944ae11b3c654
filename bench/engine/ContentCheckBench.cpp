// The start-up look at the game content (gfx::checkContent over the build's content tree, every
// file of its manifest): it runs before the first frame, so its cost is the program's. The
// files' first blocks are in the page cache after the first iteration, as they are on a start
// soon after an install or a previous run.
#include <benchmark/benchmark.h>

#include "gfx/ContentCheck.h"

namespace {

void BM_CheckContentOfTheBuildTree(benchmark::State& state) {
    for (auto _ : state) {
        std::string problem = gfx::checkContent(FARKLE_ASSET_DIR);
        if (!problem.empty()) state.SkipWithError(problem.c_str());
        benchmark::DoNotOptimize(problem);
    }
}
BENCHMARK(BM_CheckContentOfTheBuildTree)->Unit(benchmark::kMicrosecond);

}  // namespace
