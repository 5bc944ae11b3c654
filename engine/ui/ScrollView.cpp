/*
 * Moves a container vertically inside a clipped view, by finger, wheel, animation or the glide
 * after a fling. Whatever the source, the container's y passes through clampY() and its x is set
 * to 0. A drag begins only past a threshold, then follows the finger and records samples, from
 * which touchEnded() computes the velocity that update() wears down. Glide and animation both
 * write the position, so starting one, or a drag, stops what would compete with it.
 */
#include "gfx/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "gfx/Actions.h"
#include "gfx/Director.h"
#include "gfx/Renderer.h"

namespace gfx {

namespace {
// The tag finds this view's own scroll animation, leaving other actions on the container alone.
constexpr int kScrollActionTag = 0x5C0011;
}

ScrollView::ScrollView() : TouchNode(0, true) {}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createWith(new ScrollView,
                      [&](ScrollView* v) { return v->initWithViewSize(viewSize, container); });
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!init()) return false;
    setAnchor(Vec2(0, 0));
    setContentSize(viewSize);
    setContainer(container);
    return true;
}

ScrollView::~ScrollView() = default;

void ScrollView::setContainer(Node* container) {
    // An empty node replaces null, because the other methods use container_ without checking it.
    if (!container) container = Node::create();
    if (container == container_) return;
    if (container_) removeChild(container_, true);
    container_ = container;
    container->setAnchor(Vec2(0, 0));
    // The height is kept from the container; updateLimits() then clamps it to this view.
    container->setPosition(0, container->y());
    addChild(container);
    updateLimits();
}

void ScrollView::setViewSize(const Size& size) {
    setContentSize(size);
    updateLimits();
}

Vec2 ScrollView::minContainerOffset() const {
    const float h = container_->contentSize().height * container_->scaleY();
    // A view 300 high with content 1000 high gives -700, where the content's top meets the view's
    // top. At 0 its bottom meets the view's bottom.
    return Vec2(0, contentSize().height - h);
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2(0, 0);
}

float ScrollView::clampY(float y) const {
    const float a = minContainerOffset().y, b = maxContainerOffset().y;
    // Content shorter than the view turns the limits round: 300 - 200 gives a minimum of 100 above
    // the maximum of 0. std::clamp needs them in order, hence the min and max.
    return std::clamp(y, std::min(a, b), std::max(a, b));
}

void ScrollView::stopAnimation() {
    container_->stopActionByTag(kScrollActionTag);
}

void ScrollView::stopDeceleration() {
    // A velocity other than zero goes together with a scheduled update, so zero means there is
    // nothing to unschedule.
    if (velocity_ == 0) return;
    velocity_ = 0;
    unscheduleUpdate();
}

void ScrollView::setDecelerationEnabled(bool enabled) {
    decelerates_ = enabled;
    if (!enabled) stopDeceleration();
}

void ScrollView::sample(float y) {
    const int n = int(sizeof samples_ / sizeof samples_[0]);
    // When full, the oldest sample is dropped and the rest move down, which keeps them in order of
    // time for touchEnded().
    if (sampleCount_ == n) {
        for (int i = 1; i < n; ++i) samples_[i - 1] = samples_[i];
        --sampleCount_;
    }
    samples_[sampleCount_++] = Sample{Director::instance().time(), y};
}

void ScrollView::update(float dt) {
    if (velocity_ == 0 || dt <= 0) return;
    const float wanted = container_->y() + velocity_ * dt;
    const float kept = clampY(wanted);
    container_->setPosition(0, kept);
    // Exponential friction: the speed falls to a tenth in about 0.4 s.
    velocity_ *= std::exp(-5.75f * dt);
    // Ends the glide at a limit, where further motion would be clamped away, or once it is too
    // slow to matter.
    if (kept != wanted || std::fabs(velocity_) < kMinFlingSpeed / 4) stopDeceleration();
}

bool ScrollView::isAnimating() const {
    return container_->actionByTag(kScrollActionTag) != nullptr;
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    stopDeceleration();
    if (animated)
        setContentOffsetInDuration(offset, kAnimationSeconds);
    else {
        stopAnimation();
        container_->setPosition(0, clampY(offset.y));
    }
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    stopDeceleration();
    // An older animation would otherwise go on writing the position against the new target.
    stopAnimation();
    Vec2 target(0, clampY(offset.y));
    if (seconds <= 0) {
        container_->setPosition(target);
        return;
    }
    IntervalAction* move = act::easeOut(act::moveTo(seconds, target), 2.0f);
    move->setTag(kScrollActionTag);
    container_->runAction(move);
}

Vec2 ScrollView::contentOffset() const {
    return container_->position();
}

void ScrollView::updateLimits() {
    if (isAnimating()) return;  // the animation already heads for a clamped offset
    container_->setPosition(0, clampY(container_->y()));
}

void ScrollView::setTouchEnabled(bool enabled) {
    if (!enabled) {
        tracking_ = dragging_ = false;
        stopDeceleration();
    }
    TouchNode::setTouchEnabled(enabled);
}

bool ScrollView::viewContains(const Vec2& world) const {
    const Rect r = nodeToWorld().applyToRect(Rect(0, 0, contentSize().width, contentSize().height));
    return r.contains(world);
}

bool ScrollView::wheelScrolled(const Vec2& location, float notches) {
    if (!isTouchEnabled() || tracking_ || !touchReaches(location) || !viewContains(location))
        return false;
    // Starts from where a running animation is heading, so quick notches add up.
    const float from = isAnimating() ? wheelTarget_ : container_->position().y;
    // The clamped target is what gets stored, so notches beyond a limit don't pile up and have to
    // be undone when turning back.
    wheelTarget_ = clampY(from + notches * kWheelStep);
    setContentOffset(Vec2(0, wheelTarget_), true);
    return true;
}

bool ScrollView::touchBegan(const Touch& touch) {
    if (!isTouchEnabled() || tracking_ || !touchReaches(touch.location) ||
        !viewContains(touch.location))
        return false;
    beginTracking(touch);
    return true;
}

void ScrollView::beginTracking(const Touch& touch) {
    tracking_ = true;
    dragging_ = false;
    // A touch halts the glide at once, but a running animation goes on until a real drag begins.
    stopDeceleration();
    sampleCount_ = 0;
    // Sampling starts at the touch's first point, so an adopted drag is measured from where the
    // finger went down.
    sample(toLocal(touch.start).y);
}

bool ScrollView::pastDragThreshold(const Touch& touch) const {
    return std::fabs(toLocal(touch.location).y - toLocal(touch.start).y) >= kDragThreshold;
}

// Takes over a touch that began on another node. The start point decides whether it belongs to
// this view, and the move is applied at once so that the distance already covered isn't lost.
bool ScrollView::adoptDrag(const Touch& touch) {
    if (!isTouchEnabled() || tracking_ || !touchReaches(touch.start) ||
        !viewContains(touch.start) || !pastDragThreshold(touch))
        return false;
    beginTracking(touch);
    touchMoved(touch);
    return true;
}

void ScrollView::touchMoved(const Touch& touch) {
    if (!tracking_) return;
    const Vec2 now = toLocal(touch.location);
    float from = toLocal(touch.previous).y;
    if (!dragging_) {
        // Below the threshold nothing moves or is sampled, so a tap with a slight tremor doesn't
        // scroll.
        if (!pastDragThreshold(touch)) return;
        const Vec2 start = toLocal(touch.start);
        dragging_ = true;
        stopAnimation();
        from = start.y;  // the drag takes the slack of the threshold along
    }
    const float dy = now.y - from;
    // If the finger started at 100 and first passes the threshold at 115, the content moves by all
    // 15 in this step.
    container_->setPosition(0, clampY(container_->y() + dy));
    sample(now.y);
}

void ScrollView::touchEnded(const Touch& touch) {
    // Read before the flags are cleared on the next line.
    const bool fling = tracking_ && dragging_ && decelerates_;
    tracking_ = dragging_ = false;
    if (!fling || sampleCount_ < 2) return;
    // Speed over the last tenth of a second of the drag.
    const double now = Director::instance().time();
    int first = sampleCount_ - 1;
    while (first > 0 && now - samples_[first - 1].time <= 0.1) --first;
    // With samples at 0.00, 0.95 and 1.00 s and a release at 1.02 s, the one at 0.95 is the
    // earliest used. If y went from 40 to 60 since then, the speed is 20 / 0.05 = 400.
    const Sample& a = samples_[first];
    const Sample& b = samples_[sampleCount_ - 1];
    const double span = b.time - a.time;
    // A finger that rested before lifting leaves only the last sample in reach, so the span is
    // zero and there is no fling.
    if (span <= 0) return;
    const float v = float((b.y - a.y) / span);
    if (std::fabs(v) < kMinFlingSpeed) return;
    velocity_ = v;
    scheduleUpdate();
}

void ScrollView::touchCancelled(const Touch& touch) {
    tracking_ = dragging_ = false;
}

void ScrollView::onExit() {
    tracking_ = dragging_ = false;
    stopDeceleration();
    TouchNode::onExit();
}

void ScrollView::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!isVisible()) return;
    const Affine toWorld = parentToWorld * nodeToParent();
    // The clip is in world space and needs this node's own transform included, while Node::visit()
    // is handed the parent's. Each push needs its pop, or later nodes would be clipped as well.
    renderer.pushClip(toWorld.applyToRect(Rect(0, 0, contentSize().width, contentSize().height)));
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace gfx
