/*
 * Connects a platform driver to the engine's singletons. Time enters as clock readings through
 * elapsed(), whose result the driver passes to frame(), which runs the Director unless the program
 * has ended. Input calls first mark the stage changed, then go to the Director's dispatchers or to
 * TextInput. The shut-down flag is shared: once shutdown() sets it, frame() refuses to run and
 * ended() reports true.
 */
#include "platform/Host.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/Application.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Node.h"
#include "gfx/Ref.h"
#include "gfx/SettingsStore.h"
#include "gfx/Speech.h"
#include "gfx/TextInput.h"
#include "gfx/Texture.h"

namespace gfx {

namespace {
bool timestampsAsked() {
    const char* v = std::getenv("GFX_TIMESTAMPS");
    return v && *v && std::strcmp(v, "0") != 0;
}

// "PREFIX S" on stderr, S the monotonic clock in seconds.
void stampLine(const char* prefix) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Nanoseconds are padded to nine digits so the fraction reads correctly: 5 s and 1200 ns print
    // as 5.000001200, not 5.1200.
    std::fprintf(stderr, "%s %lld.%09ld\n", prefix, (long long)now.tv_sec, now.tv_nsec);
    std::fflush(stderr);
}

void stamp(const char* moment) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "gfx-timestamp %s %lld.%09ld\n", moment, (long long)now.tv_sec,
                 now.tv_nsec);
    std::fflush(stderr);
}
}  // namespace

Host::Host(Application* app, const char* driverName)
    : app_(app), name_(driverName), stamps_(timestampsAsked()) {
    // The second getenv result is compared without a null check because stamps_ is true only when
    // the variable exists and is not empty.
    stampFrames_ = stamps_ && std::strcmp(std::getenv("GFX_TIMESTAMPS"), "frames") == 0;
}

Host::~Host() {
    shutdown();
}

bool Host::launch(int w, int h) {
    setFrameSize(w, h);
    // Discards any earlier clock base, so startClockAt() has an effect only when called after
    // launch().
    restartClock();
    if (app_ && !app_->launched()) {
        logAt(LogLevel::Error, nullptr, "%s: the application did not launch", name_);
        return false;
    }
    return true;
}

void Host::setFrameSize(int w, int h) {
    // Clamps both sides to at least one pixel, so a minimised window reporting 0 x 0 gives the
    // Director 1 x 1.
    Director::instance().setFrameSize(float(std::max(1, w)), float(std::max(1, h)));
}

bool Host::frame(float dt, Renderer* renderer, bool onlyIfChanged) {
    Director& director = Director::instance();
    // Cleared before the early return, so drewLastFrame() cannot repeat an old answer once frames
    // stop running.
    drew_ = false;
    if (down_ || director.isEnding()) return false;
    drew_ = director.runFrame(dt, renderer, onlyIfChanged);
    if (stamps_ && !stampedTouches_ && director.touchDispatcher().takesTouches()) {
        stampedTouches_ = true;
        stamp("takes-touches");
    }
    return !director.isEnding();
}

void Host::presented() {
    // Comes before the early return below, which would otherwise end the per-frame lines after the
    // first frame.
    if (stampFrames_) stampLine("gfx-present");
    if (!stamps_ || stampedFirstFrame_) return;
    stampedFirstFrame_ = true;
    stamp("first-frame");
}

float Host::elapsed(double clockSeconds, double longest) {
    double dt = clockRestarts_ ? 0.0 : clockSeconds - lastReading_;
    clockRestarts_ = false;
    lastReading_ = clockSeconds;
    // A clock that steps back gives 0, and `longest` can raise the cap but not lower it. With
    // readings 10.0 then 10.4 the result is 0.25 by default, 0.4 with `longest` 1.0, and still
    // 0.25 with `longest` 0.1. The raw reading was stored above, so time cut off here is dropped,
    // not carried into the next frame.
    return float(std::min(std::max(dt, 0.0), std::max(longest, double(kLongestFrame))));
}

bool Host::ended() const {
    return down_ || Director::instance().isEnding();
}

void Host::touchBegan(int id, Vec2 at) {
    Node::markChangedOffStage();
    Director::instance().touchDispatcher().touchBegan(id, at);
}

void Host::touchMoved(int id, Vec2 at) {
    Node::markChangedOffStage();
    Director::instance().touchDispatcher().touchMoved(id, at);
}

void Host::touchEnded(int id, Vec2 at) {
    Node::markChangedOffStage();
    Director::instance().touchDispatcher().touchEnded(id, at);
}

void Host::touchCancelled(int id, Vec2 at) {
    Node::markChangedOffStage();
    Director::instance().touchDispatcher().touchCancelled(id, at);
}

void Host::wheel(Vec2 at, float notches) {
    Node::markChangedOffStage();
    Director::instance().touchDispatcher().wheelScrolled(at, notches);
}

Vec2 Host::toDesign(float xPixels, float yPixels) const {
    return Director::instance().pixelsToDesign(xPixels, yPixels);
}

bool Host::backKey() {
    Node::markChangedOffStage();
    return Director::instance().keyDispatcher().backKey();
}

bool Host::key(const KeyEvent& event) {
    Node::markChangedOffStage();
    // While a text box has focus, text keys stop here and count as handled, so typing a letter
    // triggers neither the application's global keys nor a key receiver. The characters themselves
    // arrive through insertText().
    if (TextInput::focused() && event.isText()) {
        if (event.key == Key::Return) TextInput::returnKey();
        return true;
    }
    if (app_ && app_->globalKey(event)) return true;
    return Director::instance().keyDispatcher().key(event);
}

void Host::insertText(const std::string& utf8) {
    Node::markChangedOffStage();
    TextInput::insertText(utf8);
}

void Host::deleteBackward() {
    Node::markChangedOffStage();
    TextInput::deleteBackward();
}

void Host::returnKey() {
    Node::markChangedOffStage();
    TextInput::returnKey();
}

void Host::setBackground(bool background) {
    // The new state is stored before the application is called, so a repeated report, even from
    // inside that callback, returns here.
    if (background == background_) return;
    background_ = background;
    if (background) {
        if (app_) app_->enteredBackground();
    } else {
        restartClock();
        Node::markChangedOffStage();
        if (app_) app_->enteredForeground();
    }
}

void Host::shutdown() {
    if (down_) return;
    // Set before the teardown starts, so a nested call, or the destructor after an explicit
    // shutdown, does nothing.
    down_ = true;
    Director::instance().reset();
    TextInput::focus(nullptr);
    TextInput::setKeyboardHook(nullptr);
    TextureCache& cache = TextureCache::instance();
    // The loader thread stops before the cache it feeds is emptied.
    cache.shutdown();
    cache.setFramesWaitForLoads(false);
    cache.clear();
    // Device textures belong to the driver's renderer, which goes next.
    cache.reloadAll();
    // Objects awaiting autorelease go only after the scenes and the cache have let go of theirs,
    // so references released into the pool by those steps are dropped here too.
    AutoreleasePool::instance().drain();
    AudioPlayer::shutdown();
    Speech::shutdown();
    // Last, after the scenes' own exits had their say: nothing written is dropped.
    SettingsStore::closeInstance();
}

}  // namespace gfx
