#pragma once
// The headless driver: the engine drawing into an offscreen software surface, a clock stepped
// by hand, input injected at design coordinates, scripts (ScriptRunner.h).
//
// Implements: frames of a stepped clock (updating only unless drawn), touches, the back key
// and typed text at design coordinates, screenshots (PNG), scene dumps (JSON), label search,
// frames that wait for earlier texture loads (a run repeats exactly), the recording audio
// backend. Lacks: a window, a real clock, background and foreground (a headless program never
// leaves the foreground), a sound device.
//
// Contract:
// - One host at a time. The constructor sets the frame size to the surface size (the design
//   resolution is the application's to set; 1024x600 until then) and starts the recording audio
//   backend. The destructor is the host core's shutdown.
// - step(seconds) runs round(seconds * 60) frames of exactly 1/60 s, updating only; frames are
//   drawn by drawFrame(), screenshot() and the script's `shot`.
// - Input methods act at once (as the platform would between two frames); tap() is a begin and
//   an end at the same point with no frame between.

#include <cstdint>
#include <string>

#include "gfx/Geometry.h"
#include "platform/Host.h"
#include "render/SoftwareSurface.h"

namespace gfx {

class Application;
class Node;
class Renderer;

class HeadlessHost {
  public:
    // `app` (optional) is launched by launch().
    explicit HeadlessHost(int widthPixels = 1024, int heightPixels = 600,
                          Application* app = nullptr);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    static constexpr float kFrameSeconds = 1.0f / 60;

    // Runs the application's launch hook; false when it refused.
    bool launch();
    void step(float seconds);
    // One frame of `dt` seconds without drawing.
    void advance(float dt);
    // Draws the current state (no time passes).
    void drawFrame();
    // A full frame of `dt` seconds: update, then draw.
    void renderFrame(float dt);

    void tap(float x, float y);
    void touchBegin(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchEnd(float x, float y, int id = 0);
    // A touch from one point to the other over `seconds`, one move per frame, frames updated.
    void drag(float x1, float y1, float x2, float y2, float seconds);
    // True when some receiver took the back key.
    bool backKey();
    void typeText(const std::string& utf8);
    void returnKey();

    // Draws the current frame and saves it as PNG. False (logged) on failure.
    bool screenshot(const std::string& pngPath);
    // The running scene as JSON (see SceneDump.h).
    std::string dump() const;
    bool dumpToFile(const std::string& path) const;
    // A label in the running scene that is visible (itself and its ancestors), not fully
    // transparent, and shows `text` (whole, trimmed, or one of its lines).
    bool findLabelText(const std::string& text) const;
    // First node (depth-first) whose text matches as above, or null.
    Node* findLabel(const std::string& text) const;

    // A new surface of this size; the scenes stay, device textures are rebuilt on next draw.
    void resize(int widthPixels, int heightPixels);
    Renderer& renderer() { return surface_.renderer(); }
    // ARGB of one pixel of the last drawn frame; (x, y) in pixels, origin top-left.
    uint32_t pixel(int x, int y) const { return surface_.pixel(x, y); }

    static HeadlessHost* current();

  private:
    Host host_;
    SoftwareSurface surface_;
};

// Runs a script (see ScriptRunner.h) against the host; returns the exit status.
int runScriptFile(HeadlessHost& host, const std::string& path);

}  // namespace gfx
