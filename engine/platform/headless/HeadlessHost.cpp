#include "platform/headless/HeadlessHost.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "gfx/AudioPlayer.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/Renderer.h"
#include "gfx/Scene.h"
#include "gfx/TextInput.h"
#include "gfx/Texture.h"
#include "gfx/Transition.h"
#include "platform/headless/SceneDump.h"
#include "render/RenderDevice.h"

namespace gfx {

namespace {
HeadlessHost* currentHost = nullptr;

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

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

HeadlessHost::HeadlessHost(int w, int h) {
    assert(!currentHost && "one HeadlessHost at a time");
    currentHost = this;
    createSurface(w, h);
    AudioPlayer::startRecorder();
    // Frames wait for the loads asked for before them, so that a run repeats exactly.
    TextureCache::instance().setFramesWaitForLoads(true);
}

HeadlessHost::~HeadlessHost() {
    Director::instance().reset();
    TextInput::focus(nullptr);
    TextureCache& cache = TextureCache::instance();
    cache.shutdown();
    cache.setFramesWaitForLoads(false);
    cache.clear();
    // Device textures belong to this renderer and die with it.
    cache.reloadAll();
    AutoreleasePool::instance().drain();
    destroySurface();
    currentHost = nullptr;
}

void HeadlessHost::createSurface(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    device_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!device_) log("headless: cannot create the software renderer: %s", SDL_GetError());
    renderer_ = makeRenderer(device_).release();
    Director::instance().setFrameSize(float(w), float(h));
}

void HeadlessHost::destroySurface() {
    delete renderer_;
    renderer_ = nullptr;
    if (device_) SDL_DestroyRenderer(device_);
    device_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

void HeadlessHost::resize(int w, int h) {
    // Device textures belong to the renderer about to go.
    TextureCache::instance().reloadAll();
    destroySurface();
    createSurface(w, h);
}

void HeadlessHost::step(float seconds) {
    long frames = std::lround(double(seconds) * 60.0);
    for (long i = 0; i < frames; ++i) Director::instance().runFrame(kFrameSeconds, nullptr);
}

void HeadlessHost::advance(float dt) {
    Director::instance().runFrame(dt, nullptr);
}

void HeadlessHost::drawFrame() {
    Director::instance().drawScene(*renderer_);
    AutoreleasePool::instance().drain();
}

void HeadlessHost::renderFrame(float dt) {
    Director::instance().runFrame(dt, renderer_);
}

void HeadlessHost::tap(float x, float y) {
    touchBegin(x, y);
    touchEnd(x, y);
}

void HeadlessHost::touchBegin(float x, float y, int id) {
    Director::instance().touchDispatcher().touchBegan(id, Vec2(x, y));
}

void HeadlessHost::touchMove(float x, float y, int id) {
    Director::instance().touchDispatcher().touchMoved(id, Vec2(x, y));
}

void HeadlessHost::touchEnd(float x, float y, int id) {
    Director::instance().touchDispatcher().touchEnded(id, Vec2(x, y));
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
    return Director::instance().keyDispatcher().backKey();
}

void HeadlessHost::typeText(const std::string& utf8) {
    TextInput::insertText(utf8);
}

void HeadlessHost::returnKey() {
    TextInput::returnKey();
}

namespace {

// An SDL stream that appends whatever is written to a string.
size_t appendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

int closeStringStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

// The picture is encoded in memory and then written atomically, so a disk that fills midway
// fails the shot and leaves no truncated file.
bool HeadlessHost::screenshot(const std::string& pngPath) {
    drawFrame();
    std::string png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        log("headless: cannot save %s: %s", pngPath.c_str(), SDL_GetError());
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->write = appendToString;
    rw->close = closeStringStream;
    rw->hidden.unknown.data1 = &png;
    if (IMG_SavePNG_RW(surface_, rw, 1) != 0 || png.empty()) {
        log("headless: cannot save %s: %s", pngPath.c_str(), IMG_GetError());
        return false;
    }
    return Paths::writeFileAtomically(pngPath, png);
}

std::string HeadlessHost::dump() const {
    return dumpNodeJson(Director::instance().runningScene());
}

bool HeadlessHost::dumpToFile(const std::string& path) const {
    return Paths::writeFileAtomically(path, dump());
}

Node* HeadlessHost::findLabel(const std::string& text) const {
    return searchLabel(sceneToSearch(), text);
}

bool HeadlessHost::findLabelText(const std::string& text) const {
    return findLabel(text) != nullptr;
}

uint32_t HeadlessHost::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

}  // namespace gfx
