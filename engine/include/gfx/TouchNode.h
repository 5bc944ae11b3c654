#pragma once
// A node that receives touches while it runs: the one registration path of layers and widgets
// (Layer, Menu, PushButton, ScrollView, TextBox).
//
// Contract:
// - The node is registered with the Director's touch dispatcher from onEnter to onExit while
//   its touch switch is on, at touchPriority() and swallowing as set. Switching touch on, or
//   changing the priority or swallowing while running, registers it again at once, which
//   makes it the most recent registration (first among equal priorities).
// - touchReaches(world): whether a touch at that design point may reach this node: the node
//   is running, it and every ancestor are visible, and no ancestor clips the point
//   (Node::clipsTouchAt).

#include "gfx/Node.h"
#include "gfx/Touch.h"

namespace gfx {

class TouchNode : public Node, public TouchReceiver {
  public:
    // Virtual so that a subclass can switch its own widgets along (a screen made inert by a
    // dialog disables its menu too).
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority) { registration_.setPriority(priority); }
    int touchPriority() const { return registration_.priority(); }
    void setSwallowsTouches(bool swallows) { registration_.setSwallows(swallows); }
    bool swallowsTouches() const { return registration_.swallows(); }

    bool touchReaches(const Vec2& world) const;

    void onEnter() override;
    void onExit() override;

  protected:
    TouchNode(int priority, bool touchEnabled);

  private:
    void updateRegistration();
    TouchRegistration registration_;
    bool touchEnabled_;
};

}  // namespace gfx
