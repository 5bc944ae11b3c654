#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/Actions.h"
#include "render/Renderer.h"

namespace gfx {

namespace {
constexpr int kScrollActionTag = 0x5C0011;
}

ScrollView::ScrollView() : touch_(this, 0, true) {}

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
    if (!container) container = Node::create();
    if (container == container_) return;
    if (container_) removeChild(container_, true);
    container_ = container;
    container->setAnchor(Vec2(0, 0));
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
    return Vec2(0, contentSize().height - h);
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

float ScrollView::clampY(float y) const {
    const float a = minContainerOffset().y, b = maxContainerOffset().y;
    return std::clamp(y, std::min(a, b), std::max(a, b));
}

void ScrollView::stopAnimation() { container_->stopActionByTag(kScrollActionTag); }

bool ScrollView::isAnimating() const { return container_->actionByTag(kScrollActionTag) != nullptr; }

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated)
        setContentOffsetInDuration(offset, kAnimationSeconds);
    else {
        stopAnimation();
        container_->setPosition(0, clampY(offset.y));
    }
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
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

Vec2 ScrollView::contentOffset() const { return container_->position(); }

void ScrollView::updateLimits() {
    if (isAnimating()) return;  // the animation already heads for a clamped offset
    container_->setPosition(0, clampY(container_->y()));
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) tracking_ = dragging_ = false;
}

bool ScrollView::viewContains(const Vec2& world) const {
    const Rect r = nodeToWorld().applyToRect(Rect(0, 0, contentSize().width, contentSize().height));
    return r.contains(world);
}

bool ScrollView::touchBegan(const Touch& touch) {
    if (!touchEnabled_ || tracking_ || !touchReaches(this, touch.location) ||
        !viewContains(touch.location))
        return false;
    tracking_ = true;
    dragging_ = false;
    return true;
}

void ScrollView::touchMoved(const Touch& touch) {
    if (!tracking_) return;
    const Vec2 now = toLocal(touch.location);
    float from = toLocal(touch.previous).y;
    if (!dragging_) {
        const Vec2 start = toLocal(touch.start);
        if ((now - start).length() < kDragThreshold) return;
        dragging_ = true;
        stopAnimation();
        from = start.y;  // the drag takes the slack of the threshold along
    }
    const float dy = now.y - from;
    container_->setPosition(0, clampY(container_->y() + dy));
}

void ScrollView::touchEnded(const Touch& touch) { tracking_ = dragging_ = false; }

void ScrollView::touchCancelled(const Touch& touch) { tracking_ = dragging_ = false; }

void ScrollView::onEnter() {
    Node::onEnter();
    touch_.enter();
}

void ScrollView::onExit() {
    tracking_ = dragging_ = false;
    touch_.leave();
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!isVisible()) return;
    const Affine toWorld = parentToWorld * nodeToParent();
    renderer.pushClip(toWorld.applyToRect(Rect(0, 0, contentSize().width, contentSize().height)));
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace gfx
