#pragma once
// The modal dialog base: a black backdrop over the whole screen, a panel (the box) that pops
// or slides in and out, modality over the parent layer, the back key closing with result 0,
// and one report of the result once the dialog has gone.
//
// Contract:
// - create/initWithParentAndBox place the box and make it the dialog's child; nothing shows
//   until show(). Showing adds the dialog to the parent layer at z-order INT_MAX; the parent
//   keeps taking input until the show animation has ended, then its touch and back key are
//   switched off. After every hide they are switched on again, unless another dialog of the
//   same parent is still fully shown (the parent stays inert under it).
// - While on screen the dialog is the first touch receiver (priority -INT_MAX, swallowing). It
//   claims, and so swallows, every touch outside its panel (for a box that is exactly a
//   gfx::Menu: every touch on none of its items); touches on the panel go on to the widgets.
// - dismiss(result) runs the hide animation, removes the dialog and then calls the listener's
//   onDismiss(dialog, result), after the parent is live again, so a listener may open the next
//   dialog at once. One showing reports exactly once: a dismiss while a hide runs, or while
//   the dialog is not showing, is ignored; a dismiss during the show animation stops it.
// - A dialog kept alive by its opener may be shown again after it has gone.
// - A popping box keeps its proportions when the window is resized while the dialog is up: at
//   rest it takes the new popTargetScale() at once (on the engine's kFrameSizeChanged), and a
//   running show animation ends on the target of the moment.
// - Entering the screen asks the host to hide its promotional shelf; the last dialog of a
//   parent to leave asks to show it again.
// - A failed precondition (no parent or box) logs "%s function:%s line:%d" and the operation
//   does nothing.
// Neither the parent layer nor the listener is retained.

#include <climits>
#include <functional>
#include <string>

#include "gfx/Action.h"
#include "gfx/Layer.h"

namespace bv {

class BVBaseDialog;

class DialogListener {
  public:
    virtual ~DialogListener() = default;
    virtual void onDismiss(BVBaseDialog* dialog, int result) = 0;
};

// Where the dialogs' shelf requests go. The default forwards to BVServerHelper.
class ShelfControl {
  public:
    virtual ~ShelfControl() = default;
    virtual void showShelf();
    virtual void hideShelf();
};

class BVBaseDialog : public gfx::LayerColor {
  public:
    enum Transition { Pop = 0, Slide = 1 };

    static constexpr int kZOrder = INT_MAX;
    static constexpr float kBackdropFadeIn = 0.3f;
    static constexpr float kBackdropFadeOut = 0.2f;
    static constexpr float kPopIn = 0.25f;
    static constexpr float kPopOut = 0.15f;
    static constexpr float kSlideIn = 0.5f;
    static constexpr float kSlideOut = 0.4f;
    static constexpr float kSlideFromX = -1000;
    static constexpr float kSlideToX = 2000;

    static BVBaseDialog* create(gfx::Layer* parent, gfx::Node* box);
    static BVBaseDialog* create(gfx::Layer* parent, gfx::Node* box, Transition transition);
    bool initWithParentAndBoxAndTransition(gfx::Layer* parent, gfx::Node* box,
                                           Transition transition);
    bool initWithParentAndBox(gfx::Layer* parent, gfx::Node* box);

    gfx::Layer* getParentLayer() const { return parentLayer_; }
    gfx::Node* getBox() const { return box_; }
    Transition getTransition() const { return transition_; }
    BVBaseDialog* setDialogListener(DialogListener* listener);
    DialogListener* getDialogListener() const { return listener_; }
    int getResult() const { return result_; }
    // From the end of the show animation until a dismiss starts.
    bool isShown() const { return state_ == State::Shown; }
    // Added to the parent and not yet dismissed.
    bool isShowing() const { return state_ == State::Entering || state_ == State::Shown; }

    // Shows the dialog after `delay` seconds.
    virtual void show(float delay);
    virtual void show() { show(0); }
    // As show(delay); `selector(target)` runs when the show animation has ended, just before
    // the dialog becomes modal. The target is kept alive until then.
    virtual void show(gfx::Ref* target, std::function<void(gfx::Ref*)> selector, float delay);
    virtual void dismiss(int result);
    virtual void onShowTransitionFinished();
    virtual gfx::Action* makeShowTransition();
    virtual gfx::Action* makeDismissTransition();
    void onHideTransitionFinished();
    void dismissCallback();

    // What the speech says as the dialog starts showing (Speech.h). By default the texts shown
    // directly on the box (its title and message), in child order.
    virtual std::string spokenIntro() const;

    // The scale that undoes the screen's non-uniform stretch (1 x 1 when it is uniform), for
    // the current frame size.
    static gfx::Vec2 popTargetScale();

    // Tests route the shelf requests of every dialog through `control`; null restores the
    // default. Not owned.
    static void setShelfControl(ShelfControl* control);

    // The menus of the box follow the touch switch, so that while a dialog over this one makes
    // it inert, taps let through to the menus beneath (a panel over the panel's buttons) press
    // none of its items.
    void setTouchEnabled(bool enabled) override;
    bool touchBegan(const gfx::Touch& touch) override;
    // Outside the box the wheel stops here, as touches do; inside it goes on to the box's views.
    bool wheelScrolled(const gfx::Vec2& location, float notches) override;
    void backKeyPressed() override;
    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "BVBaseDialog"; }

  protected:
    BVBaseDialog() = default;
    // The frame size changed while the dialog is in the scene: a resting popped box takes the
    // new target scale.
    virtual void onFrameResized();
    // The backdrop's opacity once the dialog is fully shown.
    uint8_t dimOpacity_ = 160;

  private:
    enum class State { Idle, Entering, Shown, Dismissing };
    void start(float delay, gfx::Action* beforeModal);
    gfx::Vec2 restingPosition() const;
    bool parentHasOtherShownDialog() const;

    gfx::Node* box_ = nullptr;
    gfx::Layer* parentLayer_ = nullptr;
    DialogListener* listener_ = nullptr;
    int result_ = 0;
    Transition transition_ = Pop;
    State state_ = State::Idle;
};

}  // namespace bv
