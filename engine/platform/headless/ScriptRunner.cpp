/*
 * Reads a script from top to bottom and acts on the host as it goes: runFile checks the path, run
 * parses one line into a ScriptCommand and carries it out before reading the next. A malformed
 * line therefore stops the script only after the lines above it have taken effect. Failures leave
 * through fail, which keeps the message and hands back the status. linesHeard_ is carried from one
 * `said` to the next and is not reset by run, so a second script on the same runner continues from
 * there.
 */
#include "platform/headless/ScriptRunner.h"

#include <sys/stat.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/Strings.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Speech.h"
#include "platform/headless/HeadlessHost.h"

namespace gfx {

namespace {

// The longest `wait` or `drag` a script may ask for, in seconds of game time.
const float kMaxSeconds = 3600;

// A number that a float holds without saturating to infinity.
bool parseNumber(const std::string& s, float* out) {
    // On an empty string strtod stops where it began, which the end check below would take for a
    // complete number and accept as 0.
    if (s.empty()) return false;
    // strtod sets errno only on a range error, so a value left by an earlier call would refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The end check refuses trailing characters ("12px" stops after 2 of 4), isfinite refuses
    // "inf" and "nan", which strtod reads without error, and 1e39 fits a double but not a float.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return false;
    *out = float(v);
    return true;
}

// A '#' at the start of the line or after a blank starts a comment.
std::string withoutComment(const std::string& line) {
    // "tap 1 2 # menu" is cut to "tap 1 2 ", while "shot a#1.png" stays whole because its '#'
    // follows a letter.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    std::string t;
    while (in >> t) w.push_back(t);
    return w;
}

// Commands taking the rest of the line as their text.
struct TextCommand {
    const char* name;
    ScriptCommand::Kind kind;
    const char* usage;
};

// Returns an entry of a static table, so the pointer stays valid; null tells the parser that the
// command is unknown.
const TextCommand* textCommand(const std::string& cmd) {
    static const TextCommand kCommands[] = {
        {"text", ScriptCommand::Text, "usage: text STRING"},
        {"shot", ScriptCommand::Shot, "usage: shot FILE"},
        {"dump", ScriptCommand::Dump, "usage: dump FILE"},
        {"expect", ScriptCommand::Expect, "usage: expect TEXT"},
        {"said", ScriptCommand::Said, "usage: said TEXT"},
    };
    for (const TextCommand& t : kCommands)
        if (cmd == t.name) return &t;
    return nullptr;
}

}  // namespace

int ScriptRunner::fail(int status, const std::string& name, int line, const std::string& what) {
    message_ = name + ":" + std::to_string(line) + ": " + what;
    logAt(LogLevel::Error, nullptr, "script: %s", message_.c_str());
    return status;
}

int ScriptRunner::runFile(const std::string& path) {
    struct stat st;
    // stat follows links, so a link to a regular file passes. A directory is refused here because
    // opening one as a stream can succeed on some systems.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(2, path, 0, "cannot read the script: not a file");
    std::ifstream in(path);
    if (!in) return fail(2, path, 0, "cannot read the script");
    int status = run(in, path);
    // getline ends the loop on a read error just as at the end of the file; only bad() tells them
    // apart. A failure already reported by run keeps its own status and message.
    if (status == 0 && in.bad()) return fail(2, path, 0, "cannot read the script");
    return status;
}

// `out` is written only on success and `error` only on failure; the command is built in a local,
// so a half-parsed line never reaches the caller.
bool parseScriptLine(const std::string& raw, ScriptCommand* out, std::string* error) {
    ScriptCommand c;
    std::string line = trim(withoutComment(raw));
    if (line.empty()) {
        *out = c;
        return true;
    }
    size_t sp = line.find_first_of(" \t");
    std::string cmd = line.substr(0, sp);
    // A bare command such as "tap" has no blank, and substr(npos) would throw.
    std::string rest = sp == std::string::npos ? std::string() : trim(line.substr(sp));
    std::vector<std::string> args = words(rest);
    // Demands exactly `count` numbers, at most the 5 that c.numbers holds. The range checks below
    // rely on it running first.
    auto numbers = [&](size_t count) {
        if (args.size() != count) return false;
        for (size_t i = 0; i < count; ++i)
            if (!parseNumber(args[i], &c.numbers[i])) return false;
        return true;
    };
    auto bad = [error](const std::string& what) {
        *error = what;
        return false;
    };
    if (cmd == "wait") {
        c.kind = ScriptCommand::Wait;
        if (!numbers(1) || c.numbers[0] < 0) return bad("usage: wait SECONDS");
        if (c.numbers[0] > kMaxSeconds) return bad("wait: at most 3600 seconds");
    } else if (cmd == "tap") {
        c.kind = ScriptCommand::Tap;
        if (!numbers(2)) return bad("usage: tap X Y");
    } else if (cmd == "drag") {
        c.kind = ScriptCommand::Drag;
        if (!numbers(5) || c.numbers[4] < 0) return bad("usage: drag X1 Y1 X2 Y2 SECONDS");
        if (c.numbers[4] > kMaxSeconds) return bad("drag: at most 3600 seconds");
    } else if (cmd == "key") {
        if (args.size() != 1) return bad("usage: key NAME");
        if (args[0] == "back")
            c.kind = ScriptCommand::BackKey;
        else if (parseKeyName(args[0], &c.key))
            c.kind = ScriptCommand::Key;
        else
            return bad("unknown key: " + args[0]);
    } else if (const TextCommand* t = textCommand(cmd)) {
        // The rest of the line as written, single spaces inside kept.
        c.kind = t->kind;
        // The line was trimmed, so a command followed only by blanks or a comment also ends here.
        if (rest.empty()) return bad(t->usage);
        c.text = rest;
    } else {
        return bad("unknown command: " + cmd);
    }
    *out = c;
    return true;
}

int ScriptRunner::run(std::istream& in, const std::string& name) {
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        ScriptCommand c;
        std::string error;
        if (!parseScriptLine(raw, &c, &error)) return fail(2, name, lineNo, error);
        const float* n = c.numbers;
        switch (c.kind) {
            case ScriptCommand::None:
                // Goes on to the next line of the script, past the ending check below.
                continue;
            case ScriptCommand::Wait:
                host_.step(n[0]);
                break;
            case ScriptCommand::Tap:
                host_.tap(n[0], n[1]);
                break;
            case ScriptCommand::Drag:
                host_.drag(n[0], n[1], n[2], n[3], n[4]);
                break;
            case ScriptCommand::BackKey:
                host_.backKey();
                break;
            case ScriptCommand::Key:
                host_.key(c.key);
                break;
            case ScriptCommand::Text:
                host_.typeText(c.text);
                break;
            case ScriptCommand::Shot:
                if (!host_.screenshot(c.text))
                    return fail(2, name, lineNo, "cannot save " + c.text);
                break;
            case ScriptCommand::Dump:
                if (!host_.dumpToFile(c.text))
                    return fail(2, name, lineNo, "cannot write " + c.text);
                break;
            case ScriptCommand::Expect:
                if (!host_.findLabelText(c.text))
                    return fail(1, name, lineNo,
                                "expect failed: no visible label shows \"" + c.text + "\"");
                break;
            case ScriptCommand::Said: {
                const std::vector<Utterance>& lines = Speech::instance().recorded();
                // The search starts after the last match and takes any line containing the text.
                // With "A", "B", "C" recorded, `said C` sets linesHeard_ to 3, and a later `said
                // A` fails.
                size_t i = linesHeard_;
                while (i < lines.size() && lines[i].text.find(c.text) == std::string::npos) ++i;
                if (i == lines.size()) {
                    std::string last = linesHeard_ < lines.size()
                                           ? " (the last line said: \"" + lines.back().text + "\")"
                                           : " (nothing said since the last match)";
                    return fail(1, name, lineNo,
                                "said failed: no line said holds \"" + c.text + "\"" + last);
                }
                linesHeard_ = i + 1;
                break;
            }
        }
        // Looked at after each command, since any of them may end the program; the script then
        // counts as passed.
        if (Director::instance().isEnding()) {
            // The program ended itself (the back key on the main menu): nothing runs after.
            log("script: %s:%d: the program ended", name.c_str(), lineNo);
            break;
        }
    }
    // Drops the message of an earlier failed run on this runner.
    message_.clear();
    return 0;
}

int runScriptFile(HeadlessHost& host, const std::string& path) {
    ScriptRunner runner(host);
    return runner.runFile(path);
}

}  // namespace gfx
