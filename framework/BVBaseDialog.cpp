/*
 * Runs a modal dialog through the states Idle, Entering, Shown and Dismissing. start() attaches
 * the dialog to its parent and runs two sequences side by side, a fade on the dialog and a
 * movement on the box; dismiss() replaces both with their hiding counterparts. The callbacks at
 * the end of the box's sequence, not the backdrop's, move the state on, switch the parent's input
 * and finally detach the dialog and report. The shelf requests hang on onEnter() and onExit()
 * instead, so they follow the dialog's presence in the scene and not its state.
 */
#include "framework/BVBaseDialog.h"

#include <cstring>
#include <typeinfo>

#include "framework/BVServerHelper.h"
#include "gfx/Actions.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Menu.h"
#include "gfx/NotificationCenter.h"
#include "gfx/Speech.h"

namespace bv {
namespace {

ShelfControl defaultShelf;
// One control serves all dialogs. It is never null, because setShelfControl() turns null into the
// default, so onEnter() and onExit() use it unchecked.
ShelfControl* shelf = &defaultShelf;

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void logFailedCheck(const char* file, const char* function, int line) {
    gfx::logAt(gfx::LogLevel::Error, gfx::kAssertTag, "%s function:%s line:%d", baseName(file),
               function, line);
}

// Scales its node from the scale it starts at to popTargetScale(), read at every step, so a
// window resized during the animation moves the end point with it.
class PopScaleAction : public gfx::IntervalAction {
  public:
    explicit PopScaleAction(float duration) : gfx::IntervalAction(duration) {}
    void start(gfx::Node* target) override {
        gfx::IntervalAction::start(target);
        // Read when the action starts, not when it is built, so the animation begins from whatever
        // scale the box then has.
        from_ = gfx::Vec2(target->scaleX(), target->scaleY());
    }
    void update(float t) override {
        gfx::Vec2 to = BVBaseDialog::popTargetScale();
        // With a start of 0 and a target of 0.8, t = 0.5 gives 0.4. The back easing takes t past 1
        // for a while, so the box overshoots its target before settling on it.
        target_->setScale(from_.x + (to.x - from_.x) * t, from_.y + (to.y - from_.y) * t);
    }

  private:
    gfx::Vec2 from_;
};

}  // namespace

// A non-fatal check: logs the failed line and leaves the calling function with `fallback`.
#define BV_CHECK(condition, ...)                          \
    do {                                                  \
        if (!(condition)) {                               \
            logFailedCheck(__FILE__, __func__, __LINE__); \
            return __VA_ARGS__;                           \
        }                                                 \
    } while (0)

void ShelfControl::showShelf() {
    BVServerHelper::showShelf();
}

void ShelfControl::hideShelf() {
    BVServerHelper::hideShelf();
}

void BVBaseDialog::setShelfControl(ShelfControl* control) {
    shelf = control ? control : &defaultShelf;
}

BVBaseDialog* BVBaseDialog::create(gfx::Layer* parent, gfx::Node* box) {
    return gfx::createWith(new BVBaseDialog,
                           [&](BVBaseDialog* d) { return d->initWithParentAndBox(parent, box); });
}

BVBaseDialog* BVBaseDialog::create(gfx::Layer* parent, gfx::Node* box, Transition transition) {
    return gfx::createWith(new BVBaseDialog, [&](BVBaseDialog* d) {
        return d->initWithParentAndBoxAndTransition(parent, box, transition);
    });
}

bool BVBaseDialog::initWithParentAndBoxAndTransition(gfx::Layer* parent, gfx::Node* box,
                                                     Transition transition) {
    // Has to be stored before the common init, which places the box through restingPosition() and
    // so depends on the transition.
    transition_ = transition;
    return initWithParentAndBox(parent, box);
}

bool BVBaseDialog::initWithParentAndBox(gfx::Layer* parent, gfx::Node* box) {
    if (!initWithColor(gfx::Color4B(0, 0, 0, dimOpacity_))) return false;
    parentLayer_ = parent;
    box_ = box;
    if (box_) {
        box_->setPosition(restingPosition());
        addChild(box_);
    }
    setTouchPriority(gfx::kModalTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    return true;
}

namespace {

void setMenusEnabled(gfx::Node* node, bool enabled) {
    // The node itself is tested before its children, so a box that is itself a menu is switched as
    // well.
    if (auto* menu = dynamic_cast<gfx::Menu*>(node)) menu->setEnabled(enabled);
    for (gfx::Node* child : node->children()) setMenusEnabled(child, enabled);
}

}  // namespace

void BVBaseDialog::setTouchEnabled(bool enabled) {
    gfx::LayerColor::setTouchEnabled(enabled);
    if (box_) setMenusEnabled(box_, enabled);
}

BVBaseDialog* BVBaseDialog::setDialogListener(DialogListener* listener) {
    listener_ = listener;
    return this;
}

gfx::Vec2 BVBaseDialog::restingPosition() const {
    const gfx::Size& size = contentSize();
    float x = transition_ == Slide ? kSlideFromX : size.width / 2;
    return gfx::Vec2(x, size.height / 2);
}

gfx::Vec2 BVBaseDialog::popTargetScale() {
    gfx::Director& director = gfx::Director::instance();
    gfx::Size design = director.designSize();
    gfx::Size frame = director.frameSize();
    float sx = director.scaleX();
    float sy = director.scaleY();
    // Without usable scales the divisions below would fail, so the box keeps its natural size.
    if (sx <= 0 || sy <= 0) return gfx::Vec2(1, 1);
    // The axis that is stretched more is shrunk to match the other. A 480 x 800 design in a 600 x
    // 800 frame has scales 1.25 and 1; 1.67 >= 1.33 gives (0.8, 1), and 0.8 * 1.25 = 1 equals the
    // vertical scale. In a 480 x 1000 frame the other branch gives (1, 0.8).
    if (design.height / design.width >= frame.height / frame.width) return gfx::Vec2(sy / sx, 1);
    return gfx::Vec2(1, sx / sy);
}

void BVBaseDialog::show(float delay) {
    BV_CHECK(parentLayer_ && box_);
    start(delay, nullptr);
}

void BVBaseDialog::show(gfx::Ref* target, std::function<void(gfx::Ref*)> selector, float delay) {
    BV_CHECK(parentLayer_ && box_);
    // The callback holds a copy of this pointer, so the target lives as long as the action does.
    // If a dismiss cuts the show animation short, the selector never runs.
    gfx::RefPtr<gfx::Ref> kept(target);
    start(delay, gfx::act::callback([kept, selector] {
              if (selector) selector(kept.get());
          }));
}

std::string BVBaseDialog::spokenIntro() const {
    std::string intro;
    for (gfx::Node* child : box_->children()) {
        std::string text;
        if (!child->isVisible() || !child->textContent(&text)) continue;
        const size_t first = text.find_first_not_of(' ');
        // Texts made only of spaces are skipped, so they leave no stray separator: " Paused ", "
        // " and "Resume?" become "Paused. Resume?".
        if (first == std::string::npos) continue;
        text = text.substr(first, text.find_last_not_of(' ') - first + 1);
        intro += (intro.empty() ? "" : ". ") + text;
    }
    return intro;
}

void BVBaseDialog::start(float delay, gfx::Action* beforeModal) {
    // A second show() while the dialog is up or still hiding is ignored; otherwise it would be
    // added to the parent twice.
    if (state_ != State::Idle) return;
    state_ = State::Entering;
    gfx::Speech::instance().say(spokenIntro());
    // An earlier showing leaves the box where its hide ended, at x 2000 or at scale 0, so
    // position, scale and opacity are reset each time. Scale 0 also keeps a popping box invisible
    // during the delay.
    box_->setPosition(restingPosition());
    if (transition_ == Pop) box_->setScale(0);
    parentLayer_->addChild(this, kZOrder);
    setOpacity(0);
    runAction(gfx::act::sequence(
        {gfx::act::delay(delay), gfx::act::fadeTo(kBackdropFadeIn, dimOpacity_)}));
    // Both sequences begin with the same delay, so fade and movement start together. The box
    // decides when the dialog becomes modal: 0.25 s after the delay for Pop, although the backdrop
    // fades for 0.3 s, and 0.5 s for Slide. beforeModal is null when the call came through
    // show(delay).
    box_->runAction(
        gfx::act::sequence({gfx::act::delay(delay), makeShowTransition(), beforeModal,
                            gfx::act::callback([this] { onShowTransitionFinished(); })}));
}

void BVBaseDialog::onShowTransitionFinished() {
    state_ = State::Shown;
    parentLayer_->setTouchEnabled(false);
    parentLayer_->setBackKeyEnabled(false);
}

gfx::Action* BVBaseDialog::makeShowTransition() {
    if (transition_ == Slide)
        return gfx::act::easeSineOut(
            gfx::act::moveTo(kSlideIn, gfx::Vec2(contentSize().width / 2, box_->y())));
    // A plain scale action would fix its end point now; this one asks for the target at every
    // step.
    auto* grow = new PopScaleAction(kPopIn);
    grow->autorelease();
    return gfx::act::easeBackOut(grow);
}

gfx::Action* BVBaseDialog::makeDismissTransition() {
    if (transition_ == Slide)
        return gfx::act::easeOut(gfx::act::moveTo(kSlideOut, gfx::Vec2(kSlideToX, box_->y())),
                                 1.0f);
    return gfx::act::scaleTo(kPopOut, 0, 0);
}

void BVBaseDialog::dismiss(int result) {
    BV_CHECK(box_);
    if (state_ != State::Entering && state_ != State::Shown) return;
    state_ = State::Dismissing;
    result_ = result;
    // A dismiss during the show animation replaces it.
    stopAllActions();
    // The box carries its own sequence. Left running, its last callback would set the state to
    // Shown and switch the parent's input off in the middle of the hide.
    box_->stopAllActions();
    runAction(gfx::act::fadeTo(kBackdropFadeOut, 0));
    // The box's sequence also ends the showing. A Pop hide takes 0.15 s, so the dialog leaves with
    // the backdrop's 0.2 s fade three quarters done; a Slide hide takes 0.4 s and lets it finish.
    box_->runAction(gfx::act::sequence({makeDismissTransition(),
                                        gfx::act::callback([this] { onHideTransitionFinished(); }),
                                        gfx::act::callback([this] { dismissCallback(); })}));
}

bool BVBaseDialog::parentHasOtherShownDialog() const {
    if (!parentLayer_) return false;
    for (gfx::Node* child : parentLayer_->children()) {
        auto* other = dynamic_cast<BVBaseDialog*>(child);
        // Only a dialog in state Shown counts. One still entering switches the parent off itself
        // when its animation ends.
        if (other && other != this && other->isShown()) return true;
    }
    return false;
}

void BVBaseDialog::onHideTransitionFinished() {
    // Another dialog still up keeps the parent inert; its own hide brings the parent back.
    if (!parentLayer_ || parentHasOtherShownDialog()) return;
    parentLayer_->setTouchEnabled(true);
    parentLayer_->setBackKeyEnabled(true);
}

void BVBaseDialog::dismissCallback() {
    // The parent may hold the last reference, and removal would then destroy the dialog before the
    // state change and the report below.
    gfx::RefPtr<BVBaseDialog> self(this);
    removeFromParent(true);
    // Must come before the listener is called: a listener that shows this same dialog again would
    // otherwise be turned away by start().
    state_ = State::Idle;
    if (listener_) listener_->onDismiss(this, result_);
}

bool BVBaseDialog::wheelScrolled(const gfx::Vec2& location, float notches) {
    gfx::Touch touch;
    // All three points are the same, so the wheel goes through the same hit test as a touch that
    // has not moved. The number of notches plays no part.
    touch.location = touch.previous = touch.start = location;
    return touchBegan(touch);
}

bool BVBaseDialog::touchBegan(const gfx::Touch& touch) {
    BV_CHECK(box_, false);
    // An exact type match: a class derived from gfx::Menu is treated as an ordinary panel and
    // tested by its bounding box. Items are tested in the box's own coordinates, while the box
    // itself is tested in the dialog's, since it is the dialog's child.
    if (typeid(*box_) == typeid(gfx::Menu)) {
        gfx::Vec2 local = box_->toLocal(touch.location);
        for (gfx::MenuItem* item : static_cast<gfx::Menu*>(box_)->items())
            if (item->boundingBox().contains(local)) return false;
        return true;
    }
    return !box_->boundingBox().contains(toLocal(touch.location));
}

void BVBaseDialog::backKeyPressed() {
    dismiss(0);
}

void BVBaseDialog::onFrameResized() {
    // Entering: the show animation follows the target itself; dismissing: it shrinks to 0.
    if (state_ == State::Shown && transition_ == Pop && box_) {
        gfx::Vec2 scale = popTargetScale();
        box_->setScale(scale.x, scale.y);
    }
}

void BVBaseDialog::onEnter() {
    gfx::LayerColor::onEnter();
    // The callback captures this, so the registration must end with onExit(); a notification after
    // the dialog's destruction would reach a dead object.
    gfx::NotificationCenter::instance().addObserver(this, gfx::kFrameSizeChanged,
                                                    [this](gfx::Ref*) { onFrameResized(); });
    shelf->hideShelf();
}

void BVBaseDialog::onExit() {
    gfx::NotificationCenter::instance().removeObserver(this, gfx::kFrameSizeChanged);
    if (parentLayer_) {
        bool otherDialog = false;
        // Unlike parentHasOtherShownDialog(), this counts siblings in any state, so the shelf
        // stays hidden while another dialog is still entering or leaving.
        for (gfx::Node* child : parentLayer_->children())
            if (child != this && dynamic_cast<BVBaseDialog*>(child)) otherDialog = true;
        if (!otherDialog) shelf->showShelf();
    }
    gfx::LayerColor::onExit();
}

}  // namespace bv
