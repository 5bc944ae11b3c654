// app-bench: measures the game program from outside, as a process, against bare-window.
//
//   app-bench --farkle PATH --bare PATH --script GAME_SCRIPT [--runs N] [--rounds N]
//             [--idle-seconds S] [--only startup|memory|cpu|table|game|shot]
//
// Needs an X display (scripts/bench-app runs it under Xvfb). Four measurements:
// - start-up: process start (just before exec) to the first frame presented (the window and
//   bare-window alternately, at least 9 rounds, with the median of each pair's difference) and to
//   the first frame after which the menu takes touches, read from the GFX_TIMESTAMPS lines of the
//   host; in a window (real clock) and headless (stepped clock: the splash's 2.5 s of game time
//   pass as fast as the frames compute). Each run starts on a fresh data directory (a first start).
// - memory: peak resident set (the kernel's high-water mark) at the table after 20 rounds of
//   two computer seats: headless (the game script), and in a window played in real time by
//   synthetic clicks (XTest, loaded at run time), against bare-window showing the table's frame.
// - CPU: user + system time per second of the menu idling in a window, against bare-window
//   showing the menu's frame at the same rate, both running at once; the ratio of the two.
// - the table: the same ratio while the table waits for a human to roll (reached by synthetic
//   clicks), and the frames presented per second while something moves (the splash's slide,
//   the fade to the menu, the Roll button's shake and the dice's flight) beside the frames
//   bare-window presents per second in the same run.
// - a computer game: the same ratio while two computer seats play at the fast speed.
// - a headless `shot`: the CPU a scripted screenshot of the menu costs.
// Figures go to stdout, one line each.

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

double monotonic() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One child process with its stderr read line by line for "gfx-timestamp NAME SECONDS".
class Child {
  public:
    // With `countFrames` the child also reports every frame presented (presentedBetween).
    Child(const std::vector<std::string>& argv, const std::string& cwd, bool countFrames = false)
        : countFrames_(countFrames) {
        int fds[2];
        if (pipe(fds) != 0) return;
        startedAt_ = monotonic();
        pid_ = fork();
        if (pid_ == 0) {
            if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
            int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            setenv("GFX_TIMESTAMPS", countFrames_ ? "frames" : "1", 1);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            finish();
        }
        if (fd_ >= 0) close(fd_);
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    double startedAt() const { return startedAt_; }

    // Reads what the child writes for up to `seconds`; false once its stderr has closed.
    bool pump(double seconds) {
        if (fd_ < 0) return false;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, std::max(0, int(seconds * 1000))) <= 0) return true;
        char buffer[4096];
        ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
            close(fd_);
            fd_ = -1;
            return false;
        }
        pending_.append(buffer, size_t(n));
        size_t nl;
        while ((nl = pending_.find('\n')) != std::string::npos) {
            parse(pending_.substr(0, nl));
            pending_.erase(0, nl + 1);
        }
        return true;
    }
    void pumpFor(double seconds) {
        const double until = monotonic() + seconds;
        while (monotonic() < until && pump(until - monotonic())) {
        }
    }

    // Seconds from the start to the moment stamped, or -1.
    double since(const std::string& moment) const {
        auto it = stamps_.find(moment);
        return it == stamps_.end() ? -1 : it->second - startedAt_;
    }

    // Frames presented from `from` to `to` seconds after the start.
    int presentedBetween(double from, double to) const {
        int n = 0;
        for (double at : presents_)
            if (at - startedAt_ >= from && at - startedAt_ < to) ++n;
        return n;
    }

    // Waits for the end; the exit status (or 128 + signal).
    int finish() {
        while (pump(1.0)) {
        }
        int status = 0;
        if (wait4(pid_, &status, 0, &usage_) == pid_) reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // After finish(): the whole process's peak resident set and processor time.
    double peakMegabytes() const { return double(usage_.ru_maxrss) / 1024.0; }
    double cpuSeconds() const {
        return double(usage_.ru_utime.tv_sec) + double(usage_.ru_utime.tv_usec) * 1e-6 +
               double(usage_.ru_stime.tv_sec) + double(usage_.ru_stime.tv_usec) * 1e-6;
    }

  private:
    void parse(const std::string& line) {
        std::istringstream in(line);
        std::string tag, moment;
        double at;
        if (line.rfind("gfx-present ", 0) == 0) {
            presents_.push_back(std::atof(line.c_str() + 12));
            return;
        }
        if (in >> tag >> moment >> at && tag == "gfx-timestamp") stamps_[moment] = at;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    bool reaped_ = false;
    double startedAt_ = 0;
    std::string pending_;
    std::map<std::string, double> stamps_;
    std::vector<double> presents_;
    bool countFrames_ = false;
    rusage usage_{};
};

// User + system seconds the process has run, all threads (from /proc/PID/stat).
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t paren = all.rfind(')');
    if (paren == std::string::npos) return -1;
    std::istringstream rest(all.substr(paren + 2));
    std::vector<std::string> fields;
    std::string f;
    while (rest >> f) fields.push_back(f);
    if (fields.size() < 13) return -1;
    // fields[0] is the state (the stat file's field 3): utime and stime are fields 14 and 15.
    return double(std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str())) /
           double(sysconf(_SC_CLK_TCK));
}

// A "Vm...:" line of /proc/PID/status in megabytes, or -1.
double statusMegabytes(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    return -1;
}

// Clicks at design points of a 1024 x 600 window centred on the X screen (no window manager
// under Xvfb: the window sits where it asked to be). libX11 and libXtst are loaded at run time.
class Clicker {
  public:
    Clicker() {
        x11_ = dlopen("libX11.so.6", RTLD_NOW);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11_ || !xtst_) return;
        auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
        auto screen = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XDefaultScreen"));
        auto width = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XDisplayWidth"));
        auto height = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XDisplayHeight"));
        flush_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XFlush"));
        motion_ = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
            dlsym(xtst_, "XTestFakeMotionEvent"));
        button_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
            dlsym(xtst_, "XTestFakeButtonEvent"));
        key_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
            dlsym(xtst_, "XTestFakeKeyEvent"));
        keycode_ = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(
            dlsym(x11_, "XKeysymToKeycode"));
        if (!open || !screen || !width || !height || !flush_ || !motion_ || !button_ || !key_ ||
            !keycode_)
            return;
        display_ = open(nullptr);
        if (!display_) return;
        int s = screen(display_);
        left_ = (width(display_, s) - 1024) / 2;
        top_ = (height(display_, s) - 600) / 2;
    }
    bool ready() const { return display_ != nullptr; }

    void tap(float x, float y) {
        motion_(display_, -1, left_ + int(x), top_ + int(600 - y), 0);
        flush_(display_);
        usleep(50000);
        button_(display_, 1, 1, 0);
        flush_(display_);
        usleep(50000);
        button_(display_, 1, 0, 0);
        flush_(display_);
    }

    // Esc: the desktop driver's back key.
    void escape() {
        const unsigned long kEscapeKeysym = 0xff1b;
        unsigned code = keycode_(display_, kEscapeKeysym);
        key_(display_, code, 1, 0);
        flush_(display_);
        usleep(50000);
        key_(display_, code, 0, 0);
        flush_(display_);
    }

  private:
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    int (*flush_)(void*) = nullptr;
    int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
    int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
    int (*key_)(void*, unsigned, int, unsigned long) = nullptr;
    unsigned char (*keycode_)(void*, unsigned long) = nullptr;
    int left_ = 0, top_ = 0;
};

struct Options {
    std::string farkle, bare, script;
    int runs = 5;
    int rounds = 20;  // of the window's game
    double idleSeconds = 10;
};

std::string workDir;

std::string freshDir(const std::string& name) {
    static int serial = 0;
    std::string dir = workDir + "/" + name + "-" + std::to_string(++serial);
    mkdir(dir.c_str(), 0755);
    return dir;
}

struct Spread {
    double median, low, high;
};

Spread spread(std::vector<double> v) {
    if (v.empty()) return {-1, -1, -1};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

void printMs(const char* what, const std::vector<double>& seconds) {
    Spread s = spread(seconds);
    std::printf("%-44s median %7.1f ms  (min %7.1f, max %7.1f, %zu runs)\n", what, s.median * 1e3,
                s.low * 1e3, s.high * 1e3, seconds.size());
}

// The menu as the game draws it 3 s after the start, saved headless.
std::string menuFrame(const Options& o) {
    const std::string png = workDir + "/menu.png";
    if (access(png.c_str(), R_OK) != 0) {
        Child c({o.farkle, "--headless", "--data-dir", freshDir("menu"), "--frames", "180",
                 "--screenshot", png},
                "");
        c.finish();
    }
    return png;
}

void startUp(const Options& o) {
    std::vector<double> windowFirst, windowTouches, bareFirst, lateBy, headlessFirst,
        headlessTouches;
    // The window and the bare window alternate, so that the machine's moods weigh on both.
    for (int i = 0; i < std::max(9, o.runs); ++i) {
        {
            // 3.5 s of frames at 60 per second: past the splash and its fade.
            Child c({o.farkle, "--data-dir", freshDir("start"), "--frames", "210"}, "");
            c.finish();
            windowFirst.push_back(c.since("first-frame"));
            windowTouches.push_back(c.since("takes-touches"));
        }
        {
            Child c({o.bare, "--frame", menuFrame(o), "--frames", "30"}, "");
            c.finish();
            bareFirst.push_back(c.since("first-frame"));
        }
        lateBy.push_back(windowFirst.back() - bareFirst.back());
    }
    for (int i = 0; i < o.runs; ++i) {
        {
            Child c({o.farkle, "--headless", "--data-dir", freshDir("start"), "--frames", "0",
                     "--screenshot", workDir + "/first.png"},
                    "");
            c.finish();
            headlessFirst.push_back(c.since("first-frame"));
        }
        {
            Child c({o.farkle, "--headless", "--data-dir", freshDir("start"), "--frames", "180"},
                    "");
            c.finish();
            headlessTouches.push_back(c.since("takes-touches"));
        }
    }
    std::printf("== start-up (process start to ...)\n");
    printMs("window: first frame presented", windowFirst);
    printMs("bare-window: first frame presented", bareFirst);
    printMs("window after bare-window (each pair)", lateBy);
    printMs("window: menu takes touches", windowTouches);
    printMs("headless: first frame drawn", headlessFirst);
    printMs("headless (stepped clock): menu takes touches", headlessTouches);
}

// CPU of a headless `shot`: a script of shots of the menu a tenth of a second apart against
// the same script without them, per shot.
void shots(const Options& o) {
    constexpr int kShots = 20;
    std::vector<double> perShot;
    for (int i = 0; i < o.runs; ++i) {
        double cpu[2];
        for (int withShots = 0; withShots < 2; ++withShots) {
            const std::string dir = freshDir("shots");
            {
                std::ofstream s(dir + "/shots.script");
                s << "wait 3\n";
                for (int k = 0; k < kShots; ++k)
                    s << "wait 0.1\n" << (withShots ? "shot " + dir + "/shot.png\n" : "");
            }
            Child c({o.farkle, "--headless", "--data-dir", dir, "--script", dir + "/shots.script"},
                    "");
            c.finish();
            cpu[withShots] = c.cpuSeconds();
        }
        perShot.push_back((cpu[1] - cpu[0]) / kShots);
    }
    std::printf(
        "== a headless shot of the menu (CPU, the script's frames without shots taken off)\n");
    printMs("headless: CPU per shot", perShot);
}

int savedRound(const std::string& dataDir) {
    std::ifstream in(dataDir + "/game.txt");
    int round = -1;
    in >> round;
    return round;
}

void memory(const Options& o) {
    std::printf("== peak resident set at the table (headless: 20 rounds, window: %d)\n", o.rounds);
    const std::string headlessDir = freshDir("game-headless");
    double headless;
    {
        Child c({o.farkle, "--headless", "--seed", "3", "--data-dir", ".", "--script", o.script},
                headlessDir);
        int status = c.finish();
        headless = c.peakMegabytes();
        std::printf("%-44s %7.1f MB  (rounds played %d, status %d)\n", "headless: game", headless,
                    savedRound(headlessDir), status);
    }
    const std::string tableFrame = headlessDir + "/table.png";

    // The window plays the same game in real time: two computer seats, about 9 s a round.
    Clicker clicker;
    if (!clicker.ready()) {
        std::printf("window: no XTest on this display; skipped\n");
        return;
    }
    const std::string dir = freshDir("game-window");
    double window = -1, windowNow = -1;
    int rounds = -1;
    {
        // A first start on its own data: Play shows the rules, the back key closes them and
        // the new-game dialog follows.
        Child c({o.farkle, "--seed", "3", "--data-dir", dir}, "");
        c.pumpFor(3.5);
        clicker.tap(175, 75);
        c.pumpFor(1.5);
        clicker.escape();
        c.pumpFor(1.5);
        clicker.tap(723, 380);  // the first seat becomes a computer
        c.pumpFor(0.8);
        clicker.tap(635, 125);  // Start
        // The saved game's first number is the round about to start; it goes when the game
        // ends (a seat reached the goal first).
        const double deadline = monotonic() + 20.0 * o.rounds;
        bool begun = false;
        while (monotonic() < deadline) {
            int now = savedRound(dir);
            if (now < 0 && begun) break;
            begun = begun || now >= 0;
            rounds = std::max(rounds, now);
            if (rounds >= o.rounds) break;
            c.pumpFor(0.5);
        }
        c.pumpFor(1.0);
        window = statusMegabytes(c.pid(), "VmHWM:");
        windowNow = statusMegabytes(c.pid(), "VmRSS:");
        kill(c.pid(), SIGTERM);
        c.finish();
        window = std::max(window, c.peakMegabytes());
    }
    double bare;
    {
        Child c({o.bare, "--frame", tableFrame, "--frames", "300"}, "");
        c.finish();
        bare = c.peakMegabytes();
    }
    std::printf("%-44s %7.1f MB  (now %.1f MB, rounds played %d)\n", "window: game", window,
                windowNow, rounds);
    std::fflush(stdout);
    std::printf("%-44s %7.1f MB\n", "bare-window: the table's frame, 5 s", bare);
    std::printf("%-44s %+7.1f MB\n", "window above bare-window", window - bare);
    std::printf("%-44s %+7.1f MB\n", "headless above bare-window", headless - bare);
}

// CPU seconds per second of each process between `from` and `to` seconds after `a` started.
// Both run at once, so the load of the machine weighs on both alike.
void cpuRates(Child& a, Child& b, double from, double to, double* rateA, double* rateB) {
    auto pumpBoth = [&](double until) {
        while (monotonic() - a.startedAt() < until) {
            a.pump(0.05);
            b.pump(0.05);
        }
    };
    pumpBoth(from);
    double t0 = monotonic(), a0 = cpuSeconds(a.pid()), b0 = cpuSeconds(b.pid());
    pumpBoth(to);
    double t1 = monotonic(), a1 = cpuSeconds(a.pid()), b1 = cpuSeconds(b.pid());
    *rateA = (a1 - a0) / (t1 - t0);
    *rateB = (b1 - b0) / (t1 - t0);
}

void idleCpu(const Options& o) {
    std::printf("== CPU while the menu idles in a window (%.0f s after the splash, both at once)\n",
                o.idleSeconds);
    const std::string frame = menuFrame(o);
    const double from = 4.0, to = from + o.idleSeconds;
    const std::string frames = std::to_string(int((to + 1.0) * 60));
    std::vector<double> ratio;
    const std::string dir = freshDir("idle");
    for (int i = 0; i < std::max(1, o.runs / 2); ++i) {
        double g, b;
        Child game({o.farkle, "--data-dir", dir, "--frames", frames}, "");
        Child bare({o.bare, "--frame", frame, "--frames", frames}, "");
        cpuRates(game, bare, from, to, &g, &b);
        game.finish();
        bare.finish();
        ratio.push_back(g / b);
        std::printf("run %d: game %.3f CPU s/s, bare-window %.3f CPU s/s, ratio %.2f\n", i + 1, g,
                    b, g / b);
    }
    Spread r = spread(ratio);
    std::printf("%-44s %.2f  (min %.2f, max %.2f)\n", "ratio game / bare-window, median", r.median,
                r.low, r.high);
}

// Both children's output read for `seconds`.
void pumpBoth(Child& a, Child& b, double seconds) {
    const double until = monotonic() + seconds;
    while (monotonic() < until) {
        a.pump(0.02);
        b.pump(0.02);
    }
}

// The table waiting for the first seat (a human) to roll, 3 s after Start, saved headless.
std::string tableFrame(const Options& o) {
    const std::string png = workDir + "/table-waiting.png";
    const std::string script = workDir + "/table-waiting.script";
    {
        std::ofstream s(script);
        s << "wait 3\ntap 175 75\nwait 1\nkey back\nwait 1\ntap 635 125\nwait 3\nshot " << png
          << "\n";
    }
    Child c({o.farkle, "--headless", "--seed", "3", "--data-dir", freshDir("table-frame"),
             "--script", script},
            "");
    c.finish();
    return png;
}

// The computer's speed set to fast, as a player would: Settings, three Tabs to the speed
// row, Return. Done headless in `dataDir`, which the window then plays in.
void setFastSpeed(const Options& o, const std::string& dataDir) {
    std::ofstream(dataDir + "/speed.script")
        << "wait 3\ntap 512 75\nwait 1\nkey tab\nkey tab\nkey tab\nkey return\nwait 0.3\n"
           "expect Device Speed: Fast\n";
    Child c({o.farkle, "--headless", "--data-dir", dataDir, "--script", dataDir + "/speed.script"},
            "");
    if (c.finish() != 0) std::printf("(the speed could not be set to fast)\n");
}

void computerGame(const Options& o) {
    std::printf(
        "== CPU while two computer seats play at the fast speed in a window (%.0f s), "
        "beside bare-window, both at once\n",
        o.idleSeconds);
    Clicker clicker;
    if (!clicker.ready()) {
        std::printf("window: no XTest on this display; skipped\n");
        return;
    }
    const std::string frame = tableFrame(o);
    std::vector<double> ratio;
    for (int i = 0; i < std::max(1, o.runs / 2); ++i) {
        const std::string dir = freshDir("fast-game");
        setFastSpeed(o, dir);
        const double length = 3.5 + 1.5 + 1.5 + 0.8 + 2.0 + o.idleSeconds + 1.0;
        const std::string frames = std::to_string(int(length * 60));
        // The bare window first: without a window manager the window opened last is on top
        // and takes the clicks.
        Child bare({o.bare, "--frame", frame, "--frames", frames}, "", true);
        Child game({o.farkle, "--seed", "3", "--data-dir", dir, "--frames", frames}, "", true);
        pumpBoth(game, bare, 3.5);
        clicker.tap(175, 75);  // Play: the rules on a first start
        pumpBoth(game, bare, 1.5);
        clicker.escape();
        pumpBoth(game, bare, 1.5);
        clicker.tap(723, 380);  // the first seat becomes a computer
        pumpBoth(game, bare, 0.8);
        clicker.tap(635, 125);  // Start
        pumpBoth(game, bare, 2.0);
        // The saved game appears with the table; without it a click went astray (a loaded
        // machine slows the window down), and the run measures nothing of the game.
        for (int wait = 0; wait < 10 && savedRound(dir) < 0; ++wait) pumpBoth(game, bare, 0.3);
        if (savedRound(dir) < 0) {
            std::printf("run %d: the game did not reach the table; not counted\n", i + 1);
            kill(game.pid(), SIGTERM);
            kill(bare.pid(), SIGTERM);
            game.finish();
            bare.finish();
            continue;
        }
        const double t0 = monotonic(), g0 = cpuSeconds(game.pid()), b0 = cpuSeconds(bare.pid());
        pumpBoth(game, bare, o.idleSeconds);
        const double t1 = monotonic(), g1 = cpuSeconds(game.pid()), b1 = cpuSeconds(bare.pid());
        const double g = (g1 - g0) / (t1 - t0), b = (b1 - b0) / (t1 - t0);
        ratio.push_back(g / b);
        const int drawn = game.presentedBetween(t0 - game.startedAt(), t1 - game.startedAt());
        std::printf(
            "run %d: game %.3f CPU s/s (%.1f frames/s, round %d), bare-window %.3f CPU s/s, "
            "ratio %.3f\n",
            i + 1, g, drawn / (t1 - t0), savedRound(dir), b, g / b);
        kill(game.pid(), SIGTERM);
        kill(bare.pid(), SIGTERM);
        game.finish();
        bare.finish();
    }
    Spread r = spread(ratio);
    std::printf("%-44s %.3f  (min %.3f, max %.3f)\n", "ratio game / bare-window, median", r.median,
                r.low, r.high);
}

void printRate(const char* what, int frames, double seconds, int bareFrames) {
    std::printf("%-44s %5.1f frames/s  (bare-window %5.1f frames/s, same interval)\n", what,
                frames / seconds, bareFrames / seconds);
}

void tableCpu(const Options& o) {
    std::printf("== CPU while the table waits for a human (%.0f s), frames while things move\n",
                o.idleSeconds);
    Clicker clicker;
    if (!clicker.ready()) {
        std::printf("window: no XTest on this display; skipped\n");
        return;
    }
    const std::string frame = tableFrame(o);
    std::vector<double> ratio;
    for (int i = 0; i < std::max(1, o.runs / 2); ++i) {
        const double length = 3.5 + 1.5 + 1.5 + 3.0 + o.idleSeconds + 3.0;
        const std::string frames = std::to_string(int(length * 60));
        // A first start: Play shows the rules, the back key closes them, Start with the
        // default seats (a human first, a computer second).
        // The bare window first: the window opened last is on top and takes the clicks.
        Child bare({o.bare, "--frame", frame, "--frames", frames}, "", true);
        Child game({o.farkle, "--seed", "3", "--data-dir", freshDir("table"), "--frames", frames},
                   "", true);
        pumpBoth(game, bare, 3.5);
        clicker.tap(175, 75);
        pumpBoth(game, bare, 1.5);
        clicker.escape();
        pumpBoth(game, bare, 1.5);
        clicker.tap(635, 125);
        pumpBoth(game, bare, 3.0);
        const double t0 = monotonic(), g0 = cpuSeconds(game.pid()), b0 = cpuSeconds(bare.pid());
        pumpBoth(game, bare, o.idleSeconds);
        const double t1 = monotonic(), g1 = cpuSeconds(game.pid()), b1 = cpuSeconds(bare.pid());
        const double g = (g1 - g0) / (t1 - t0), b = (b1 - b0) / (t1 - t0);
        ratio.push_back(g / b);
        std::printf("run %d: game %.3f CPU s/s, bare-window %.3f CPU s/s, ratio %.3f\n", i + 1, g,
                    b, g / b);
        // Roll: the button shakes for 1 s, then the dice fly.
        const double rolledAt = monotonic() - game.startedAt();
        clicker.tap(925, 100);
        pumpBoth(game, bare, 2.5);
        kill(game.pid(), SIGTERM);
        kill(bare.pid(), SIGTERM);
        game.finish();
        bare.finish();
        const double first = game.since("first-frame");
        const double offset = bare.startedAt() - game.startedAt();
        auto bareBetween = [&](double from, double to) {
            return bare.presentedBetween(from - offset, to - offset);
        };
        printRate("  splash: the slide", game.presentedBetween(first + 0.55, first + 0.95), 0.4,
                  bareBetween(first + 0.55, first + 0.95));
        printRate("  splash: the fade to the menu",
                  game.presentedBetween(first + 2.05, first + 2.45), 0.4,
                  bareBetween(first + 2.05, first + 2.45));
        printRate("  table: Roll shaking, dice flying",
                  game.presentedBetween(rolledAt + 0.2, rolledAt + 1.6), 1.4,
                  bareBetween(rolledAt + 0.2, rolledAt + 1.6));
        printRate("  table: waiting for the human",
                  game.presentedBetween(t0 - game.startedAt(), t1 - game.startedAt()), t1 - t0,
                  bareBetween(t0 - game.startedAt(), t1 - game.startedAt()));
    }
    Spread r = spread(ratio);
    std::printf("%-44s %.3f  (min %.3f, max %.3f)\n", "ratio game / bare-window, median", r.median,
                r.low, r.high);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--farkle")
            o.farkle = v;
        else if (a == "--bare")
            o.bare = v;
        else if (a == "--script")
            o.script = v;
        else if (a == "--runs")
            o.runs = std::max(1, std::atoi(v.c_str()));
        else if (a == "--rounds")
            o.rounds = std::max(1, std::atoi(v.c_str()));
        else if (a == "--idle-seconds")
            o.idleSeconds = std::max(1.0, std::atof(v.c_str()));
        else if (a == "--only")
            only = v;
    }
    // Children may run in other directories.
    for (std::string* path : {&o.farkle, &o.bare, &o.script}) {
        char* full = path->empty() ? nullptr : realpath(path->c_str(), nullptr);
        *path = full ? full : "";
        std::free(full);
    }
    if (o.farkle.empty() || o.bare.empty() || o.script.empty() || !std::getenv("DISPLAY")) {
        std::fprintf(stderr,
                     "usage: app-bench --farkle PATH --bare PATH --script GAME_SCRIPT [--runs N] "
                     "[--rounds N] [--idle-seconds S] [--only startup|memory|cpu|table|game|shot]\n"
                     "(needs an X display)\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    char pattern[] = "/tmp/app-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 2;
    workDir = pattern;
    if (only.empty() || only == "startup") startUp(o);
    if (only.empty() || only == "cpu") idleCpu(o);
    if (only.empty() || only == "table") tableCpu(o);
    if (only.empty() || only == "game") computerGame(o);
    if (only.empty() || only == "shot") shots(o);
    if (only.empty() || only == "memory") memory(o);
    std::string cleanup = "rm -rf '" + workDir + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
