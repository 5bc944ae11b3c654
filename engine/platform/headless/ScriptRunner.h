#pragma once
// Plain-text automation for the headless platform. One command a line; '#' at the start of a line
// or after a blank starts a comment (so `text` and `expect` cannot hold " #"):
//   wait S                 advance S seconds (0 to 3600) in 1/60 s frames (updates only)
//   tap X Y                touch begins and ends at design point (X, Y)
//   drag X1 Y1 X2 Y2 S     touch moves from one point to the other over S seconds (0 to 3600)
//   key NAME               back (the back key), or a key of Keys.h: tab, left, right, up,
//                          down, return, space, a to z, with shift+/ctrl+/alt+ prefixes;
//                          return ends the entry of a focused text box
//   text STRING            the rest of the line typed into the focused text box
//   shot FILE              save the current frame as PNG
//   dump FILE              the running scene as JSON
//   expect TEXT            fail unless a visible label shows TEXT
//   said TEXT              fail unless a line said (Speech.h) since the last matched `said`
//                          holds TEXT; the lines up to the one that matched are used up, so
//                          a run of `said` checks lines in the order they were said
// Status: 0 when the script ends (or the program ends itself, after which nothing runs); 1 when an
// expect fails ("file:line: ..." on stderr); 2 for an unknown command or a malformed line (with its
// line number) or a script path that is not a readable file.

#include <iosfwd>
#include <string>

#include "gfx/Keys.h"

namespace gfx {

class HeadlessHost;

// One line of a script, parsed. `numbers` holds the line's numbers in order; `text` the rest of
// the line for text, shot, dump and expect.
struct ScriptCommand {
    enum Kind { None, Wait, Tap, Drag, BackKey, Key, Text, Shot, Dump, Expect, Said };
    Kind kind = None;  // None: a blank or comment line
    float numbers[5] = {0, 0, 0, 0, 0};
    KeyEvent key;  // Key
    std::string text;
};

// Parses one line without acting on it; false with the message (without the line number) for
// an unknown command or a malformed line.
bool parseScriptLine(const std::string& line, ScriptCommand* out, std::string* error);

class ScriptRunner {
  public:
    explicit ScriptRunner(HeadlessHost& host) : host_(host) {}
    int runFile(const std::string& path);
    // `name` is used in messages.
    int run(std::istream& in, const std::string& name);
    // The last error or failure message (also logged).
    const std::string& message() const { return message_; }

  private:
    int fail(int status, const std::string& name, int line, const std::string& what);
    HeadlessHost& host_;
    std::string message_;
    size_t linesHeard_ = 0;  // lines said that `said` has used up
};

}  // namespace gfx
