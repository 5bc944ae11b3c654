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
// Contract: as SteppedHost (clock, input, frames that wait for loads), with the frame size
// that of the surface; one host at a time. Frames are drawn by drawFrame(), renderFrame(),
// screenshot() and the script's `shot`.

#include <cstdint>
#include <string>

#include "gfx/Geometry.h"
#include "platform/headless/SteppedHost.h"
#include "render/SoftwareSurface.h"

namespace gfx {

class Application;
class Node;
class Renderer;

class HeadlessHost : public SteppedHost {
  public:
    // `app` (optional) is launched by launch().
    explicit HeadlessHost(int widthPixels = 1024, int heightPixels = 600,
                          Application* app = nullptr);
    ~HeadlessHost() override;

    // Draws the current state (no time passes).
    void drawFrame();
    // A full frame of `dt` seconds: update, then draw.
    void renderFrame(float dt);

    // Draws the current frame and saves it as PNG. False (logged) on failure, and when
    // something other than a regular file (or a link to one) is at the path: that is left alone.
    bool screenshot(const std::string& pngPath);
    // The running scene as JSON (see SceneDump.h).
    std::string dump() const;
    // Writes dump() to `path`, refusing a path as screenshot() does.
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
    static bool outputTarget(const std::string& path, std::string* target);
    SoftwareSurface surface_;
};

// Runs a script (see ScriptRunner.h) against the host; returns the exit status.
int runScriptFile(HeadlessHost& host, const std::string& path);

}  // namespace gfx
