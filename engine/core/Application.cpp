#include "gfx/Application.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "platform/Platform.h"

namespace gfx {

namespace {
bool haveSeed = false;
long seedValue = 0;

void usage(FILE* out, const std::string& program) {
    std::fprintf(out,
                 "usage: %s [options]\n"
                 "  --headless             run without a window: offscreen %dx%d frames, a clock\n"
                 "                         stepped by the script\n"
                 "  --script FILE          (headless) run the automation script FILE\n"
                 "  --frames N             run N frames (headless: of 1/60 s), then quit\n"
                 "  --screenshot FILE      (headless) save the last frame as PNG\n"
                 "  --seed N               seed the random source with N instead of the time\n"
                 "  --data-dir DIR         keep settings and saved games in DIR\n"
                 "  --help                 show this help\n"
                 "Without --headless a window is opened; that needs a display.\n",
                 program.c_str(), 1024, 600);
}

// A decimal integer as written, without blanks or a sign other than '-'; false for a value
// past the range of long instead of saturating.
bool parseLong(const char* s, long* out) {
    if (!s || !*s || !(*s == '-' || (*s >= '0' && *s <= '9'))) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (*end || errno == ERANGE) return false;
    *out = v;
    return true;
}
}  // namespace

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
    PlatformOptions opt;
    std::string program = app.programName();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An empty value ("--script ''") is as missing as none.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc || !*argv[i + 1]) {
                std::fprintf(stderr, "%s: %s needs %s\n", program.c_str(), a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            usage(stdout, program);
            return 0;
        } else if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--script") {
            const char* v = value("a file");
            if (!v) return 2;
            opt.script = v;
        } else if (a == "--screenshot") {
            const char* v = value("a file");
            if (!v) return 2;
            opt.screenshot = v;
        } else if (a == "--frames") {
            const char* v = value("a number");
            long n;
            if (!v || !parseLong(v, &n) || n < 0) {
                std::fprintf(stderr, "%s: --frames needs a number of frames\n", program.c_str());
                return 2;
            }
            opt.frames = n;
        } else if (a == "--seed") {
            const char* v = value("a number");
            long n;
            if (!v || !parseLong(v, &n)) {
                std::fprintf(stderr, "%s: --seed needs an integer\n", program.c_str());
                return 2;
            }
            setRandomSeedOverride(n);
        } else if (a == "--data-dir") {
            const char* v = value("a directory");
            if (!v) return 2;
            opt.dataDir = v;
        } else {
            std::fprintf(stderr, "%s: unknown option %s\n", program.c_str(), a.c_str());
            usage(stderr, program);
            return 2;
        }
    }
    if (!opt.headless && (!opt.script.empty() || !opt.screenshot.empty())) {
        std::fprintf(stderr, "%s: --script and --screenshot need --headless\n", program.c_str());
        return 2;
    }
    if (!opt.dataDir.empty()) Paths::setWritableDir(opt.dataDir);
    return opt.headless ? runHeadless(app, opt) : runDesktop(app, opt);
}

}  // namespace gfx
