#include "gfx/EmbeddedHost.h"

#include <SDL.h>

#include <algorithm>

#include "gfx/Application.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/TextInput.h"
#include "gfx/Texture.h"
#include "platform/headless/HeadlessHost.h"

namespace gfx {

EmbeddedHost& EmbeddedHost::instance() {
    static EmbeddedHost* host = new EmbeddedHost;  // lives as long as the process
    return *host;
}

bool EmbeddedHost::surfaceCreated(Application& app, int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (app_) {
        // Context lost and recreated: same application and scenes, new drawing state.
        if (host_->surface()->w != w || host_->surface()->h != h) host_->resize(w, h);
        TextureCache::instance().reloadAll();
        haveLastFrame_ = false;
        return false;
    }
    app_ = &app;
    host_ = std::make_unique<HeadlessHost>(w, h);
    haveLastFrame_ = false;
    if (!app.launched()) log("embedded: the application did not launch");
    return true;
}

void EmbeddedHost::renderFrame() {
    if (!host_) return;
    auto now = std::chrono::steady_clock::now();
    float dt = 0;
    if (haveLastFrame_) dt = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    haveLastFrame_ = true;
    host_->renderFrame(std::min(std::max(dt, 0.0f), 0.25f));
}

void EmbeddedHost::touchBegan(int id, float x, float y) {
    Director::instance().touchDispatcher().touchBegan(id,
                                                      Director::instance().pixelsToDesign(x, y));
}

void EmbeddedHost::touchMoved(int id, float x, float y) {
    Director::instance().touchDispatcher().touchMoved(id,
                                                      Director::instance().pixelsToDesign(x, y));
}

void EmbeddedHost::touchEnded(int id, float x, float y) {
    Director::instance().touchDispatcher().touchEnded(id,
                                                      Director::instance().pixelsToDesign(x, y));
}

void EmbeddedHost::touchCancelled(int id, float x, float y) {
    Director::instance().touchDispatcher().touchCancelled(
        id, Director::instance().pixelsToDesign(x, y));
}

bool EmbeddedHost::keyDown(int keyCode) {
    if (keyCode != kBackKeyCode) return false;
    return Director::instance().keyDispatcher().backKey();
}

void EmbeddedHost::insertText(const std::string& utf8) {
    TextInput::insertText(utf8);
}

void EmbeddedHost::deleteBackward() {
    TextInput::deleteBackward();
}

void EmbeddedHost::pause() {
    if (paused_ || !app_) return;
    paused_ = true;
    app_->enteredBackground();
}

void EmbeddedHost::resume() {
    if (!paused_ || !app_) return;
    paused_ = false;
    haveLastFrame_ = false;  // the time away is not game time
    app_->enteredForeground();
}

void EmbeddedHost::shutdown() {
    host_.reset();
    app_ = nullptr;
    paused_ = false;
    haveLastFrame_ = false;
}

}  // namespace gfx
