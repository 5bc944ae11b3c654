// frontend-bench: the game as a process. Start-up to the first frame and to the menu taking
// touches, peak memory at the table after 20 rounds against a bare SDL window presenting the
// same frame, and CPU while the menu idles against a bare SDL loop at the same rate. Each
// figure comes from a fresh farkle-probe process; the window figures need a display:
//
//   xvfb-run -a -s '-screen 0 1280x800x24' build/release/bin/frontend-bench

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Figures = std::map<std::string, double>;

// Runs the probe with `args`, its start time in FARKLE_PROBE_T0; the "name=value" lines it
// prints. Empty when it failed.
Figures probe(const std::vector<std::string>& args) {
    std::vector<std::string> all = {FARKLE_PROBE};
    all.insert(all.end(), args.begin(), args.end());
    // execve-style argument lists hold plain pointers, so this one points into the strings of
    // `all`. Nothing may be added to or removed from `all` after this loop, and the closing
    // nullptr marks the end.
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child needs only the write end, now its standard output, so its copy of the read end is
    // closed.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    timespec t0;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    // The stamp is taken last before the spawn so that the child's times include process creation
    // and loading. Seconds and nanoseconds join into one count: 12 s and 5000000 ns give
    // 12005000000.
    std::string stamp = "FARKLE_PROBE_T0=" + std::to_string(t0.tv_sec * 1000000000LL + t0.tv_nsec);
    // The stamp goes ahead of the inherited variables, so a lookup that stops at the first match
    // finds this one.
    std::vector<char*> env = {stamp.data()};
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);
    pid_t pid;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end before reading. While it stays open, the read loop
    // would never see end of file and would hang after the child exits.
    close(out[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    close(out[0]);
    // A failed spawn is reported only here, once both pipe ends are closed. In that case the loop
    // above ended at once for want of a writer, and `pid` holds nothing to wait for.
    if (spawned != 0) return {};
    int status = 0;
    // Waiting comes after the output is drained; the other way round, a child blocked on a full
    // pipe would never exit.
    waitpid(pid, &status, 0);
    // Death by a signal counts as failure just like a nonzero exit code, and whatever was printed
    // before it is thrown away.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    Figures figures;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t eq = line.find('=');
        // For "cpu_seconds=0.250", `eq` is 11, the key is the first 11 characters and atof reads
        // from index 12, giving 0.25. Lines without '=' are skipped, and a repeated name keeps its
        // last value.
        if (eq != std::string::npos) figures[line.substr(0, eq)] = std::atof(line.c_str() + eq + 1);
    }
    return figures;
}

// SkipWithError only marks the run as failed, so a caller that gets false has to return by itself.
bool haveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display: run under xvfb-run");
    return false;
}

// The process id in the name keeps two benchmark runs at the same time from overwriting each
// other's picture.
std::string tempPng(const char* name) {
    return std::string("/tmp/frontend-bench-") + std::to_string(getpid()) + "-" + name + ".png";
}

void StartupToFirstFrameAndMenu(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    double first = 0, presented = 0, menu = 0;
    for (auto _ : state) {
        Figures f = probe({"startup"});
        if (f.empty()) {
            state.SkipWithError("the probe failed");
            return;
        }
        first += f["first_frame_begun_ms"];
        presented += f["first_frame_presented_by_ms"];
        menu += f["menu_takes_touches_ms"];
        // Manual time is given in seconds, so 2500 ms becomes 2.5. The reported time is thus the
        // probe's own figure, without its shutdown and the reading of its output.
        state.SetIterationTime(f["menu_takes_touches_ms"] / 1000);
    }
    // The sums become means over the runs; this is reached only when every probe returned figures.
    double n = double(state.iterations());
    state.counters["first_frame_begun_ms"] = first / n;
    state.counters["first_frame_presented_by_ms"] = presented / n;
    state.counters["menu_takes_touches_ms"] = menu / n;
}
BENCHMARK(StartupToFirstFrameAndMenu)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void PeakMemoryAtTheTableAfter20Rounds(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    std::string frame = tempPng("table");
    for (auto _ : state) {
        // The headless run has to come first: it writes the picture that the bare window loads
        // below.
        Figures headless = probe({"table", "headless", frame});
        Figures window = probe({"table", "window", frame});
        Figures bare = probe({"bare", "60", frame});
        if (headless.empty() || window.empty() || bare.empty()) {
            state.SkipWithError("a probe failed");
            // Leaving by break rather than return still reaches the removal of the picture.
            break;
        }
        state.counters["headless_mb"] = headless["peak_rss_mb"];
        state.counters["window_mb"] = window["peak_rss_mb"];
        state.counters["bare_window_mb"] = bare["peak_rss_mb"];
        state.counters["window_above_bare_mb"] = window["peak_rss_mb"] - bare["peak_rss_mb"];
    }
    std::remove(frame.c_str());
}
BENCHMARK(PeakMemoryAtTheTableAfter20Rounds)->Iterations(1)->Unit(benchmark::kMillisecond);

void MenuIdleCpuAgainstABareLoop(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    std::string frame = tempPng("menu");
    // The game itself renders the menu picture, so the bare loops present the same image as the
    // menu. The data directory carries the process id and is removed by the same name at the end.
    std::string shot = std::string("'") + FARKLE_PROGRAM +
                       "' --headless --frames 180 --data-dir /tmp/frontend-bench-data-" +
                       std::to_string(getpid()) + " --screenshot " + frame + " 2>/dev/null";
    if (std::system(shot.c_str()) != 0) {
        state.SkipWithError("no menu frame");
        return;
    }
    const char* seconds = "5";
    for (auto _ : state) {
        Figures game = probe({"menu-idle", seconds});
        Figures bare = probe({"bare-idle", seconds, frame});
        Figures copy = probe({"bare-idle-copy", seconds, frame});
        if (game.empty() || bare.empty() || copy.empty()) {
            state.SkipWithError("a probe failed");
            break;
        }
        state.counters["game_cpu_percent"] = 100 * game["cpu_seconds"] / game["wall_seconds"];
        state.counters["bare_cpu_percent"] = 100 * bare["cpu_seconds"] / bare["wall_seconds"];
        // CPU time is divided by each run's own wall time because a run stops at the first frame
        // past the requested seconds. With 0.6 s over 5 s against 0.4 s over 5 s, the ratio is
        // 0.12 / 0.08 = 1.5.
        state.counters["ratio"] = (game["cpu_seconds"] / game["wall_seconds"]) /
                                  (bare["cpu_seconds"] / bare["wall_seconds"]);
        // Against a loop that copies the frame without blending (the cheapest possible).
        state.counters["ratio_vs_copy"] = (game["cpu_seconds"] / game["wall_seconds"]) /
                                          (copy["cpu_seconds"] / copy["wall_seconds"]);
        state.counters["game_fps"] = game["frames"] / game["wall_seconds"];
    }
    std::remove(frame.c_str());
    std::string rm = "rm -rf /tmp/frontend-bench-data-" + std::to_string(getpid());
    (void)std::system(rm.c_str());
}
BENCHMARK(MenuIdleCpuAgainstABareLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
