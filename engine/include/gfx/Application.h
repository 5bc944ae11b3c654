#pragma once
// The program's entry into the engine.
//
// runApplication(app, argc, argv) parses the command line, sets up a platform, calls
// app.launched() (which sets the design resolution and runs the first scene), then runs
// frames until Director::end() or the window closes. Options:
//   --headless               offscreen 1024x600 software surface, hand-stepped clock
//   --script FILE            (headless) run the script, exit with its status
//   --frames N --screenshot FILE   (headless) run N frames, save the last one as PNG
//   --seed N                 randomSeed() returns N instead of its time-based argument
//   --data-dir DIR           Paths::setWritableDir(DIR)
//   --help                   list the options
// Exit status: 0 success, 1 a failed script expectation, 2 bad options, a bad script line or
// no display for a window.

#include <string>

namespace gfx {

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
    // Program name in --help.
    virtual std::string programName() const { return "gfx"; }
};

int runApplication(Application& app, int argc, char** argv);

// The seed for srand48: the --seed value when given, otherwise `timeBasedSeed`.
long randomSeed(long timeBasedSeed);
void setRandomSeedOverride(long seed);
void clearRandomSeedOverride();

}  // namespace gfx
