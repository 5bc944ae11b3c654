#pragma once
// Drives libfarkle_jni.so's renderer natives through the Java double of
// com.brisvane.gfx2d.GfxRenderer, as the host's renderer thread would: every
// call goes through the JVM, which finds the native by its exported name.
//
// The natives' state lasts for the process (one application, ended once), and
// each test runs in a process of its own; a program running every test in one
// process runs them in the order written, which keeps that state consistent.

#include <jni.h>

#include <functional>
#include <memory>
#include <string>

#include "JvmSupport.h"

namespace rendertest {

class RendererHost {
  public:
    RendererHost();
    ~RendererHost();

    void setContext(const std::string& writableDir, const std::string& assetDir);
    void init(int widthPixels, int heightPixels);
    void render(int frames = 1);
    // Pixels, origin top-left.
    void touchBegin(int id, float x, float y);
    void touchMove(int id, float x, float y);
    void touchEnd(int id, float x, float y);
    void touchCancel(int id, float x, float y);
    // A touch that begins and ends at one point.
    void tap(float x, float y);
    bool keyDown(int keyCode);
    void pause();
    void resume();
    // UTF-8 text, handed over as a Java string.
    void insertText(const std::string& utf8);
    void deleteBackward();

  private:
    void callVoid(const char* name, const char* signature, ...);
    jclass class_;
};

// A test that drives the natives, with the harness's checks of each test's JNI frame.
class RendererTest : public jvmtest::JniFrameTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<RendererHost> host;
};

// A test of the game through the natives on a clock it steps by hand: each frame renders at
// the clock's new time, and a frame waits for the texture loads started before it, so runs
// repeat exactly.
class SteppedGameTest : public RendererTest {
  protected:
    static constexpr double kFrame = 1.0 / 60;  // seconds

    void SetUp() override;
    void TearDown() override;

    // Frames of `frame` seconds for `seconds`.
    void play(double seconds, double frame = kFrame);
    // Frames until `done` holds, for at most `seconds`; whether it came to hold.
    bool playUntil(const std::function<bool()>& done, double seconds, double frame = kFrame);
};

}  // namespace rendertest
