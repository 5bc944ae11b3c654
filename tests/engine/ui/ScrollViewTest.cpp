#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "gfx/Menu.h"
#include "gfx/ScrollView.h"

namespace gfx::test {
namespace {

// A view of 200 x 300 at (100, 100) onto a container 900 high: red at the bottom 450, blue
// above.
class SceneScrollView : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        view = ScrollView::create(Size(200, 300));
        view->setPosition(100, 100);
        Node* c = view->container();
        c->setContentSize(Size(200, 900));
        LayerColor* lower = LayerColor::create(Color4B(255, 0, 0, 255), 200, 450);
        LayerColor* upper = LayerColor::create(Color4B(0, 0, 255, 255), 200, 450);
        upper->setPosition(0, 450);
        c->addChild(lower);
        c->addChild(upper);
        layer->addChild(view);
        host->advance(0);
    }
    ScrollView* view = nullptr;
};

TEST_F(SceneScrollView, OffsetsStayBetweenTheLimits) {
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -600));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    struct Case {
        float asked, kept;
    } cases[] = {{-300, -300}, {-601, -600}, {50, 0}, {-600, -600}, {0, 0}};
    for (const Case& c : cases) {
        view->setContentOffset(Vec2(17, c.asked));
        EXPECT_EQ(view->contentOffset(), Vec2(0, c.kept)) << c.asked;
    }
    // A container shorter than the view may sit anywhere between its top and bottom limits.
    view->container()->setContentSize(Size(200, 100));
    view->updateLimits();
    EXPECT_EQ(view->minContainerOffset().y, 200);
    view->setContentOffset(Vec2(0, 500));
    EXPECT_EQ(view->contentOffset().y, 200);
    // Shrinking the container pulls the offset back within the limits.
    view->container()->setContentSize(Size(200, 900));
    view->setContentOffset(Vec2(0, -600));
    view->container()->setContentSize(Size(200, 500));
    view->updateLimits();
    EXPECT_EQ(view->contentOffset().y, -200);
}

TEST_F(SceneScrollView, AnimatedOffsetArrivesAfterItsDuration) {
    view->setContentOffset(view->minContainerOffset());
    view->setContentOffset(view->maxContainerOffset(), true);
    EXPECT_TRUE(view->isAnimating());
    host->step(1.0f / 60 * 4);
    const float mid = view->contentOffset().y;
    EXPECT_GT(mid, -600);
    EXPECT_LT(mid, 0);
    host->step(ScrollView::kAnimationSeconds);
    EXPECT_EQ(view->contentOffset().y, 0);
    EXPECT_FALSE(view->isAnimating());
    // Animated targets are clamped too.
    view->setContentOffset(Vec2(0, -5000), true);
    host->step(0.5f);
    EXPECT_EQ(view->contentOffset().y, -600);
}

TEST_F(SceneScrollView, DraggingMovesTheContainerWithinLimits) {
    view->setDecelerationEnabled(false);
    view->setContentOffset(Vec2(0, -600));
    host->drag(200, 150, 200, 250, 0.2f);
    EXPECT_NEAR(view->contentOffset().y, -500, 0.01);
    host->drag(200, 250, 200, 200, 0.2f);
    EXPECT_NEAR(view->contentOffset().y, -550, 0.01);
    host->drag(200, 110, 200, 390, 0.2f);
    host->drag(200, 110, 200, 390, 0.2f);  // would pass the end
    EXPECT_EQ(view->contentOffset().y, 0);
    // A drag starting outside the view does nothing; so does one while touch is off.
    host->drag(500, 150, 500, 50, 0.2f);
    EXPECT_EQ(view->contentOffset().y, 0);
    view->setTouchEnabled(false);
    host->drag(200, 390, 200, 150, 0.2f);
    EXPECT_EQ(view->contentOffset().y, 0);
}

TEST_F(SceneScrollView, TheMouseWheelOverTheViewScrollsItWithinLimits) {
    const float step = ScrollView::kWheelStep;
    view->setContentOffset(Vec2(0, -600));
    // Towards the user: further down the container, that is a higher offset.
    host->wheel(200, 250, 1);
    host->step(0.5f);
    EXPECT_EQ(view->contentOffset().y, -600 + step);
    // Notches in quick succession add up before the animation ends.
    host->wheel(200, 250, 1);
    host->wheel(200, 250, 2);
    host->step(0.5f);
    EXPECT_EQ(view->contentOffset().y, -600 + 4 * step);
    host->wheel(200, 250, -1);
    host->step(0.5f);
    EXPECT_EQ(view->contentOffset().y, -600 + 3 * step);
    host->wheel(200, 250, 100);
    host->step(0.5f);
    EXPECT_EQ(view->contentOffset().y, 0);
    // Outside the view, or with touch off, the wheel does nothing.
    host->wheel(500, 250, -3);
    host->step(0.5f);
    EXPECT_EQ(view->contentOffset().y, 0);
    view->setTouchEnabled(false);
    host->wheel(200, 250, -3);
    host->step(0.5f);
    EXPECT_EQ(view->contentOffset().y, 0);
}

TEST_F(SceneScrollView, AFlingCarriesOnSlowsDownAndStops) {
    view->setContentOffset(Vec2(0, -600));
    host->drag(200, 150, 200, 250, 0.2f);  // 500 units a second upwards
    const float released = view->contentOffset().y;
    EXPECT_TRUE(view->isDecelerating());
    host->step(0.1f);
    const float early = view->contentOffset().y - released;
    host->step(0.1f);
    const float later = view->contentOffset().y - released - early;
    EXPECT_GT(early, 10);
    EXPECT_LT(later, early);  // slowing down
    host->step(2.0f);
    EXPECT_FALSE(view->isDecelerating());
    const float rest = view->contentOffset().y;
    EXPECT_LT(rest, released + 200);
    host->step(0.5f);
    EXPECT_EQ(view->contentOffset().y, rest);

    // A fling towards a limit stops there; a touch stops a fling at once.
    host->drag(200, 110, 200, 390, 0.1f);
    host->step(1.0f);
    EXPECT_EQ(view->contentOffset().y, 0);
    EXPECT_FALSE(view->isDecelerating());
    host->drag(200, 390, 200, 250, 0.1f);
    ASSERT_TRUE(view->isDecelerating());
    host->touchBegin(200, 300);
    EXPECT_FALSE(view->isDecelerating());
    const float held = view->contentOffset().y;
    host->step(0.5f);
    EXPECT_EQ(view->contentOffset().y, held);
    host->touchEnd(200, 300);

    // A slow drag released at rest does not fling.
    host->drag(200, 200, 200, 210, 1.0f);
    EXPECT_FALSE(view->isDecelerating());
}

TEST_F(SceneScrollView, ClaimsTheDragBeforeAnOlderReceiverBeneath) {
    // A receiver at the scroll view's priority that takes every touch, registered first (the
    // play table under the help dialog's scroll view).
    struct Table : TouchReceiver {
        int began = 0;
        bool touchBegan(const Touch&) override {
            ++began;
            return true;
        }
    } table;
    TouchDispatcher& dispatcher = Director::instance().touchDispatcher();
    RefPtr<ScrollView> keep(view);
    view->removeFromParent();
    dispatcher.addReceiver(&table, view->touchPriority(), true);
    layer->addChild(view);  // registers now: the more recent of the two
    view->setDecelerationEnabled(false);
    view->setContentOffset(Vec2(0, -600));

    host->drag(200, 150, 200, 250, 0.2f);
    EXPECT_NEAR(view->contentOffset().y, -500, 0.01);
    EXPECT_EQ(table.began, 0);
    host->tap(600, 300);  // outside the view: the table's
    EXPECT_EQ(table.began, 1);
    dispatcher.removeReceiver(&table);
}

TEST_F(SceneScrollView, DragFromAWidgetScrollsAndFiresNothingWhileATapStillFires) {
    view->setDecelerationEnabled(false);
    for (const PressableWidget& c : pressableWidgets(assetDir)) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        Node* widget = c.make(Vec2(100, 450), &fired);
        view->container()->addChild(widget);
        host->advance(0);
        view->setContentOffset(Vec2(0, -300));  // the widget's centre at screen (200, 250)

        // Within the threshold the touch stays the widget's; past it the view scrolls from
        // where the finger went down and the press is gone.
        host->touchBegin(200, 250);
        host->touchMove(200, 250 + kDragThreshold - 1);
        EXPECT_EQ(view->contentOffset().y, -300);
        host->touchMove(200, 300);
        EXPECT_FALSE(c.pressed(widget));
        EXPECT_NEAR(view->contentOffset().y, -250, 0.01);
        host->touchMove(200, 320);
        host->touchEnd(200, 320);
        EXPECT_NEAR(view->contentOffset().y, -230, 0.01);
        EXPECT_EQ(fired, 0);
        EXPECT_FALSE(view->isDragging());

        // A tap, and a tap that wobbles less than the threshold, still fire.
        view->setContentOffset(Vec2(0, -300));
        host->tap(200, 250);
        host->touchBegin(200, 250);
        host->touchMove(203, 250 - kDragThreshold + 2);
        host->touchEnd(203, 250 - kDragThreshold + 2);
        EXPECT_EQ(fired, 2);
        EXPECT_EQ(view->contentOffset().y, -300);
        widget->removeFromParent();
    }
}

TEST_F(SceneScrollView, DrawingIsClippedToTheView) {
    view->setContentOffset(Vec2(0, -300));  // shows container rows 300 to 600: red then blue
    host->drawFrame();
    EXPECT_EQ(pixelAt(200, 120), 0xFFFF0000u);  // container y 320: red
    EXPECT_EQ(pixelAt(200, 380), 0xFF0000FFu);  // container y 580: blue
    // Nothing of the container leaks outside the 200 x 300 view.
    EXPECT_EQ(pixelsDifferentFrom(Rect(100, 0, 200, 99), 0xFF000000, 0), 0);
    EXPECT_EQ(pixelsDifferentFrom(Rect(100, 401, 200, 199), 0xFF000000, 0), 0);
    EXPECT_EQ(pixelsDifferentFrom(Rect(0, 0, 99, 600), 0xFF000000, 0), 0);
}

TEST_F(SceneScrollView, ItemsScrolledOutOfSightCannotBeTapped) {
    std::vector<std::string> log;
    ASSERT_TRUE(writePicture(assetDir + "bt.png", 60, 40, 0xFF00FF00));
    PictureItem* low =
        PictureItem::create("bt.png", "", "", [&](MenuItem*) { log.push_back("low"); });
    low->setPosition(100, 50);  // container y 50
    view->container()->addChild(Menu::create({low}));
    host->advance(0);
    view->setContentOffset(Vec2(0, -600));  // container y 600..900 visible: the item is hidden
    // The item sits at screen y 100 - 600 + 50 = -450; nothing to tap. Move it into the
    // clipped band just below the view instead.
    view->setContentOffset(Vec2(0, -70));  // item at screen y 80: below the view's bottom (100)
    host->tap(200, 80);
    EXPECT_TRUE(log.empty());
    view->setContentOffset(Vec2(0, 0));  // item at screen y 150: visible
    host->tap(200, 150);
    EXPECT_EQ(log, (std::vector<std::string>{"low"}));
}

}  // namespace
}  // namespace gfx::test
