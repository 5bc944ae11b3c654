#pragma once
// A vertically scrolling view onto a taller container node, clipped to the view.
//
// Contract:
// - The view's content size is its visible size; the container is its only scrolled child,
//   with anchor (0, 0), and the content offset is the container's position. Limits in y:
//   minContainerOffset() = view height - container height (the container's top at the view's
//   top) and maxContainerOffset() = 0 (its bottom at the view's bottom). Offsets given to
//   setContentOffset are kept between the two (whichever order they are in when the container
//   is shorter than the view); x stays 0.
// - Drawing is clipped to the view's rectangle with the renderer's clip rect; touches outside
//   it do not reach the container's widgets.
// - With touch enabled (the default) a touch that begins inside the view is claimed
//   (swallowing, touchPriority() 0 by default; menus inside run earlier at -128) and drags
//   the container, clamped to the limits, once the finger has moved kDragThreshold (10 design
//   units, vertically in the view's own space) from where it went down.
// - A touch that began on a widget inside the container (a menu item, a push button, a text
//   box) stays the widget's while it moves less than kDragThreshold, so a tap still presses
//   it; past that the view takes the drag over (adoptDrag), the widget's press is cancelled
//   without firing, and the container follows the finger from where it went down. Widgets call
//   updateLimits() after changing the container's size to bring the offset back within the limits.
// - Animated offsets run as an action on the container; a drag or a new offset stops it.
// - A drag released while moving carries on and slows down (deceleration) until it stops or
//   meets a limit; a new touch or offset stops it. It runs on the game clock, so headless runs
//   repeat exactly.

#include "gfx/Node.h"
#include "gfx/Ref.h"
#include "gfx/TouchNode.h"

namespace gfx {

class ScrollView : public TouchNode {
  public:
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container);
    ~ScrollView() override;

    // Replaces the container (a plain Node is made when null).
    void setContainer(Node* container);
    Node* container() const { return container_; }
    void setViewSize(const Size& size);
    const Size& viewSize() const { return contentSize(); }

    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 contentOffset() const;
    // Clamps the current offset after the container changed size.
    void updateLimits();
    bool isAnimating() const;

    void setTouchEnabled(bool enabled) override;
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return velocity_ != 0; }
    void setDecelerationEnabled(bool enabled);

    // Whether the world point lies inside the visible rectangle (axis-aligned bounds).
    bool viewContains(const Vec2& world) const;
    // Hides its container's widgets from touches outside the visible rectangle.
    bool clipsTouchAt(const Vec2& world) const override { return !viewContains(world); }

    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    bool adoptDrag(const Touch& touch) override;
    // Over the visible rectangle, while touch is on: moves the offset kWheelStep per notch,
    // animated and clamped to the limits.
    bool wheelScrolled(const Vec2& location, float notches) override;

    void onExit() override;
    void visit(Renderer& renderer, const Affine& parentToWorld) override;
    const char* typeName() const override { return "ScrollView"; }

    // Seconds of an animated setContentOffset.
    static constexpr float kAnimationSeconds = 0.15f;
    // Release speeds (design units per second) below this stop at once.
    static constexpr float kMinFlingSpeed = 60.0f;
    // Design units one notch of a mouse wheel scrolls.
    static constexpr float kWheelStep = 60.0f;

    void update(float dt) override;

  protected:
    ScrollView();

  private:
    float clampY(float y) const;
    bool pastDragThreshold(const Touch& touch) const;
    void beginTracking(const Touch& touch);
    void stopAnimation();
    void stopDeceleration();
    void sample(float y);

    Node* container_ = nullptr;  // a child
    float wheelTarget_ = 0;      // the offset the last wheel notch set off towards
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerates_ = true;
    float velocity_ = 0;  // design units per second, while decelerating
    // Recent finger positions (local y) with their game times, for the release speed.
    struct Sample {
        double time;
        float y;
    };
    Sample samples_[8];
    int sampleCount_ = 0;
};

}  // namespace gfx
