#pragma once
// The engine driven by someone else's frame loop: the Android renderer natives, or the JVM tests
// standing in for them. Frames render into an offscreen surface of the device's size; the
// caller reports touches in pixels as the device does (origin top-left).
//
// Contract:
// - surfaceCreated(app, w, h): the first call makes the w x h surface and runs app.launched();
//   later calls (the drawing context was lost and recreated) keep the application and its
//   scenes, resize the surface if needed and drop every device texture, which is rebuilt on
//   its next draw. Returns true on the first call, false on later ones (the caller then posts
//   whatever "came back" notification it has).
// - renderFrame() runs one frame with the time since the previous frame on the clock (the
//   steady clock unless setClock gave another; 0 for the first and for the first after
//   resume(), at most 0.25 s so a stall does not fast-forward the game) and draws it. It
//   returns false once the program has ended its loop (Director::end(), from a frame or from
//   the back key): the engine is then shut down, hasEnded() is true and every later call does
//   nothing. The first false is the moment to tell the host that the program is over.
// - backKey() is the device's back key; it returns whether a receiver took it. Mapping the
//   platform's key codes to it is the caller's.
// - pause()/resume() call the application's background/foreground hooks once per change.
// - Everything runs on the host's rendering thread. shutdown() ends the engine and forgets the
//   application, so that a later surfaceCreated starts afresh (tests).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gfx {

class Application;

class EmbeddedHost {
  public:
    static EmbeddedHost& instance();

    bool surfaceCreated(Application& app, int widthPixels, int heightPixels);
    bool isStarted() const;
    bool renderFrame();
    bool hasEnded() const;

    void touchBegan(int id, float xPixels, float yPixels);
    void touchMoved(int id, float xPixels, float yPixels);
    void touchEnded(int id, float xPixels, float yPixels);
    void touchCancelled(int id, float xPixels, float yPixels);
    bool backKey();
    void insertText(const std::string& utf8);
    void deleteBackward();

    void pause();
    void resume();
    bool isPaused() const;

    // ARGB of one pixel of the last drawn frame ((x, y) in pixels, origin top-left; 0 outside
    // the surface or before the first surfaceCreated), and the frame saved as PNG (false,
    // logged, on failure): for tests and reviewers.
    uint32_t pixel(int x, int y) const;
    bool saveFrame(const std::string& pngPath) const;

    // The clock frames are timed by, in seconds from any origin: tests step one by hand so
    // that a run repeats frame for frame. An empty function restores the steady clock.
    void setClock(std::function<double()> clock);

    void shutdown();

  private:
    EmbeddedHost();
    ~EmbeddedHost();
    struct Running;
    std::unique_ptr<Running> running_;  // between the first surfaceCreated and the end
    bool ended_ = false;
    std::function<double()> clock_;
};

}  // namespace gfx
