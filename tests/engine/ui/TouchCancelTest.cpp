/*
 * Cancels touches by calling the dispatcher directly, in the middle of a press or a drag begun
 * through the host. A cancelled press must clear the pressed look without firing and leave the
 * widget ready for the next tap; a cancelled drag must end without a fling.
 */
#include "UiTestSupport.h"
#include "gfx/ScrollView.h"

namespace gfx::test {
namespace {

class SceneTouchCancel : public UiTest {
  protected:
    void cancel(float x, float y) {
        Director::instance().touchDispatcher().touchCancelled(0, Vec2(x, y));
    }
};

TEST_F(SceneTouchCancel, PressedWidgetLetsGoWithoutFiring) {
    for (const PressableWidget& c : pressableWidgets(assetDir)) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        Node* widget = c.make(Vec2(512, 300), &fired);
        layer->addChild(widget);
        host->advance(0);
        host->touchBegin(512, 300);
        cancel(512, 300);
        EXPECT_FALSE(c.pressed(widget));
        EXPECT_EQ(fired, 0);
        host->tap(512, 300);  // not left holding the cancelled touch
        EXPECT_EQ(fired, 1);
        widget->removeFromParent();
    }
}

TEST_F(SceneTouchCancel, CancelledDragDoesNotFling) {
    ScrollView* view = ScrollView::create(Size(200, 300));
    view->container()->setContentSize(Size(200, 900));
    view->setPosition(100, 100);
    layer->addChild(view);
    host->advance(0);
    host->touchBegin(200, 150);
    // Five moves of 20 units, 1/60 s apart, make 1200 units a second. Released normally at such a
    // speed the view would be expected to carry on, so its standing still is due to the cancel.
    for (int y = 170; y <= 250; y += 20) {
        host->step(1.0f / 60);
        host->touchMove(200, float(y));
    }
    ASSERT_TRUE(view->isDragging());
    cancel(200, 250);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isDecelerating());
}

}  // namespace
}  // namespace gfx::test
