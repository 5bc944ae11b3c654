/*
 * Runs the engine without a window: frames are drawn into a software surface this host owns, and
 * can be saved as pictures, dumped as JSON or searched for a label by its text. The constructor
 * registers the single live instance and the destructor shuts the engine down before clearing it.
 */
#include "platform/headless/HeadlessHost.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/Strings.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/Ref.h"
#include "gfx/Renderer.h"
#include "gfx/Scene.h"
#include "gfx/TextInput.h"
#include "gfx/Texture.h"
#include "gfx/Transition.h"
#include "platform/headless/SceneDump.h"

namespace gfx {

namespace {
// Not owned; null whenever no host exists.
HeadlessHost* currentHost = nullptr;

// Tries the exact text, then both trimmed, then each shown line trimmed: "Again" matches a label
// showing "Play" and "Again" on two lines.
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

// Depth first, a parent before its children. An invisible node hides its whole subtree, but one
// with zero opacity is only skipped itself and its children are still searched.
Node* searchLabel(Node* n, const std::string& text) {
    if (!n || !n->isVisible()) return nullptr;
    std::string shown;
    if (n->opacity() > 0 && n->textContent(&shown) && textMatches(shown, text)) return n;
    for (Node* c : n->children())
        if (Node* hit = searchLabel(c, text)) return hit;
    return nullptr;
}

// During a transition the search covers the incoming scene only. With no running scene the result
// is null, which searchLabel accepts.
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
    : SteppedHost(w, h, app), surface_(w, h) {
    assert(!currentHost && "one HeadlessHost at a time");
    currentHost = this;
    setFrameSize(surface_.width(), surface_.height());
}

HeadlessHost::~HeadlessHost() {
    core().shutdown();  // before the surface the engine draws into goes
    currentHost = nullptr;
}

void HeadlessHost::resize(int w, int h) {
    surface_.resize(w, h);
    setFrameSize(surface_.width(), surface_.height());
}

// Draws the current state without passing a time step, unlike renderFrame, which advances by dt.
void HeadlessHost::drawFrame() {
    Director::instance().drawScene(renderer());
    AutoreleasePool::instance().drain();
    core().presented();
}

void HeadlessHost::renderFrame(float dt) {
    core().frame(dt, &renderer());
    core().presented();
}

bool HeadlessHost::screenshot(const std::string& pngPath) {
    std::string target;
    // The path is checked first, so a refused one draws no frame.
    if (!outputTarget(pngPath, &target)) return false;
    drawFrame();
    return surface_.savePng(target);
}

std::string HeadlessHost::dump() const {
    // Takes the running scene itself, so mid-transition this dumps the transition, not just its
    // incoming scene.
    return dumpNodeJson(Director::instance().runningScene());
}

bool HeadlessHost::dumpToFile(const std::string& path) const {
    std::string target;
    return outputTarget(path, &target) && Paths::writeFileAtomically(target, dump());
}

// Pictures and dumps replace their file; a device, a FIFO or a directory at that path is
// never replaced.
bool HeadlessHost::outputTarget(const std::string& path, std::string* target) {
    if (Paths::replaceableTarget(path, target)) return true;
    warn("%s exists and is not a regular file; not replaced", path.c_str());
    return false;
}

Node* HeadlessHost::findLabel(const std::string& text) const {
    return searchLabel(sceneToSearch(), text);
}

bool HeadlessHost::findLabelText(const std::string& text) const {
    return findLabel(text) != nullptr;
}

}  // namespace gfx
