/*
 * Turns the command line into platform options and hands the application to the headless, desktop
 * or web runner. Engine options and the application's own share one table, whose entries write
 * straight into local variables of the run. Paths are configured next, and then the application
 * can refuse to start; anything that stops the run before this point returns 2, and a request for
 * help returns 0. The seed override is process-wide and outlasts a run until it is cleared.
 */
#include "gfx/Application.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "platform/Platform.h"

namespace gfx {

namespace {
bool haveSeed = false;
long seedValue = 0;

// A decimal integer as written, without blanks or a sign other than '-'; false for a value
// past the range of long instead of saturating.
bool parseLong(const std::string& s, long* out) {
    // strtol would skip leading blanks and accept a '+', so the first character is checked here.
    if (s.empty() || !(s[0] == '-' || (s[0] >= '0' && s[0] <= '9'))) return false;
    char* end = nullptr;
    // strtol leaves errno alone on success, so an old ERANGE would otherwise reject a good number.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // Trailing text such as "12x" leaves end on the 'x'. A lone "-" converts nothing and leaves
    // end on the sign, so both are refused.
    if (*end || errno == ERANGE) return false;
    *out = v;
    return true;
}

// "WxH" with both at least 1.
bool parseSize(const std::string& s, int* w, int* h) {
    size_t x = s.find('x');
    long a, b;
    // The order matters: a and b are compared only once both have been parsed. "800x600x2" fails
    // because its second half is "600x2". The outputs stay untouched on failure.
    if (x == std::string::npos || !parseLong(s.substr(0, x), &a) ||
        !parseLong(s.substr(x + 1), &b) || a < 1 || b < 1 || a > 16384 || b > 16384)
        return false;
    *w = int(a);
    *h = int(b);
    return true;
}

// The returned entries keep references to the three arguments, which must outlive the table. An
// entry's apply returns an empty string on success and the message to print otherwise.
std::vector<ProgramOption> engineOptions(PlatformOptions& opt, std::string& dataDir, bool& sized) {
    auto text = [](std::string& into) {
        return [&into](const std::string& v) {
            into = v;
            return std::string();
        };
    };
    return {
        {"--headless", "", "run without a window: offscreen frames, a clock stepped by the script",
         [&opt](const std::string&) {
             opt.headless = true;
             return std::string();
         }},
        {"--size", "WxH", "(headless) the offscreen frame in pixels (default 1024x600)",
         [&opt, &sized](const std::string& v) {
             // Recorded separately because "--size 1024x600" leaves the same numbers as the
             // default, and the option still has to be refused without --headless.
             sized = true;
             return parseSize(v, &opt.width, &opt.height)
                        ? std::string()
                        : "--size needs a width and a height, like 1024x600";
         }},
        {"--script", "FILE", "(headless) run the automation script FILE", text(opt.script)},
        {"--frames", "N", "run for N frames of 1/60 s, then quit (a window draws only changes)",
         [&opt](const std::string& v) {
             return parseLong(v, &opt.frames) && opt.frames >= 0
                        ? std::string()
                        : "--frames needs a number of frames";
         }},
        {"--screenshot", "FILE", "(headless) save the last frame as PNG", text(opt.screenshot)},
        {"--seed", "N", "seed the random source with N instead of the time",
         [](const std::string& v) {
             // The seed of srand48, which keeps 32 bits of it: a larger value or a negative
             // one would play some other seed's game.
             long n;
             if (!parseLong(v, &n) || n < 0 || n > 2147483647)
                 return "--seed must be 0 to 2147483647: " + v;
             setRandomSeedOverride(n);
             return std::string();
         }},
        {"--data-dir", "DIR", "keep settings and saved games in DIR", text(dataDir)},
        {"--verbose", "", "log information and debug lines too, not only warnings and errors",
         [](const std::string&) {
             setLogLevel(LogLevel::Debug);
             return std::string();
         }},
    };
}

// A program's run logs warnings and errors only, unless --verbose says otherwise; the level
// before it comes back when it returns (tests run several in one process).
class RunLogLevel {
  public:
    RunLogLevel() : before_(logLevel()) { setLogLevel(LogLevel::Warning); }
    ~RunLogLevel() { setLogLevel(before_); }

  private:
    LogLevel before_;
};

void usage(FILE* out, const std::string& program, const std::vector<ProgramOption>& options,
           const std::string& notes = {}) {
    std::fprintf(out, "usage: %s [options]\n", program.c_str());
    for (const ProgramOption& o : options) {
        std::string left = o.name + (o.valueName.empty() ? "" : " " + o.valueName);
        // Pads the option to 22 columns; a longer one is printed in full and pushes its help text
        // to the right.
        std::fprintf(out, "  %-22s %s\n", left.c_str(), o.help.c_str());
    }
    std::fprintf(out, "  %-22s %s\n", "--help", "show this help");
    std::fprintf(out, "Without --headless a window is opened; that needs a display.\n");
    std::fprintf(out,
                 "\nA script (--script FILE) is one command a line, '#' starts a comment:\n"
                 "  wait S, tap X Y, drag X1 Y1 X2 Y2 S, key NAME, text STRING, shot FILE,\n"
                 "  dump FILE, expect TEXT (points in design units, origin lower left).\n"
                 "Each command is described in README.md, \"Scripts\".\n");
    if (!notes.empty()) std::fprintf(out, "\n%s", notes.c_str());
}
}  // namespace

// The override wins over the caller's time-based value. A flag marks it as set, since 0 is a valid
// seed.
long randomSeed(long timeBasedSeed) {
    return haveSeed ? seedValue : timeBasedSeed;
}

void setRandomSeedOverride(long seed) {
    haveSeed = true;
    seedValue = seed;
}

void clearRandomSeedOverride() {
    haveSeed = false;
}

int runApplication(Application& app, int argc, char** argv) {
    // A reader that goes away (of the standard output, a log, a service's socket) is a failed
    // write for the code that made it, never the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    // Constructed before the options are applied, so --verbose can still raise the level, and
    // destroyed on each return below.
    RunLogLevel logLevel;
    PlatformOptions opt;
    std::string dataDir;
    bool sized = false;
    const std::string program = app.programName();
    std::vector<ProgramOption> options = engineOptions(opt, dataDir, sized);
    // Appended after the engine's options, which gives the application precedence in the lookup
    // below.
    for (ProgramOption& own : app.programOptions()) options.push_back(std::move(own));

    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(stdout, program, options, app.helpNotes());
            return 0;
        }
        const ProgramOption* found = nullptr;
        // The search does not stop at the first match, so the last entry with a name is the one
        // used.
        for (const ProgramOption& o : options)
            if (o.name == a) found = &o;
        if (!found) {
            std::fprintf(stderr, "%s: unknown option %s\n", program.c_str(), a.c_str());
            usage(stderr, program, options);
            return 2;
        }
        std::string value;
        if (!found->valueName.empty()) {
            // An empty value ("--script ''") is as missing as none.
            if (i + 1 >= argc || !*argv[i + 1]) {
                std::fprintf(stderr, "%s: %s needs %s\n", program.c_str(), a.c_str(),
                             found->valueName.c_str());
                return 2;
            }
            // The next argument is taken as the value even if it begins with a dash; "--seed -1"
            // thus reaches the check of --seed and gets its message.
            value = argv[++i];
        }
        std::string problem = found->apply ? found->apply(value) : std::string();
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: %s\n", program.c_str(), problem.c_str());
            return 2;
        }
    }
    // Tested after the loop so that --headless may come anywhere on the command line.
    if (!opt.headless && (!opt.script.empty() || !opt.screenshot.empty() || sized)) {
        std::fprintf(stderr, "%s: --script, --screenshot and --size need --headless\n",
                     program.c_str());
        return 2;
    }
    Paths::configure(program, app.homeVariable());
    // Comes after configure() so that the directory given by the user has the last word, and
    // before startupProblem() so that the application's check already sees it.
    if (!dataDir.empty()) Paths::setWritableDir(dataDir);
    const std::string problem = app.startupProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), problem.c_str());
        // A windowed program may have been started without a terminal, so the message is shown in
        // a box as well.
        if (!opt.headless) showErrorBox(app.title(), problem);
        return 2;
    }
#ifdef __EMSCRIPTEN__
    return opt.headless ? runHeadless(app, opt) : runWeb(app, opt);
#else
    return opt.headless ? runHeadless(app, opt) : runDesktop(app, opt);
#endif
}

}  // namespace gfx
