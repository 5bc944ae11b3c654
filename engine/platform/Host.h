#pragma once
// What every platform driver shares: launch, a frame, input in design units, background state
// and shutdown. A driver owns only its clock and its surface, and calls in here for the rest.
//
// Contract:
// - launch() sets the frame size and runs the application's launch hook once.
// - frame(dt, renderer) runs one frame of dt seconds (drawn when a renderer is given) unless the
//   program has ended; it returns false once Director::end() was asked for, before or during
//   the frame, so a driver's loop ends at the same point on every platform. With
//   `onlyIfChanged` it draws only when the picture can differ from the last one drawn
//   (Director::frameDemand); drewLastFrame() tells whether it did.
// - elapsed() turns readings of a driver's real clock into frame times: 0 for the first reading
//   after launch or after a return to the foreground (time away is not game time), and never
//   more than kLongestFrame (or the `longest` given: a driver that chose to sleep that long
//   with nothing moving), so a stall (a debugger, a window drag) does not fast-forward the
//   game. Stepped clocks hand their own dt to frame().
// - Input is in design units (origin lower left); toDesign() maps device pixels (origin top
//   left) to them under the exact fit.
// - setBackground() tells the application of every change once, however often a driver reports
//   the same state.
// - shutdown() is the one teardown order: scenes and services, text focus and keyboard hook,
//   textures and their loader, the autorelease pool, audio, and last the settings store,
//   closed with whatever is pending. The driver then frees its surface.
// - Start-up timestamps: with GFX_TIMESTAMPS set in the environment (to anything but "" or
//   "0"), the host writes two lines to stderr, each with the monotonic clock (CLOCK_MONOTONIC)
//   in seconds, once per process: "gfx-timestamp first-frame S" when a driver reports its first
//   frame presented, "gfx-timestamp takes-touches S" at the end of the first frame after which
//   a touch would reach a receiver. With GFX_TIMESTAMPS=frames it also writes "gfx-present S"
//   at every frame presented. Off by default; a benchmark reads them from outside.
// - Main thread only. An application is optional (tests drive scenes without one).

#include <string>

#include "gfx/Geometry.h"
#include "gfx/Keys.h"

namespace gfx {

class Application;
class Renderer;

class Host {
  public:
    static constexpr float kLongestFrame = 0.25f;

    // `driverName` prefixes the host's log lines ("desktop", "headless", "embedded").
    Host(Application* app, const char* driverName);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Sets the frame size and calls the launch hook; false when the application refused.
    bool launch(int widthPixels, int heightPixels);
    void setFrameSize(int widthPixels, int heightPixels);

    bool frame(float dt, Renderer* renderer, bool onlyIfChanged = false);
    bool drewLastFrame() const { return drew_; }
    // The driver has shown a drawn frame (on screen or in its offscreen surface).
    void presented();
    // Seconds since the previous reading of a clock counting seconds, as described above.
    float elapsed(double clockSeconds, double longest = kLongestFrame);
    // The next reading of the clock starts afresh (0 s), as after launch.
    void restartClock() { clockRestarts_ = true; }
    // The next reading counts from `clockSeconds`, a reading taken before the launch: the
    // game's time then runs from when the program started, not from its first frame.
    void startClockAt(double clockSeconds) {
        clockRestarts_ = false;
        lastReading_ = clockSeconds;
    }
    bool ended() const;

    void touchBegan(int id, Vec2 at);
    void touchMoved(int id, Vec2 at);
    void touchEnded(int id, Vec2 at);
    void touchCancelled(int id, Vec2 at);
    // A mouse wheel at design point `at`; notches positive towards the user.
    void wheel(Vec2 at, float notches);
    Vec2 toDesign(float xPixels, float yPixels) const;
    // True when a receiver took the back key.
    bool backKey();
    // Any other key (Keys.h): Return into a focused text box ends its entry there, letters
    // and Space typed into one are left to its text events; the rest goes to the newest key
    // receiver. True when something acted on it.
    bool key(const KeyEvent& event);
    void insertText(const std::string& utf8);
    void deleteBackward();
    void returnKey();

    void setBackground(bool background);
    bool inBackground() const { return background_; }

    void shutdown();

  private:
    Application* app_;
    const char* name_;
    bool background_ = false;
    bool drew_ = false;
    bool clockRestarts_ = true;
    double lastReading_ = 0;
    bool down_ = false;    // shut down
    bool stamps_ = false;  // GFX_TIMESTAMPS asked for
    bool stampFrames_ = false;
    bool stampedFirstFrame_ = false;
    bool stampedTouches_ = false;
};

}  // namespace gfx
