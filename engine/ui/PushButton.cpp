/*
 * Implements a button with a background for each state and an optional title, all of which it
 * sizes, places and draws itself. Whatever can alter the size, including the title's size
 * listener, ends in relayout(), which gives the backgrounds one common size and centres the title.
 * A touch sets tracking_ and highlighted_; together with enabled_ the latter decides which
 * background draw() shows. A touch that ends inside the button and a key press both lead to
 * fire(). The normal background must be present, as layout and drawing fall back on it.
 */
#include "gfx/PushButton.h"

#include <algorithm>
#include <cmath>

#include "gfx/NineSliceSprite.h"
#include "gfx/Renderer.h"
#include "gfx/TextNode.h"

namespace gfx {

namespace {

Color3B multiply(const Color3B& a, const Color3B& b) {
    // Treats b as a fraction of 255: 200 * 190 / 255 gives 149, and a channel of 255 leaves the
    // other colour as it is. The product is formed as int, so it does not overflow a byte.
    return Color3B(uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255));
}

const Color3B kHighlightTint(190, 190, 190);
const Color3B kDisabledTint(140, 140, 140);

}  // namespace

PushButton::PushButton() : TouchNode(0, true) {
    setAnchor(Vec2(0.5f, 0.5f));
}

PushButton* PushButton::create(NineSliceSprite* background, TextNode* title) {
    return createWith(new PushButton,
                      [&](PushButton* b) { return b->initWithBackground(background, title); });
}

PushButton::~PushButton() {
    // The listener captures this button, so a title that lives on must not call it any more.
    if (title_) title_->setSizeListener(nullptr);
}

bool PushButton::initWithBackground(NineSliceSprite* background, TextNode* title) {
    if (!background || !init()) return false;
    backgrounds_[0] = background;
    background->setAnchor(Vec2(0.5f, 0.5f));
    if (title) {
        title_ = title;
        title->setAnchor(Vec2(0.5f, 0.5f));
        title->setSizeListener([this] { relayout(); });
    }
    relayout();
    return true;
}

void PushButton::setBackground(State state, NineSliceSprite* background) {
    const int i = int(state);
    if (i == 0 && !background) return;  // the normal background is required
    if (background) {
        background->setAnchor(Vec2(0.5f, 0.5f));
        // Only the opacity needs to be taken over here; draw() sets the colour anew each time.
        background->setOpacity(opacity());
    }
    backgrounds_[i] = background;
    relayout();
}

NineSliceSprite* PushButton::background(State state) const {
    return backgrounds_[int(state)].get();
}

void PushButton::setTitle(TextNode* title) {
    // Without this a former title still in use elsewhere would go on triggering relayout() on this
    // button. Passing the same title again works too, as the listener is set anew below.
    if (title_) title_->setSizeListener(nullptr);
    title_ = title;
    if (title) {
        title->setAnchor(Vec2(0.5f, 0.5f));
        title->setOpacity(opacity());
        title->setSizeListener([this] { relayout(); });
    }
    relayout();
}

void PushButton::setTitleText(const std::string& text) {
    if (title_) title_->setText(text);
}

void PushButton::setPreferredSize(const Size& size) {
    preferred_ = size;
    relayout();
}

void PushButton::setAdjustsBackground(bool adjusts) {
    adjusts_ = adjusts;
    relayout();
}

void PushButton::setMargins(float horizontal, float vertical) {
    marginX_ = horizontal;
    marginY_ = vertical;
    relayout();
}

void PushButton::relayout() {
    Size size = preferred_;
    // One side of 0 or less is enough to discard the whole preferred size, so (200, 0) counts as
    // none.
    if (size.width <= 0 || size.height <= 0) {
        // No preferred size: the picture's own size, or just what the title needs.
        size = adjusts_ ? Size() : backgrounds_[0]->originalSize();
    }
    // Here the size so far is only a minimum: a title 120 wide at scale 1 with a horizontal margin
    // of 10 needs 140, which widens a button of 100 but leaves one of 200 alone.
    if (adjusts_ && title_) {
        const Size t = title_->contentSize();
        size.width = std::max(size.width, t.width * std::fabs(title_->scaleX()) + 2 * marginX_);
        size.height = std::max(size.height, t.height * std::fabs(title_->scaleY()) + 2 * marginY_);
    }
    // With neither a title nor a usable size there is nothing to adjust to, so the picture's own
    // size is used.
    if (adjusts_ && !title_ && (size.width <= 0 || size.height <= 0))
        size = backgrounds_[0]->originalSize();
    setContentSize(size);
    for (auto& bg : backgrounds_) {
        if (!bg) continue;
        bg->setContentSize(size);
        bg->setPosition(size.width / 2, size.height / 2);
    }
    if (title_) title_->setPosition(size.width / 2, size.height / 2);
}

PushButton::State PushButton::state() const {
    if (!enabled_) return State::Disabled;
    return highlighted_ ? State::Highlighted : State::Normal;
}

// A state with a background of its own is shown untinted. Otherwise the normal background stands
// in, and the tint darkens it to mark the state.
NineSliceSprite* PushButton::currentBackground(Color3B* tint) const {
    *tint = Color3B(255, 255, 255);
    const State s = state();
    if (backgrounds_[int(s)]) return backgrounds_[int(s)].get();
    if (s == State::Highlighted) *tint = kHighlightTint;
    if (s == State::Disabled) *tint = kDisabledTint;
    return backgrounds_[0].get();
}

void PushButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    markChanged();
    // Ends the press as well: with tracking_ cleared, the rest of the touch is ignored, even if
    // the button is enabled again before it ends.
    if (!enabled) {
        highlighted_ = false;
        tracking_ = false;
    }
}

bool PushButton::touchBegan(const Touch& touch) {
    if (!enabled_ || tracking_ || !touchReaches(touch.location) || !hitTest(touch.location))
        return false;
    tracking_ = true;
    highlighted_ = true;
    return true;
}

void PushButton::touchMoved(const Touch& touch) {
    if (!tracking_ || passDragToAncestor(touch)) return;
    // Sliding off only removes the highlight; the touch is still tracked, so sliding back on
    // restores it.
    highlighted_ = enabled_ && hitTest(touch.location);
}

void PushButton::touchEnded(const Touch& touch) {
    if (!tracking_) return;
    // The press is cleared before fire(), so the callback finds the button at rest and nothing
    // here touches it afterwards.
    tracking_ = false;
    highlighted_ = false;
    if (hitTest(touch.location)) fire();
}

void PushButton::pressByKey() {
    fire();
}

std::string PushButton::defaultSpokenText() const {
    return title_ && !title_->text().empty() ? title_->text() + ", button" : std::string();
}

void PushButton::fire() {
    if (!enabled_ || !onTouchUpInside_) return;
    RefPtr<PushButton> keep(this);  // the callback may remove the button
    // A copy runs, so the callback may replace onTouchUpInside_ without destroying itself.
    Callback cb = onTouchUpInside_;
    cb(this);
}

void PushButton::touchCancelled(const Touch& touch) {
    tracking_ = false;
    highlighted_ = false;
}

void PushButton::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (auto& bg : backgrounds_)
        if (bg) bg->setOpacity(opacity);
    if (title_) title_->setOpacity(opacity);
}

// The colour is only stored; draw() multiplies it into the background, and the title keeps its own
// colour.
void PushButton::setColor(const Color3B& color) {
    Node::setColor(color);
}

void PushButton::onExit() {
    // Drops a press whose end may never arrive; with tracking_ left set, touchBegan() would refuse
    // later touches.
    tracking_ = false;
    highlighted_ = false;
    TouchNode::onExit();
}

void PushButton::draw(Renderer& renderer, const Affine& toWorld) {
    Color3B tint;
    NineSliceSprite* bg = currentBackground(&tint);
    // Set at every draw because one normal background may serve several states, each with another
    // tint.
    bg->setColor(multiply(color(), tint));
    bg->visit(renderer, toWorld);
    if (title_) title_->visit(renderer, toWorld);
}

std::string PushButton::pictureName() const {
    Color3B tint;
    return currentBackground(&tint)->pictureName();
}

bool PushButton::textContent(std::string* text) const {
    if (!title_) return false;
    *text = title_->text();
    return true;
}

}  // namespace gfx
