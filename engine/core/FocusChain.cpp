/*
 * Moves keyboard focus through an ordered list of nodes and frames the focused one. A key enters
 * at handleKey, which reveals the focus, presses the focused node or asks step for the next usable
 * index; moveTo then notifies the old node, puts the ring on the new one and speaks its text. The
 * index and the shown flag are separate, so a position is remembered while no ring is visible.
 * setOrder admits KeyFocusable nodes only, which is why later casts are used without a null check.
 */
#include "gfx/FocusChain.h"

#include <cmath>

#include "gfx/Node.h"
#include "gfx/Renderer.h"
#include "gfx/Speech.h"

namespace gfx {

namespace {
// Design units at the target's scale 1.
constexpr float kRingMargin = 3, kRingThickness = 4;
}  // namespace

FocusRing* FocusRing::create() {
    return createWith(new FocusRing, [](FocusRing* r) { return r->init(); });
}

// The passed transform is ignored: the frame is drawn through the target's world transform, so the
// ring's place in the tree decides when it is drawn, not where.
void FocusRing::draw(Renderer& renderer, const Affine&) {
    if (!target_ || !target_->isVisibleOnStage()) return;
    const Size s = target_->contentSize();
    const Affine toWorld = target_->nodeToWorld();
    // The frame keeps its width in design units whatever the target's scale: each side's
    // width is divided by the scale along it.
    const float sx = std::hypot(toWorld.a, toWorld.b), sy = std::hypot(toWorld.c, toWorld.d);
    if (sx <= 0 || sy <= 0) return;
    // At scale 2 the margin is 1.5 and the thickness 2 local units, which toWorld enlarges to 3
    // and 4 again.
    const float mx = kRingMargin / sx, tx = kRingThickness / sx;
    const float my = kRingMargin / sy, ty = kRingThickness / sy;
    const Color4B gold(255, 204, 51, 255);
    const float w = s.width + 2 * (mx + tx);
    renderer.fillRect(Rect(-mx - tx, -my - ty, w, ty), toWorld, gold);
    renderer.fillRect(Rect(-mx - tx, s.height + my, w, ty), toWorld, gold);
    // The side bars stop at the inner edges of the first two, which already cover the corners.
    renderer.fillRect(Rect(-mx - tx, -my, tx, s.height + 2 * my), toWorld, gold);
    renderer.fillRect(Rect(s.width + mx, -my, tx, s.height + 2 * my), toWorld, gold);
}

namespace {

constexpr size_t npos = static_cast<size_t>(-1);

}  // namespace

FocusChain::FocusChain(Node* owner) : owner_(owner) {}

// The ring may stay among the owner's children: the chain goes only with its owner.
FocusChain::~FocusChain() {
    if (ring_) ring_->setTarget(nullptr);
}

void FocusChain::setOrder(const std::vector<Node*>& nodes) {
    nodes_.clear();
    for (Node* n : nodes)
        if (dynamic_cast<KeyFocusable*>(n)) nodes_.emplace_back(n);
    current_ = 0;
    // Stepping forward from the last index tries index 0 first. The empty test must come first, as
    // size() - 1 would wrap round.
    if (shown_) moveTo(nodes_.empty() ? npos : step(nodes_.size() - 1, +1));
}

bool FocusChain::usable(size_t index) const {
    if (index >= nodes_.size()) return false;
    Node* n = nodes_[index].get();
    return n->isVisibleOnStage() && dynamic_cast<KeyFocusable*>(n)->canTakeFocus();
}

// Tries every entry once, ending with the starting one, so npos means that none is usable. With 4
// nodes, going back from 0 gives -1; C++ keeps the remainder negative, so 4 is added to reach 3.
size_t FocusChain::step(size_t from, int direction) const {
    const size_t count = nodes_.size();
    if (count == 0) return npos;
    for (size_t k = 1; k <= count; ++k) {
        long i = (static_cast<long>(from % count) + direction * static_cast<long>(k)) %
                 static_cast<long>(count);
        if (i < 0) i += static_cast<long>(count);
        if (usable(static_cast<size_t>(i))) return static_cast<size_t>(i);
    }
    return npos;
}

Node* FocusChain::focused() const {
    return shown_ && usable(current_) ? nodes_[current_].get() : nullptr;
}

void FocusChain::moveTo(size_t index) {
    if (index == npos) {
        hideRing();
        return;
    }
    // Landing on the same index, as with a single usable node, sends no leave notice but still
    // speaks the text again.
    if (index != current_ && current_ < nodes_.size())
        dynamic_cast<KeyFocusable*>(nodes_[current_].get())->focusRingLeft();
    current_ = index;
    showRing();
    Speech::instance().say(dynamic_cast<KeyFocusable*>(nodes_[current_].get())->spokenText());
}

void FocusChain::showRing() {
    shown_ = true;
    if (!ring_) ring_ = FocusRing::create();
    ring_->setTarget(nodes_[current_].get());
    if (ring_->parent() != owner_) {
        // addChild accepts only a node without a parent, so the ring has to leave its old one
        // first.
        if (ring_->parent()) ring_->removeFromParent();
        owner_->addChild(ring_.get(), kRingZOrder);
    }
}

void FocusChain::hideRing() {
    if (shown_ && current_ < nodes_.size())
        dynamic_cast<KeyFocusable*>(nodes_[current_].get())->focusRingLeft();
    // current_ is kept, so the next key can bring the ring back at the same place.
    shown_ = false;
    if (ring_ && ring_->parent()) ring_->removeFromParent();
}

void FocusChain::setInitial(Node* node) {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].get() == node && !shown_) current_ = i;
}

void FocusChain::focus(Node* node) {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].get() == node) return moveTo(i);
}

bool FocusChain::handleKey(const KeyEvent& event) {
    int direction = 0;
    bool press = false;
    switch (event.key) {
        case Key::Tab:
            direction = event.shift() ? -1 : +1;
            break;
        case Key::Right:
        case Key::Down:
            direction = +1;
            break;
        case Key::Left:
        case Key::Up:
            direction = -1;
            break;
        case Key::Return:
        case Key::Space:
            press = true;
            break;
        default:
            return false;
    }
    if (!shown_ || !usable(current_)) {
        // First key (or the focused node went away): show where the focus is, act on nothing.
        const size_t first = usable(current_) ? current_ : step(current_, +1);
        // Nothing can take the focus, so the key is reported as not handled.
        if (first == npos) return false;
        moveTo(first);
        return true;
    }
    if (press) {
        RefPtr<Node> keep(nodes_[current_]);  // pressing may close the owner
        auto* pressed = dynamic_cast<KeyFocusable*>(keep.get());
        const std::string before = pressed->spokenText();
        pressed->pressByKey();
        const std::string after = pressed->spokenText();
        // Speaks a state changed by the press, but not if the press moved the focus or made the
        // node unusable.
        if (after != before && focused() == keep.get()) Speech::instance().say(after);
        return true;
    }
    // current_ was just found usable, so step returns to it at worst and cannot give npos.
    moveTo(step(current_, direction));
    return true;
}

}  // namespace gfx
