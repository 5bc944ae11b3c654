/*
 * Layers start at the design size, pass keys to an optional focus chain and can receive the back
 * key; LayerColor also fills its area with a colour. Back key registration depends on both the
 * enabled flag and the running state, so it is recomputed whenever either changes.
 */
#include "gfx/Layer.h"

#include "gfx/Director.h"
#include "gfx/Renderer.h"

namespace gfx {

Layer::Layer() : TouchNode(0, false) {}

Layer::~Layer() = default;

bool Layer::keyPressed(const KeyEvent& event) {
    // Without a focus order the key is reported as unhandled.
    return focus_ && focus_->handleKey(event);
}

void Layer::setFocusOrder(const std::vector<Node*>& nodes) {
    if (!focus_) focus_ = std::make_unique<FocusChain>(this);
    focus_->setOrder(nodes);
}

Layer* Layer::create() {
    return createWith(new Layer, [](Layer* l) { return l->init(); });
}

bool Layer::init() {
    setContentSize(Director::instance().designSize());
    return true;
}

void Layer::setBackKeyEnabled(bool enabled) {
    backKeyEnabled_ = enabled;
    updateBackKeyRegistration();
}

void Layer::updateBackKeyRegistration() {
    Director& d = Director::instance();
    bool wantBack = backKeyEnabled_ && isRunning();
    // backRegistered_ remembers what the dispatcher was told, so repeated calls neither add nor
    // remove the layer twice.
    if (wantBack != backRegistered_) {
        if (wantBack)
            d.keyDispatcher().addBackKeyReceiver(this);
        else
            d.keyDispatcher().removeBackKeyReceiver(this);
        backRegistered_ = wantBack;
    }
}

void Layer::onEnter() {
    TouchNode::onEnter();
    // Must follow the base call, which changes the running state read here.
    updateBackKeyRegistration();
}

void Layer::onExit() {
    TouchNode::onExit();
    updateBackKeyRegistration();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createWith(new LayerColor, [&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWith(new LayerColor,
                      [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Director::instance().designSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Layer::init has just set the design size, so the requested size has to come after it.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    // Alpha is kept as the node's opacity, apart from the colour.
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const Affine& toWorld) {
    if (opacity() == 0) return;
    renderer.fillRect(Rect(0, 0, contentSize().width, contentSize().height), toWorld, tint());
}

}  // namespace gfx
