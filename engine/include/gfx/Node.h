#pragma once
// The scene-graph node.
//
// Contract:
// - Geometry: `position` is where the anchor point sits in the parent's space; `anchor` is a
//   fraction of the content size (0,0 lower left .. 1,1 upper right; default (0,0) for Node,
//   Layer and Scene, (0.5,0.5) for Sprite). Rotation is in degrees clockwise, applied after
//   scale. nodeToParent() = translate(position) * rotate * scale * translate(-anchor * size).
// - Opacity 0-255 is the node's own and does not cascade to children; drawables multiply it
//   into their own colour only.
// - Children are drawn in ascending z-order; equal z-orders keep the order in which they were
//   added. A node with a negative z draws before its parent's content, others after.
// - Ownership: addChild takes a reference, removeChild/removeFromParent releases it (after
//   stopping the child's actions and timers when `cleanup`). Removing a node during its own
//   action or callback is safe: the engine holds the node until the callback returns.
// - A node is "running" while it is part of the running scene. Its actions and timers run only
//   while it is running and not paused with setPaused(true).
// - Lifecycle hooks (override and call the base): onEnter when the node joins the running
//   scene, onEnterTransitionDone when the scene's entry transition has ended, onExitTransitionStart
//   when the scene starts leaving through a transition, onExit when it leaves. Parents call
//   their children's hooks after their own onEnter/onExit.
// - Dump hooks: typeName(), textContent() (labels) and pictureName() (sprites) are what the
//   headless `dump` and `expect` commands report.
// - Changes: every setter that changes what a node draws or where calls markChanged(), so the
//   director knows when the picture can differ from the one drawn last (Director::frameDemand).
//   Changes of a running node hidden by itself or an ancestor are not counted; those of nodes
//   off the stage are, since they may be on it by the next frame. An ambient node's own
//   changes (a slow twinkle) are shown at the director's ambient rate only.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "gfx/Ref.h"

namespace gfx {

class Action;
class Renderer;

class Node : public Ref {
  public:
    static Node* create();
    Node();
    ~Node() override;
    // Second-phase initialisation used by create(); subclasses chain to it.
    virtual bool init() { return true; }

    // -- geometry
    void setPosition(const Vec2& p) {
        position_ = p;
        toParentDirty_ = true;
        markChanged();
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& position() const { return position_; }
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    void setAnchor(const Vec2& a);
    const Vec2& anchor() const { return anchor_; }
    virtual void setContentSize(const Size& s);
    const Size& contentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        toParentDirty_ = true;
        markChanged();
    }
    void setScaleX(float s);
    void setScaleY(float s);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The uniform scale (the x scale when the two differ).
    float scale() const { return scaleX_; }
    void setRotation(float degreesClockwise) {
        rotation_ = degreesClockwise;
        toParentDirty_ = true;
        markChanged();
    }
    float rotation() const { return rotation_; }

    // -- appearance
    virtual void setOpacity(uint8_t opacity) {
        tint_.a = opacity;
        markChanged();
    }
    uint8_t opacity() const { return tint_.a; }
    virtual void setColor(const Color3B& color) {
        // Drawables that tint a part by its state at every draw change nothing that way.
        if (tint_.r == color.r && tint_.g == color.g && tint_.b == color.b) return;
        tint_.r = color.r;
        tint_.g = color.g;
        tint_.b = color.b;
        markChanged();
    }
    Color3B color() const { return Color3B(tint_.r, tint_.g, tint_.b); }
    // Colour and opacity together, as drawables pass them to the renderer.
    Color4B tint() const {
        // One four-byte copy; member by member the compiler assembles it a byte at a time.
        Color4B c;
        std::memcpy(&c, &tint_, sizeof c);
        return c;
    }
    virtual void setVisible(bool visible) {
        if (visible == visible_) return;
        visible_ = visible;
        // Shown or hidden, the node itself no longer tells: its parent does.
        if (parent_)
            parent_->markChanged();
        else
            markChangedOffStage();
    }
    bool isVisible() const { return visible_; }

    // -- identity
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }

    // -- tree
    // Without a z-order or tag the child keeps its own.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // First direct child with this tag, or null.
    Node* childByTag(int tag) const;
    const std::vector<Node*>& children() const { return children_; }
    // Children in drawing order (sorted by z, then by insertion).
    const std::vector<Node*>& sortedChildren();
    Node* parent() const { return parent_; }
    void setZOrder(int z);
    int zOrder() const { return zOrder_; }
    bool isRunning() const { return running_; }

    // -- transforms and hit tests
    // Kept from one call to the next until the node's geometry changes.
    const Affine& nodeToParent() const {
        if (toParentDirty_) refreshToParent();
        return toParent_;
    }
    Affine nodeToWorld() const;
    Affine worldToNode() const;
    Vec2 toLocal(const Vec2& world) const;
    Vec2 toWorld(const Vec2& local) const;
    // Content rectangle (origin 0,0, content size) mapped into the parent's space, bounded.
    Rect boundingBox() const;
    // True when the world point lies inside the content rectangle under the full transform
    // (scale and rotation included). A node whose transform cannot be inverted (a scale of 0,
    // its own or an ancestor's) covers no point and is never hit.
    bool hitTest(const Vec2& world) const;
    // True when this node hides the world point from the touch handling of its descendants
    // (a scroll view, outside its visible rectangle). Nodes that clip nothing return false.
    virtual bool clipsTouchAt(const Vec2& world) const { return false; }
    // Whether the node is on the stage and drawn: it is running and it and every ancestor are
    // visible.
    bool isVisibleOnStage() const;
    // Whether a touch at the design point `world` may reach this node: it is shown and no
    // ancestor clips the point. Touch receivers check it before claiming a touch.
    bool touchReaches(const Vec2& world) const;

    // -- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    size_t runningActionCount() const;
    bool hasRunningActions() const { return runningActionCount() > 0; }

    // -- scheduling (this node is the target)
    void scheduleOnce(float delay, std::function<void()> fn, const std::string& key = {});
    void schedule(float interval, std::function<void(float)> fn, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame; lower priorities run first.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // Stops the node's timers, update and actions (not the children's).
    void unscheduleAll();
    // Pauses or resumes this node's timers, update and actions (not the children's).
    void setPaused(bool paused);
    bool isPaused() const { return userPaused_; }

    // -- lifecycle
    virtual void onEnter();
    virtual void onEnterTransitionDone();
    virtual void onExitTransitionStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // -- drawing
    // Draws the node's own content; `toWorld` is nodeToWorld() as computed by the traversal.
    virtual void draw(Renderer& renderer, const Affine& toWorld) {}
    // Draws this node and its subtree (skips invisible nodes).
    virtual void visit(Renderer& renderer, const Affine& parentToWorld);

    // -- changes (see the contract above)
    void markChanged() {
        if (!changedSinceDrawn_) noteChange();
    }
    // Changes of an ambient node alone are shown at the director's ambient rate.
    void setAmbient(bool ambient) { ambient_ = ambient; }
    bool isAmbient() const { return ambient_; }
    // The director's side: whether anything (anything but ambient nodes) changed since
    // clearChanges().
    static bool changedSinceDrawn() { return changedSinceDrawn_; }
    static bool ambientChangedSinceDrawn() { return ambientChangedSinceDrawn_; }
    // A change that no setter reports (input, a timer, a new scene, loaded pictures).
    static void markChangedOffStage() { changedSinceDrawn_ = true; }
    static void clearChanges() { changedSinceDrawn_ = ambientChangedSinceDrawn_ = false; }

    // -- dump hooks
    virtual const char* typeName() const { return "Node"; }
    // Labels return true and their text.
    virtual bool textContent(std::string* text) const { return false; }
    // Sprites return the file of their picture ("" when none).
    virtual std::string pictureName() const { return {}; }

  private:
    void insertChild(Node* child, int z, int tag);
    void detachChild(Node* child, bool cleanup);
    void setRunning(bool running);
    void refreshToParent() const;
    void noteChange();

    static inline bool changedSinceDrawn_ = true;
    static inline bool ambientChangedSinceDrawn_ = true;

    mutable Affine toParent_;  // cache of nodeToParent()
    mutable bool toParentDirty_ = true;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Color4B tint_;  // colour and opacity
    bool visible_ = true;
    int tag_ = -1;
    std::string name_;
    int zOrder_ = 0;
    uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::vector<Node*> sorted_;
    bool sortDirty_ = false;
    bool running_ = false;
    bool userPaused_ = false;
    bool ambient_ = false;
};

}  // namespace gfx
