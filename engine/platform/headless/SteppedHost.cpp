/*
 * Turns seconds and design coordinates into calls on the host core. Time passes only through
 * advance, which step and drag call in a loop; the other input methods go straight to the core and
 * run no frame.
 */
#include "platform/headless/SteppedHost.h"

#include <algorithm>
#include <cmath>

#include "gfx/AudioPlayer.h"
#include "gfx/Speech.h"
#include "gfx/Texture.h"

namespace gfx {

// Sizes are held to at least 1 pixel, here and in setFrameSize, and launch passes on the stored
// values.
SteppedHost::SteppedHost(int w, int h, Application* app)
    : host_(app, "headless"), width_(std::max(1, w)), height_(std::max(1, h)) {
    host_.setFrameSize(width_, height_);
    AudioPlayer::startRecorder();
    Speech::startRecorder();
    TextureCache::instance().setFramesWaitForLoads(true);
}

SteppedHost::~SteppedHost() {
    host_.shutdown();
}

void SteppedHost::setFrameSize(int w, int h) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    host_.setFrameSize(width_, height_);
}

bool SteppedHost::launch() {
    return host_.launch(width_, height_);
}

void SteppedHost::step(float seconds) {
    // Rounds to the nearest frame: 0.5 s gives 30 frames, while 0.008 s (0.48 of a frame) gives
    // none.
    long frames = std::lround(double(seconds) * 60.0);
    for (long i = 0; i < frames; ++i) advance(kFrameSeconds);
}

void SteppedHost::advance(float dt) {
    host_.frame(dt, nullptr);
}

void SteppedHost::tap(float x, float y) {
    touchBegin(x, y);
    touchEnd(x, y);
}

void SteppedHost::touchBegin(float x, float y, int id) {
    host_.touchBegan(id, Vec2(x, y));
}

void SteppedHost::touchMove(float x, float y, int id) {
    host_.touchMoved(id, Vec2(x, y));
}

void SteppedHost::touchEnd(float x, float y, int id) {
    host_.touchEnded(id, Vec2(x, y));
}

void SteppedHost::wheel(float x, float y, float notches) {
    host_.wheel(Vec2(x, y), notches);
}

void SteppedHost::touchCancel(float x, float y, int id) {
    host_.touchCancelled(id, Vec2(x, y));
}

void SteppedHost::drag(float x1, float y1, float x2, float y2, float seconds) {
    touchBegin(x1, y1);
    // At least one frame, so a drag of 0 seconds still moves and t never divides by zero.
    long frames = std::max(1L, std::lround(double(seconds) * 60.0));
    for (long i = 1; i <= frames; ++i) {
        // The frame runs before its move. From x 0 to 100 over 0.05 s, three frames are followed
        // by moves to about 33.3, 66.7 and 100, then the end at 100.
        advance(kFrameSeconds);
        float t = float(i) / float(frames);
        touchMove(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    touchEnd(x2, y2);
}

bool SteppedHost::backKey() {
    return host_.backKey();
}

bool SteppedHost::key(const KeyEvent& event) {
    return host_.key(event);
}

void SteppedHost::typeText(const std::string& utf8) {
    host_.insertText(utf8);
}

void SteppedHost::returnKey() {
    host_.returnKey();
}

}  // namespace gfx
