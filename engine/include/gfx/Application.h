#pragma once
// The program's entry into the engine.
//
// runApplication(app, argc, argv) parses the command line (the engine's options and the
// program's own), names the program's paths after it, sets up a platform, calls app.launched()
// (which sets the design resolution and runs the first scene), then runs frames until
// Director::end() or the window closes. Engine options:
//   --headless               offscreen software surface, hand-stepped clock
//   --size WxH               (headless) the surface in pixels; default 1024x600
//   --script FILE            (headless) run the script, exit with its status
//   --frames N               run N frames (headless: of 1/60 s), then quit
//   --screenshot FILE        (headless) save the last frame as PNG
//   --seed N                 randomSeed() returns N (0 to 2147483647) instead of its time-based
//                            argument
//   --data-dir DIR           Paths::setWritableDir(DIR)
//   --verbose                information and debug lines on standard error too; without it
//                            the log shows warnings and errors only while the program runs
//   --help                   list the options, the program's own after the engine's
// Exit status: 0 success, 1 a failed script expectation or a launch that failed, 2 bad options,
// a bad script line or no display for a window.

#include <functional>
#include <string>
#include <vector>

#include "gfx/Keys.h"

namespace gfx {

// One option of the program's own, parsed along with the engine's and listed in --help.
struct ProgramOption {
    std::string name;       // "--page"
    std::string valueName;  // "N" when the option takes a value; "" for a switch
    std::string help;       // one line for --help
    // Takes the value ("" for a switch). Returns "" when accepted, otherwise what is wrong
    // ("--page needs a page number from 1 to 4"); the program then exits with status 2.
    std::function<std::string(const std::string& value)> apply;
};

class Application {
  public:
    virtual ~Application() = default;
    // Launch hook; false stops the program with status 1.
    virtual bool launched() = 0;
    // The program went to the background (window minimised or hidden) / came back.
    virtual void enteredBackground() {}
    virtual void enteredForeground() {}
    // Window title of the desktop platform.
    virtual std::string title() const { return "gfx"; }
    // Desktop platform: open the window filling the screen instead of at 1024 x 600.
    virtual bool startsFullscreen() const { return false; }
    // Program name in --help and messages, and the name of its data directory
    // ($XDG_DATA_HOME/<name>/).
    virtual std::string programName() const { return "gfx"; }
    // Environment variable naming the writable directory when set ("" for none).
    virtual std::string homeVariable() const { return ""; }
    // The program's own options; asked once, before the command line is parsed.
    virtual std::vector<ProgramOption> programOptions() { return {}; }
    // Lines printed at the end of --help (a program's keys, say); "" for none.
    virtual std::string helpNotes() const { return {}; }
    // A key the program takes wherever the focus is, before any receiver (text boxes
    // included, for keys that are not typing); true when it took it.
    virtual bool globalKey(const KeyEvent& event) { return false; }
    // What keeps the program from starting (damaged content, say), asked once the command line
    // is parsed; "" for nothing. The message goes to standard error, and in a message box too
    // when a window was asked for, and the program exits with status 2 before launching.
    virtual std::string startupProblem() { return {}; }
};

int runApplication(Application& app, int argc, char** argv);

// The seed for srand48: the --seed value when given, otherwise `timeBasedSeed`.
long randomSeed(long timeBasedSeed);
void setRandomSeedOverride(long seed);
void clearRandomSeedOverride();

}  // namespace gfx
