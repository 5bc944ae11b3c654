#include "platform/headless/ScriptRunner.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/Strings.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "platform/headless/HeadlessHost.h"

namespace gfx {

namespace {

bool parseNumber(const std::string& s, float* out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    *out = float(v);
    return true;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    std::string t;
    while (in >> t) w.push_back(t);
    return w;
}

}  // namespace

int ScriptRunner::fail(int status, const std::string& name, int line, const std::string& what) {
    message_ = name + ":" + std::to_string(line) + ": " + what;
    log("script: %s", message_.c_str());
    return status;
}

int ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return fail(2, path, 0, "cannot read the script");
    return run(in, path);
}

int ScriptRunner::run(std::istream& in, const std::string& name) {
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        size_t sp = line.find_first_of(" \t");
        std::string cmd = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? std::string() : trim(line.substr(sp));
        std::vector<std::string> args = words(rest);
        auto numbers = [&](size_t count, float* out) {
            if (args.size() != count) return false;
            for (size_t i = 0; i < count; ++i)
                if (!parseNumber(args[i], &out[i])) return false;
            return true;
        };
        if (cmd == "wait") {
            float s;
            if (!numbers(1, &s) || s < 0) return fail(2, name, lineNo, "usage: wait SECONDS");
            host_.step(s);
        } else if (cmd == "tap") {
            float p[2];
            if (!numbers(2, p)) return fail(2, name, lineNo, "usage: tap X Y");
            host_.tap(p[0], p[1]);
        } else if (cmd == "drag") {
            float p[5];
            if (!numbers(5, p) || p[4] < 0)
                return fail(2, name, lineNo, "usage: drag X1 Y1 X2 Y2 SECONDS");
            host_.drag(p[0], p[1], p[2], p[3], p[4]);
        } else if (cmd == "key") {
            if (args.size() != 1) return fail(2, name, lineNo, "usage: key NAME");
            KeyEvent event;
            if (args[0] == "back")
                host_.backKey();
            else if (parseKeyName(args[0], &event))
                host_.key(event);
            else
                return fail(2, name, lineNo, "unknown key: " + args[0]);
        } else if (cmd == "text") {
            // The rest of the line as typed, single spaces inside kept.
            if (rest.empty()) return fail(2, name, lineNo, "usage: text STRING");
            host_.typeText(rest);
        } else if (cmd == "shot") {
            if (rest.empty()) return fail(2, name, lineNo, "usage: shot FILE");
            if (!host_.screenshot(rest)) return fail(2, name, lineNo, "cannot save " + rest);
        } else if (cmd == "dump") {
            if (rest.empty()) return fail(2, name, lineNo, "usage: dump FILE");
            if (!host_.dumpToFile(rest)) return fail(2, name, lineNo, "cannot write " + rest);
        } else if (cmd == "expect") {
            if (rest.empty()) return fail(2, name, lineNo, "usage: expect TEXT");
            if (!host_.findLabelText(rest))
                return fail(1, name, lineNo,
                            "expect failed: no visible label shows \"" + rest + "\"");
        } else {
            return fail(2, name, lineNo, "unknown command: " + cmd);
        }
        if (Director::instance().isEnding()) {
            // The program ended itself (the back key on the main menu): nothing runs after.
            log("script: %s:%d: the program ended", name.c_str(), lineNo);
            break;
        }
    }
    message_.clear();
    return 0;
}

int runScriptFile(HeadlessHost& host, const std::string& path) {
    ScriptRunner runner(host);
    return runner.runFile(path);
}

}  // namespace gfx
