#pragma once
// The engine hosted by someone else's frame loop (the Android activity's renderer thread, or
// the JVM tests standing in for it). Frames render into the headless surface; the host calls
// in with pixel coordinates as the device reports them (origin top-left).
//
// Contract:
// - surfaceCreated(app, w, h): the first call makes the w x h surface and runs app.launched();
//   later calls (the drawing context was lost and recreated) keep the application and its
//   scenes, resize the surface if needed and drop every device texture, which is rebuilt on
//   its next draw. Returns true on the first call, false on later ones (the caller then posts
//   whatever "came back" notification it has).
// - renderFrame() runs one frame with the real time since the previous frame (0 for the first,
//   at most 0.25 s so a stall does not fast-forward the game) and draws it.
// - keyDown(4) is the back key and returns whether a receiver took it; other codes are false.
// - pause()/resume() call the application's background/foreground hooks once per change.
// - Everything runs on the host's rendering thread. shutdown() ends the engine (tests).

#include <chrono>
#include <memory>
#include <string>

namespace gfx {

class Application;
class HeadlessHost;

class EmbeddedHost {
  public:
    static EmbeddedHost& instance();
    static constexpr int kBackKeyCode = 4;

    bool surfaceCreated(Application& app, int widthPixels, int heightPixels);
    bool isStarted() const { return app_ != nullptr; }
    void renderFrame();

    void touchBegan(int id, float xPixels, float yPixels);
    void touchMoved(int id, float xPixels, float yPixels);
    void touchEnded(int id, float xPixels, float yPixels);
    void touchCancelled(int id, float xPixels, float yPixels);
    bool keyDown(int keyCode);
    void insertText(const std::string& utf8);
    void deleteBackward();

    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // The surface the frames are drawn into (null before the first surfaceCreated).
    HeadlessHost* host() const { return host_.get(); }
    void shutdown();

  private:
    EmbeddedHost() = default;
    std::unique_ptr<HeadlessHost> host_;
    Application* app_ = nullptr;
    bool paused_ = false;
    bool haveLastFrame_ = false;
    std::chrono::steady_clock::time_point lastFrame_;
};

}  // namespace gfx
