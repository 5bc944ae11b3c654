#pragma once
// Full-screen container nodes with input switches.
//
// Contract: a Layer's content size is the design size. setTouchEnabled / setBackKeyEnabled are
// virtual so that subclasses can switch their own widgets with them (a menu screen disables
// its menu when a dialog makes it inert). While the layer is running and touch is enabled it is
// registered as a touch receiver with touchPriority() and swallowsTouches(); while running
// with the back key enabled it is a back-key receiver (the newest enabled one gets the key).
// Registration follows the layer into and out of the running scene.

#include "gfx/Node.h"
#include "gfx/Touch.h"

namespace gfx {

class Layer : public Node, public TouchReceiver, public BackKeyReceiver {
  public:
    static Layer* create();
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setBackKeyEnabled(bool enabled);
    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    // Read when the layer registers for touches.
    virtual int touchPriority() const { return 0; }
    virtual bool swallowsTouches() const { return true; }

    void backKeyPressed() override {}

    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "Layer"; }

  private:
    void updateRegistration();
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
    bool touchRegistered_ = false;
    bool backRegistered_ = false;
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
