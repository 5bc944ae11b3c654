#pragma once
// The host core with a clock stepped by hand and input at design coordinates: the headless
// driver without its surface. Nothing is drawn; the engine's unit tests run on it.
//
// Contract:
// - The constructor sets the frame size (the design resolution is the application's to set;
//   1024x600 until then), starts the recording audio backend and makes frames wait for the
//   texture loads asked for before them, so that a run repeats exactly. The destructor is the
//   host core's shutdown.
// - step(seconds) runs round(seconds * 60) frames of exactly 1/60 s, updating only.
// - Input methods act at once (as the platform would between two frames); tap() is a begin and
//   an end at the same point with no frame between.

#include <string>

#include "platform/Host.h"

namespace gfx {

class Application;

class SteppedHost {
  public:
    static constexpr float kFrameSeconds = 1.0f / 60;

    // `app` (optional) is launched by launch().
    SteppedHost(int widthPixels, int heightPixels, Application* app = nullptr);
    virtual ~SteppedHost();
    SteppedHost(const SteppedHost&) = delete;
    SteppedHost& operator=(const SteppedHost&) = delete;

    // Runs the application's launch hook; false when it refused.
    bool launch();
    void step(float seconds);
    // One frame of `dt` seconds without drawing.
    void advance(float dt);

    void tap(float x, float y);
    void touchBegin(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchEnd(float x, float y, int id = 0);
    void touchCancel(float x, float y, int id = 0);
    // A touch from one point to the other over `seconds`, one move per frame, frames updated.
    void drag(float x1, float y1, float x2, float y2, float seconds);
    // A mouse wheel turned `notches` (positive towards the user) with the pointer at (x, y).
    void wheel(float x, float y, float notches);
    // True when some receiver took the back key.
    bool backKey();
    // As Host::key: true when something acted on it.
    bool key(const KeyEvent& event);
    void typeText(const std::string& utf8);
    void returnKey();

  protected:
    Host& core() { return host_; }
    void setFrameSize(int widthPixels, int heightPixels);

  private:
    Host host_;
    int width_, height_;
};

}  // namespace gfx
