#pragma once
// A node that receives touches while it runs: the one registration path of layers and widgets
// (Layer, Menu, PushButton, ScrollView, TextBox).
//
// Contract:
// - The node is registered with the Director's touch dispatcher from onEnter to onExit while
//   its touch switch is on, at touchPriority() and swallowing as set. Entering the running
//   scene makes it the most recent registration (first among equal priorities); switching
//   touch off and on, or changing the priority or swallowing, while it runs keeps its place
//   (a screen made inert by a dialog and live again still comes after its own widgets).
// - Before claiming a touch, a receiver asks Node::touchReaches (running, visible, not clipped).
// - Drags that start on a widget inside a scrolling ancestor: a widget holding a touch calls
//   passDragToAncestor() from touchMoved. The nearest ancestor whose adoptDrag() takes the
//   drag (a scroll view does once the finger has moved kDragThreshold from where it began)
//   holds the touch from then on; the widget first gets touchCancelled and nothing more of
//   that touch, so its press ends without firing.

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

    // Offered a drag that began on a widget inside this node and is still held by it. Return
    // true after taking it over (this node then receives the touch's further moves and its
    // end); the default takes nothing.
    virtual bool adoptDrag(const Touch& touch) { return false; }

    void onEnter() override;
    void onExit() override;

  protected:
    TouchNode(int priority, bool touchEnabled);
    // Offers the held touch to the ancestors, nearest first. True when one took it: this node
    // has then had touchCancelled and must leave the touch alone.
    bool passDragToAncestor(const Touch& touch);

  private:
    void updateRegistration();
    TouchRegistration registration_;
    bool touchEnabled_;
};

}  // namespace gfx
