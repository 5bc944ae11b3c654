#pragma once
// Plain-text automation for the headless platform. One command a line, '#' starts a comment:
//   wait S                 advance S seconds in 1/60 s frames (updates only)
//   tap X Y                touch begins and ends at design point (X, Y)
//   drag X1 Y1 X2 Y2 S     touch moves from one point to the other over S seconds
//   key NAME               back (the back key), or a key of Keys.h: tab, left, right, up,
//                          down, return, space, a to z, with shift+/ctrl+/alt+ prefixes;
//                          return ends the entry of a focused text box
//   text STRING            the rest of the line typed into the focused text box
//   shot FILE              save the current frame as PNG
//   dump FILE              the running scene as JSON
//   expect TEXT            fail unless a visible label shows TEXT
// Status: 0 when the script ends (or the program ends itself, after which nothing runs); 1 when an
// expect fails ("file:line: ..." on stderr); 2 for an unknown command or a malformed line (with its
// line number) or an unreadable file.

#include <iosfwd>
#include <string>

namespace gfx {

class HeadlessHost;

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
};

}  // namespace gfx
