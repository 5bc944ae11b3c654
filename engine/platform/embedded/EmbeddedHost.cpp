// The embedded driver: frames driven from outside, into an offscreen surface, with a real clock.
//
// Implements: launch on the first surface and drawing-context recreation after it, frames timed
// by a steady clock (or one a test steps), touches in device pixels (any number of ids,
// cancellation included), the back key, typed text and deletion, pause and resume as the
// background, the end of the loop.
// Lacks: an on-screen surface of its own (frames are drawn in software; the caller shows them),
// a sound device (requests go to the recording audio backend, as in headless runs; speech goes
// to the speech service the program registered, the host's screen reader), key codes
// (the caller maps its own), scripts.

#include "gfx/EmbeddedHost.h"

#include <chrono>

#include "gfx/Application.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Speech.h"
#include "gfx/Texture.h"
#include "platform/Host.h"
#include "render/SoftwareSurface.h"

namespace gfx {

struct EmbeddedHost::Running {
    Running(Application& app, int w, int h) : host(&app, "embedded"), surface(w, h) {
        AudioPlayer::startRecorder();
        Speech::openService();
    }
    // The engine goes before the surface it draws into.
    ~Running() { host.shutdown(); }
    Host host;
    SoftwareSurface surface;
};

namespace {
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

EmbeddedHost& EmbeddedHost::instance() {
    static EmbeddedHost* host = new EmbeddedHost;  // lives as long as the process
    return *host;
}

EmbeddedHost::EmbeddedHost() = default;
EmbeddedHost::~EmbeddedHost() = default;

bool EmbeddedHost::surfaceCreated(Application& app, int w, int h) {
    if (ended_) return false;
    if (running_) {
        // Context lost and recreated: same application and scenes, new drawing state.
        SoftwareSurface& s = running_->surface;
        if (s.width() != w || s.height() != h) {
            s.resize(w, h);
            running_->host.setFrameSize(s.width(), s.height());
        }
        TextureCache::instance().reloadAll();
        running_->host.restartClock();
        return false;
    }
    running_ = std::make_unique<Running>(app, w, h);
    SoftwareSurface& s = running_->surface;
    running_->host.launch(s.width(), s.height());
    return true;
}

bool EmbeddedHost::isStarted() const {
    return running_ != nullptr;
}

bool EmbeddedHost::hasEnded() const {
    return ended_;
}

bool EmbeddedHost::renderFrame() {
    if (!running_) return !ended_;
    Host& host = running_->host;
    const double now = clock_ ? clock_() : steadySeconds();
    if (host.frame(host.elapsed(now), &running_->surface.renderer())) return true;
    running_.reset();
    ended_ = true;
    return false;
}

void EmbeddedHost::touchBegan(int id, float x, float y) {
    if (running_) running_->host.touchBegan(id, running_->host.toDesign(x, y));
}

void EmbeddedHost::touchMoved(int id, float x, float y) {
    if (running_) running_->host.touchMoved(id, running_->host.toDesign(x, y));
}

void EmbeddedHost::touchEnded(int id, float x, float y) {
    if (running_) running_->host.touchEnded(id, running_->host.toDesign(x, y));
}

void EmbeddedHost::touchCancelled(int id, float x, float y) {
    if (running_) running_->host.touchCancelled(id, running_->host.toDesign(x, y));
}

bool EmbeddedHost::backKey() {
    return running_ && running_->host.backKey();
}

void EmbeddedHost::insertText(const std::string& utf8) {
    if (running_) running_->host.insertText(utf8);
}

void EmbeddedHost::deleteBackward() {
    if (running_) running_->host.deleteBackward();
}

void EmbeddedHost::pause() {
    if (!running_) return;
    running_->host.setBackground(true);
}

void EmbeddedHost::resume() {
    if (!running_) return;
    running_->host.setBackground(false);
}

bool EmbeddedHost::isPaused() const {
    return running_ && running_->host.inBackground();
}

uint32_t EmbeddedHost::pixel(int x, int y) const {
    return running_ ? running_->surface.pixel(x, y) : 0;
}

bool EmbeddedHost::saveFrame(const std::string& pngPath) const {
    return running_ && running_->surface.savePng(pngPath);
}

void EmbeddedHost::setClock(std::function<double()> clock) {
    clock_ = std::move(clock);
}

void EmbeddedHost::shutdown() {
    running_.reset();
    ended_ = false;
}

}  // namespace gfx
