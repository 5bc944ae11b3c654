/*
 * Ties a node's touch registration to its life in the scene: it is entered when the node runs with
 * touches enabled. Disabling touches only suspends it and keeps its place, while onExit gives the
 * place up.
 */
#include "gfx/TouchNode.h"

#include "gfx/Director.h"

namespace gfx {

TouchNode::TouchNode(int priority, bool touchEnabled)
    : registration_(this, priority, true), touchEnabled_(touchEnabled) {}

void TouchNode::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    updateRegistration();
}

void TouchNode::updateRegistration() {
    if (touchEnabled_ && isRunning())
        registration_.enter();
    else
        registration_.suspend();
}

bool TouchNode::passDragToAncestor(const Touch& touch) {
    for (Node* n = parent(); n; n = n->parent()) {
        auto* taker = dynamic_cast<TouchNode*>(n);
        // An ancestor that is no TouchNode or declines the drag is passed over, and the search
        // goes on upwards. This node keeps its claim until one accepts.
        if (!taker || !taker->adoptDrag(touch)) continue;
        RefPtr<TouchNode> keep(this);  // the cancel may remove this node
        Director::instance().touchDispatcher().handOver(touch.id, this, taker);
        return true;
    }
    return false;
}

void TouchNode::onEnter() {
    Node::onEnter();
    updateRegistration();
}

void TouchNode::onExit() {
    registration_.leave();
    Node::onExit();
}

}  // namespace gfx
