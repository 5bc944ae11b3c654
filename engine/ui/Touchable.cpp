/*
 * Decides whether a touch can reach a node through its ancestors, and keeps a receiver's entry
 * with the touch dispatcher in step with registered_, so repeated enter() or leave() calls do
 * nothing.
 */
#include "gfx/Touchable.h"

#include "gfx/Director.h"
#include "gfx/Node.h"
#include "gfx/ScrollView.h"

namespace gfx {

bool touchReaches(const Node* node, const Vec2& world) {
    if (!node || !node->isRunning()) return false;
    for (const Node* n = node; n; n = n->parent()) {
        if (!n->isVisible()) return false;
        // A scroll view clips its descendants, so the node itself is not tested against its own
        // view.
        if (n != node) {
            if (auto* scroll = dynamic_cast<const ScrollView*>(n))
                if (!scroll->viewContains(world)) return false;
        }
    }
    return true;
}

void TouchRegistration::enter() {
    if (registered_) return;
    Director::instance().touchDispatcher().addReceiver(receiver_, priority_, swallows_);
    registered_ = true;
}

void TouchRegistration::leave() {
    if (!registered_) return;
    Director::instance().touchDispatcher().removeReceiver(receiver_);
    registered_ = false;
}

void TouchRegistration::setPriority(int priority) {
    if (priority == priority_) return;
    priority_ = priority;
    // The dispatcher gets the priority only in addReceiver(), hence the re-registration.
    if (registered_) {
        leave();
        enter();
    }
}

}  // namespace gfx
