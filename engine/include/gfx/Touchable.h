#pragma once
// Shared touch plumbing of the engine's widgets.

#include "gfx/Geometry.h"
#include "gfx/Touch.h"

namespace gfx {

class Node;

// Whether a touch at `world` (design units) may reach `node`: the node is running, it and
// every ancestor are visible, and no clipping ancestor (a scroll view) hides the point.
bool touchReaches(const Node* node, const Vec2& world);

// A widget's registration with the Director's touch dispatcher, kept while the widget runs.
// Changing the priority while registered re-registers at once.
class TouchRegistration {
  public:
    TouchRegistration(TouchReceiver* receiver, int priority, bool swallows)
        : receiver_(receiver), priority_(priority), swallows_(swallows) {}
    ~TouchRegistration() { leave(); }
    void enter();
    void leave();
    void setPriority(int priority);
    int priority() const { return priority_; }
    bool isRegistered() const { return registered_; }

  private:
    TouchReceiver* receiver_;
    int priority_;
    bool swallows_;
    bool registered_ = false;
};

}  // namespace gfx
