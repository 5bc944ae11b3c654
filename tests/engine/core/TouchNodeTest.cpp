#include "TestSupport.h"
#include "gfx/TouchNode.h"

namespace gfx::test {
namespace {

// A touch node covering (0, 0)-(100, 100) of its parent that counts the touches it claims.
struct Pad : TouchNode {
    static Pad* create() {
        return createWith(new Pad, [](Pad* p) {
            p->setContentSize(Size(100, 100));
            return true;
        });
    }
    bool touchBegan(const Touch& touch) override {
        if (!touchReaches(touch.location) || !hitTest(touch.location)) return false;
        ++began;
        return true;
    }
    int began = 0;

  private:
    Pad() : TouchNode(0, true) {}
};

// Hides everything right of x = 50 (design units) from the touch handling of its children.
struct HalfClip : Node {
    bool clipsTouchAt(const Vec2& world) const override { return world.x > 50; }
};

class SceneTouchNode : public EngineTest {
  protected:
    TouchDispatcher& dispatcher() { return Director::instance().touchDispatcher(); }
};

TEST_F(SceneTouchNode, RegisteredWhileRunningWithTouchOn) {
    RefPtr<Pad> pad(Pad::create());
    EXPECT_FALSE(dispatcher().hasReceiver(pad.get()));  // not on stage
    scene->addChild(pad.get());
    EXPECT_TRUE(dispatcher().hasReceiver(pad.get()));
    host->tap(10, 10);
    pad->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher().hasReceiver(pad.get()));
    host->tap(10, 10);
    pad->setTouchEnabled(true);
    pad->setTouchPriority(-5);  // registers again under the new priority
    EXPECT_EQ(pad->touchPriority(), -5);
    EXPECT_TRUE(dispatcher().hasReceiver(pad.get()));
    host->tap(10, 10);
    pad->removeFromParent();
    EXPECT_FALSE(dispatcher().hasReceiver(pad.get()));
    EXPECT_TRUE(pad->isTouchEnabled());  // the switch survives leaving the stage
    host->tap(10, 10);
    EXPECT_EQ(pad->began, 2);
}

TEST_F(SceneTouchNode, SwitchingTouchKeepsThePlaceAndReenteringTakesTheNewest) {
    RefPtr<Pad> older(Pad::create()), newer(Pad::create());
    scene->addChild(older.get());
    scene->addChild(newer.get());
    auto firstToAnswer = [&] {
        const int o = older->began, n = newer->began;
        host->tap(10, 10);
        return older->began > o ? "older" : newer->began > n ? "newer" : "none";
    };
    EXPECT_STREQ(firstToAnswer(), "newer");
    older->setTouchEnabled(false);  // as a dialog makes a screen inert, and live again
    older->setTouchEnabled(true);
    older->setTouchPriority(-1);
    older->setTouchPriority(0);
    EXPECT_STREQ(firstToAnswer(), "newer");
    older->removeFromParent();
    scene->addChild(older.get());
    EXPECT_STREQ(firstToAnswer(), "older");
}

TEST_F(SceneTouchNode, AncestorsThatClipOrHideKeepTouchesAway) {
    auto* clip = new HalfClip;
    clip->autorelease();
    Node* middle = Node::create();
    Pad* pad = Pad::create();
    middle->addChild(pad);
    clip->addChild(middle);
    scene->addChild(clip);
    EXPECT_TRUE(pad->touchReaches(Vec2(40, 40)));
    EXPECT_FALSE(pad->touchReaches(Vec2(60, 40)));  // clipped by the grandparent
    host->tap(40, 40);
    host->tap(60, 40);
    EXPECT_EQ(pad->began, 1);
    middle->setVisible(false);
    EXPECT_FALSE(pad->touchReaches(Vec2(40, 40)));
    host->tap(40, 40);
    EXPECT_EQ(pad->began, 1);
}

}  // namespace
}  // namespace gfx::test
