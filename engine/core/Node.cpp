/*
 * Implements the scene tree's node: child ownership, transforms, lifecycle, timed work and draw
 * order. insertChild links a child and takes a reference; detachChild runs the exit hooks, unlinks
 * and gives the reference back. Entering and leaving go down the tree through setRunning, where
 * running_ and userPaused_ together decide whether the scheduler and the action manager hold the
 * node's work. Setters mark transforms and sibling order stale, and visit uses the refreshed
 * values to draw the subtree from back to front.
 */
#include "gfx/Node.h"

#include <algorithm>
#include <cmath>

#include "core/ActionManager.h"
#include "core/Trig.h"
#include "gfx/Action.h"
#include "gfx/Director.h"

namespace gfx {

namespace {
// Shared by all nodes and only ever increased, so a child added later has the higher number,
// whichever parent it goes to.
uint64_t nextArrival = 0;
}  // namespace

Node* Node::create() {
    return createWith(new Node, [](Node* n) { return n->init(); });
}

Node::Node() {}

Node::~Node() {
    // Actions and timers are registered under this pointer and may call into the node, so they
    // must go before it does.
    Director& d = Director::instance();
    d.actionManager().removeAllFor(this);
    d.scheduler().unscheduleAll(this);
    for (Node* c : children_) {
        // A child held elsewhere outlives this node and must not keep a pointer to it.
        c->parent_ = nullptr;
        c->release();
    }
}

void Node::setAnchor(const Vec2& a) {
    anchor_ = a;
    toParentDirty_ = true;
    markChanged();
}
void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    toParentDirty_ = true;
    markChanged();
}

// A change under a hidden node cannot be seen, so a running node records nothing if it or an
// ancestor is invisible. A node that is not running skips that test and always sets
// changedSinceDrawn_, even when it is ambient.
void Node::noteChange() {
    if (running_) {
        for (const Node* n = this; n; n = n->parent_)
            if (!n->visible_) return;
    }
    if (ambient_ && running_)
        ambientChangedSinceDrawn_ = true;
    else
        changedSinceDrawn_ = true;
}
void Node::setScale(float s) {
    setScale(s, s);
}
void Node::setScaleX(float s) {
    setScale(s, scaleY_);
}
void Node::setScaleY(float s) {
    setScale(scaleX_, s);
}

// -- tree

void Node::addChild(Node* child) {
    // Keeps the z order and tag the child already has; the null tests leave a null child for
    // insertChild to reject.
    insertChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : -1);
}
void Node::addChild(Node* child, int zOrder) {
    insertChild(child, zOrder, child ? child->tag_ : -1);
}
void Node::addChild(Node* child, int zOrder, int tag) {
    insertChild(child, zOrder, tag);
}

void Node::insertChild(Node* child, int z, int tag) {
    assert(child && "addChild: null child");
    assert(child->parent_ == nullptr && "addChild: the node already has a parent");
    assert(child != this);
    // With asserts compiled out, a null child or one that already has a parent is left untouched.
    if (!child || child->parent_) return;
    child->addRef();
    child->parent_ = this;
    child->zOrder_ = z;
    child->tag_ = tag;
    child->arrival_ = ++nextArrival;
    children_.push_back(child);
    sortDirty_ = true;
    markChanged();
    // Under a running parent the child gets both enter hooks at once. Otherwise it waits for the
    // parent's own onEnter to reach it.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDone();
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its exit hooks.
    child->addRef();
    // The exit hooks and cleanup run while the child is still linked, so they can still reach the
    // parent.
    if (child->running_) {
        child->onExitTransitionStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit hooks may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If a hook has already detached the child, the list's reference is gone too, and only the
    // temporary one above remains to be released.
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        sortDirty_ = true;
        markChanged();
        child->release();
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = childByTag(tag)) removeChild(c, cleanup);
}

// Reads the last child afresh in each round, because exit hooks may change the list. Children
// leave in reverse order of insertion.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Searches direct children only, in insertion order; with duplicate tags the one added first wins.
Node* Node::childByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// Sorts a copy, so children_ keeps insertion order. std::sort is not stable, so arrival_ settles
// equal z orders: the child added later is drawn later, on top. The returned reference is to the
// cache, which a later call may refill.
const std::vector<Node*>& Node::sortedChildren() {
    if (sortDirty_) {
        sorted_ = children_;
        std::sort(sorted_.begin(), sorted_.end(), [](const Node* a, const Node* b) {
            if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
            return a->arrival_ < b->arrival_;
        });
        sortDirty_ = false;
    }
    return sorted_;
}

void Node::setZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    if (parent_) {
        // Only the parent's order goes stale. arrival_ stays, so among equal z orders the node
        // keeps its rank by insertion.
        parent_->sortDirty_ = true;
        parent_->markChanged();
    }
}

// -- transforms

void Node::refreshToParent() const {
    toParentDirty_ = false;
    float c = 1, s = 0;
    if (rotation_ != 0) sinCosDegrees(rotation_, &s, &c);
    // Clockwise rotation in a y-up space.
    Affine t;
    // At 90 degrees, s is 1 and c is 0, so with scale 1 the x axis (1, 0) maps to (a, b) = (0,
    // -1): pointing down, a clockwise turn.
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    // Chooses the translation that puts the anchor point on position_. An unrotated 100 by 50 node
    // at scale 1, anchored at its centre and placed at (200, 100), gets tx 150 and ty 75.
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    toParent_ = t;
}

Affine Node::nodeToWorld() const {
    Affine t = nodeToParent();
    // The right-hand transform applies first, so each ancestor is multiplied on the left.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParent() * t;
    return t;
}

Affine Node::worldToNode() const {
    return nodeToWorld().inverse();
}
Vec2 Node::toLocal(const Vec2& world) const {
    return worldToNode().apply(world);
}
Vec2 Node::toWorld(const Vec2& local) const {
    return nodeToWorld().apply(local);
}

Rect Node::boundingBox() const {
    return nodeToParent().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

bool Node::isVisibleOnStage() const {
    if (!isRunning()) return false;
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

// Tests visibility and the clipping of ancestors, starting at the parent; whether the point lies
// inside the node itself is left to hitTest.
bool Node::touchReaches(const Vec2& world) const {
    if (!isVisibleOnStage()) return false;
    for (const Node* n = parent(); n; n = n->parent())
        if (n->clipsTouchAt(world)) return false;
    return true;
}

bool Node::hitTest(const Vec2& world) const {
    const Affine toWorld = nodeToWorld();
    // A node scaled to zero has no inverse, so nothing can hit it.
    if (!toWorld.isInvertible()) return false;
    const Vec2 p = toWorld.inverse().apply(world);
    // The far edges are excluded, so two nodes that share an edge do not both claim a point on it.
    return p.x >= 0 && p.y >= 0 && p.x < contentSize_.width && p.y < contentSize_.height;
}

// -- actions

Action* Node::runAction(Action* action) {
    assert(action);
    if (!action) return nullptr;
    // An action given to a node that is not running starts paused; setRunning lets it go when the
    // node enters.
    Director::instance().actionManager().add(action, this, !running_ || userPaused_);
    return action;
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAllFor(this);
}
void Node::stopAction(Action* action) {
    Director::instance().actionManager().remove(action);
}
void Node::stopActionByTag(int tag) {
    Director::instance().actionManager().removeByTag(tag, this);
}
Action* Node::actionByTag(int tag) const {
    return Director::instance().actionManager().findByTag(tag, this);
}
size_t Node::runningActionCount() const {
    return Director::instance().actionManager().countFor(this);
}

// -- scheduling

void Node::scheduleOnce(float delay, std::function<void()> fn, const std::string& key) {
    Scheduler& s = Director::instance().scheduler();
    s.scheduleOnce(this, delay, std::move(fn), key);
    // Holds the timer until the node enters or is unpaused, so time spent off stage does not count
    // towards the delay.
    if (!running_ || userPaused_) s.pauseTarget(this);
}

void Node::schedule(float interval, std::function<void(float)> fn, const std::string& key) {
    Scheduler& s = Director::instance().scheduler();
    s.scheduleRepeating(this, interval, std::move(fn), key);
    if (!running_ || userPaused_) s.pauseTarget(this);
}

void Node::unschedule(const std::string& key) {
    Director::instance().scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}

void Node::scheduleUpdate(int priority) {
    Scheduler& s = Director::instance().scheduler();
    s.scheduleUpdate(this, priority, [this](float dt) { update(dt); });
    if (!running_ || userPaused_) s.pauseTarget(this);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::unscheduleAll() {
    Director::instance().scheduler().unscheduleAll(this);
}

void Node::setPaused(bool paused) {
    userPaused_ = paused;
    // Passes running_ unchanged, just to work out the hold again. Children are not affected.
    setRunning(running_);
}

void Node::setRunning(bool running) {
    running_ = running;
    Director& d = Director::instance();
    bool hold = !running_ || userPaused_;
    if (hold)
        d.scheduler().pauseTarget(this);
    else
        d.scheduler().resumeTarget(this);
    d.actionManager().setPaused(this, hold);
}

// -- lifecycle

void Node::onEnter() {
    setRunning(true);
    // Copy: hooks may add or remove children.
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    // An earlier child's hook may have removed this one, or removed and added it again, in which
    // case insertChild has already entered it. The two tests skip both cases.
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDone() {
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnterTransitionDone();
}

void Node::onExitTransitionStart() {
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this) c->onExitTransitionStart();
}

void Node::onExit() {
    // The parent stops before its children, so a child added from one of their exit hooks is not
    // entered.
    setRunning(false);
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids) c->cleanup();
}

// -- drawing

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!visible_) return;
    Affine toWorld = parentToWorld * nodeToParent();
    if (children_.empty()) {
        draw(renderer, toWorld);
        return;
    }
    const std::vector<Node*>& kids = sortedChildren();
    // The children's moved transforms are rebuilt in a pass of their own: independent of one
    // another there, the processor works on several at once.
    for (const Node* k : kids) k->nodeToParent();
    // Children with negative z are drawn behind this node and the rest over it: with z orders -1,
    // 0 and 2, the node draws after the first.
    size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) kids[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, toWorld);
}

}  // namespace gfx
