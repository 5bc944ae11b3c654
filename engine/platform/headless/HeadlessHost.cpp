#include "platform/headless/HeadlessHost.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/Strings.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Ref.h"
#include "gfx/Renderer.h"
#include "gfx/Scene.h"
#include "gfx/TextInput.h"
#include "gfx/Texture.h"
#include "gfx/Transition.h"
#include "platform/headless/SceneDump.h"

namespace gfx {

namespace {
HeadlessHost* currentHost = nullptr;

bool textMatches(const std::string& shown, const std::string& wanted) {
    if (shown == wanted) return true;
    std::string w = trim(wanted);
    if (trim(shown) == w) return true;
    std::istringstream lines(shown);
    std::string line;
    while (std::getline(lines, line))
        if (trim(line) == w) return true;
    return false;
}

Node* searchLabel(Node* n, const std::string& text) {
    if (!n || !n->isVisible()) return nullptr;
    std::string shown;
    if (n->opacity() > 0 && n->textContent(&shown) && textMatches(shown, text)) return n;
    for (Node* c : n->children())
        if (Node* hit = searchLabel(c, text)) return hit;
    return nullptr;
}

Node* sceneToSearch() {
    Scene* s = Director::instance().runningScene();
    if (auto* t = dynamic_cast<TransitionScene*>(s)) return t->incoming();
    return s;
}
}  // namespace

HeadlessHost* HeadlessHost::current() {
    return currentHost;
}

HeadlessHost::HeadlessHost(int w, int h, Application* app)
    : host_(app, "headless"), surface_(w, h) {
    assert(!currentHost && "one HeadlessHost at a time");
    currentHost = this;
    host_.setFrameSize(surface_.width(), surface_.height());
    AudioPlayer::startRecorder();
    // Frames wait for the loads asked for before them, so that a run repeats exactly.
    TextureCache::instance().setFramesWaitForLoads(true);
}

HeadlessHost::~HeadlessHost() {
    host_.shutdown();
    currentHost = nullptr;
}

bool HeadlessHost::launch() {
    return host_.launch(surface_.width(), surface_.height());
}

void HeadlessHost::resize(int w, int h) {
    surface_.resize(w, h);
    host_.setFrameSize(surface_.width(), surface_.height());
}

void HeadlessHost::step(float seconds) {
    long frames = std::lround(double(seconds) * 60.0);
    for (long i = 0; i < frames; ++i) advance(kFrameSeconds);
}

void HeadlessHost::advance(float dt) {
    host_.frame(dt, nullptr);
}

void HeadlessHost::drawFrame() {
    Director::instance().drawScene(renderer());
    AutoreleasePool::instance().drain();
}

void HeadlessHost::renderFrame(float dt) {
    host_.frame(dt, &renderer());
}

void HeadlessHost::tap(float x, float y) {
    touchBegin(x, y);
    touchEnd(x, y);
}

void HeadlessHost::touchBegin(float x, float y, int id) {
    host_.touchBegan(id, Vec2(x, y));
}

void HeadlessHost::touchMove(float x, float y, int id) {
    host_.touchMoved(id, Vec2(x, y));
}

void HeadlessHost::touchEnd(float x, float y, int id) {
    host_.touchEnded(id, Vec2(x, y));
}

void HeadlessHost::drag(float x1, float y1, float x2, float y2, float seconds) {
    touchBegin(x1, y1);
    long frames = std::max(1L, std::lround(double(seconds) * 60.0));
    for (long i = 1; i <= frames; ++i) {
        advance(kFrameSeconds);
        float t = float(i) / float(frames);
        touchMove(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    touchEnd(x2, y2);
}

bool HeadlessHost::backKey() {
    return host_.backKey();
}

void HeadlessHost::typeText(const std::string& utf8) {
    host_.insertText(utf8);
}

void HeadlessHost::returnKey() {
    host_.returnKey();
}

bool HeadlessHost::screenshot(const std::string& pngPath) {
    drawFrame();
    return surface_.savePng(pngPath);
}

std::string HeadlessHost::dump() const {
    return dumpNodeJson(Director::instance().runningScene());
}

bool HeadlessHost::dumpToFile(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        log("headless: cannot write %s", path.c_str());
        return false;
    }
    out << dump();
    return bool(out);
}

Node* HeadlessHost::findLabel(const std::string& text) const {
    return searchLabel(sceneToSearch(), text);
}

bool HeadlessHost::findLabelText(const std::string& text) const {
    return findLabel(text) != nullptr;
}

}  // namespace gfx
