#pragma once
// Keyboard focus over the buttons and items of one owner (a layer, a dialog).
//
// Contract:
// - The owner declares its order once (setOrder); only nodes that are KeyFocusable take part
//   (menu items, push buttons, text-entry boxes). A node is skipped while it cannot take the
//   focus: not running, hidden (itself or an ancestor) or disabled (KeyFocusable::canTakeFocus).
// - The ring is hidden until the first key reaches the chain; that key only shows it, on the
//   focused node (the first usable one at first), so a key never acts on something unseen.
//   Afterwards Tab, Right and Down move to the next usable node, Shift+Tab, Left and Up to
//   the previous one, wrapping; Return and Space press the focused node through
//   KeyFocusable::pressByKey, the same path as a completed tap. handleKey returns false for
//   every other key and when no node is usable.
// - Speech (Speech.h): whenever the ring comes to a node its spokenText() is said; after a key
//   pressed the focused node, its spokenText() is said again when the press changed it (the
//   choice the key made: "Hints, off").
// - The ring is a node the chain adds to the owner above its other children (but under
//   anything at the highest z-order, such as a dialog shown over the owner), drawn around the
//   focused node under that node's full transform, so it follows scaling and moving panels.
// - A text-entry box that loses the focus ring stops editing.
// - The chain keeps its nodes alive until setOrder replaces them or the chain goes.

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "gfx/Keys.h"
#include "gfx/Node.h"
#include "gfx/Ref.h"

namespace gfx {

// What a node needs to take part in a focus chain.
class KeyFocusable {
  public:
    virtual ~KeyFocusable() = default;
    // Enabled as the node itself sees it (visibility and running are checked by the chain).
    virtual bool canTakeFocus() const = 0;
    // Acts as a completed tap would.
    virtual void pressByKey() = 0;
    // The ring moved elsewhere.
    virtual void focusRingLeft() {}
    // What the speech says when the ring comes to it: its caption and its kind or state
    // ("Play, button", "Sound effects, on"); "" says nothing. Asked each time, so that it can
    // follow the node's state; without one set, each kind of node has its own default.
    void setSpokenText(std::function<std::string()> text) { spoken_ = std::move(text); }
    std::string spokenText() const { return spoken_ ? spoken_() : defaultSpokenText(); }

  protected:
    virtual std::string defaultSpokenText() const { return {}; }

  private:
    std::function<std::string()> spoken_;
};

// The ring itself, for owners that move a highlight of their own (over nodes that are not
// KeyFocusable): a node drawing a gold frame round its target under the target's full
// transform, wherever the ring sits in the tree. Nothing is drawn without a running target.
// The target is not retained.
class FocusRing : public Node {
  public:
    static FocusRing* create();
    void setTarget(Node* target) {
        target_ = target;
        markChanged();
    }
    Node* target() const { return target_; }
    void draw(Renderer& renderer, const Affine& toWorld) override;
    const char* typeName() const override { return "FocusRing"; }

  private:
    Node* target_ = nullptr;
};

class FocusChain {
  public:
    static constexpr int kRingZOrder = INT_MAX - 1;

    explicit FocusChain(Node* owner);
    ~FocusChain();
    FocusChain(const FocusChain&) = delete;
    FocusChain& operator=(const FocusChain&) = delete;

    // Replaces the order; the ring (if shown) moves to the first usable node.
    void setOrder(const std::vector<Node*>& nodes);
    // Where the ring first shows (the first of the order by default); the ring stays hidden.
    void setInitial(Node* node);
    bool handleKey(const KeyEvent& event);

    // The node the ring is on, or null while the ring is hidden or nothing is usable.
    Node* focused() const;
    bool isRingShown() const { return shown_; }
    // Shows the ring on `node` (one of the order's nodes; others are ignored).
    void focus(Node* node);
    void hideRing();

  private:
    bool usable(size_t index) const;
    // The next usable index from `from` in steps of +1 or -1, wrapping; npos when none.
    size_t step(size_t from, int direction) const;
    void moveTo(size_t index);
    void showRing();

    Node* owner_;  // not retained: the owner holds the chain
    std::vector<RefPtr<Node>> nodes_;
    size_t current_ = 0;
    bool shown_ = false;
    RefPtr<FocusRing> ring_;
};

}  // namespace gfx
