#pragma once
// Full-screen container nodes with input switches.
//
// Contract: a Layer's content size is the design size. Touch (TouchNode) is off until
// setTouchEnabled(true); the layer then registers at priority 0, swallowing, unless
// setTouchPriority / setSwallowsTouches say otherwise. setBackKeyEnabled is virtual so that
// subclasses can switch their own widgets with it; while running with the back key enabled the
// layer is a back-key receiver (the newest enabled one gets the key). Both registrations
// follow the layer into and out of the running scene. The back-key switch covers every other
// key as well (keyPressed): a layer made inert gets none. A layer that declares a focus order
// (setFocusOrder) passes its keys to that chain; subclasses handle their own keys first.

#include <memory>
#include <vector>

#include "gfx/FocusChain.h"
#include "gfx/Touch.h"
#include "gfx/TouchNode.h"

namespace gfx {

class Layer : public TouchNode, public BackKeyReceiver {
  public:
    static Layer* create();
    bool init() override;

    virtual void setBackKeyEnabled(bool enabled);
    bool isBackKeyEnabled() const { return backKeyEnabled_; }

    void backKeyPressed() override {}
    bool keyPressed(const KeyEvent& event) override;

    // Menu items, push buttons and text boxes in the order Tab visits them.
    void setFocusOrder(const std::vector<Node*>& nodes);
    // Null until a focus order is declared.
    FocusChain* focusChain() const { return focus_.get(); }

    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "Layer"; }

  protected:
    Layer();
    ~Layer() override;

  private:
    void updateBackKeyRegistration();
    bool backKeyEnabled_ = false;
    bool backRegistered_ = false;
    std::unique_ptr<FocusChain> focus_;
};

// A layer filled with one colour; the colour's alpha is the layer's opacity.
class LayerColor : public Layer {
  public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const Affine& toWorld) override;
    const char* typeName() const override { return "LayerColor"; }
};

}  // namespace gfx
