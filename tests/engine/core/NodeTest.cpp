/*
 * Checks node lifetime, hit testing, child order and stage hooks, then notification delivery and
 * text focus. Nodes are reference counted: a parent holds its children, and the autorelease pool
 * drops its own references at the end of a frame, so the lifetime tests count destructor calls
 * around those two points. The last two tests use global services without the engine fixture, and
 * must therefore unregister whatever refers to their local variables before they return.
 */
#include <vector>

#include "TestSupport.h"
#include "gfx/Actions.h"
#include "gfx/NotificationCenter.h"
#include "gfx/TextInput.h"

namespace gfx::test {
namespace {

class Nodes : public EngineUnitTest {};

// Counts destructor calls. The counter is shared by all tests in the process, so a test that reads
// it sets it to 0 first.
struct Probe : Node {
    static int destroyed;
    ~Probe() override { ++destroyed; }
};
int Probe::destroyed = 0;

TEST_F(Nodes, ParentKeepsChildrenAliveAndRemovalReleasesThem) {
    Probe::destroyed = 0;
    long base = Ref::liveCount();
    auto* child = new Probe;
    child->autorelease();
    auto* grandchild = new Probe;
    grandchild->autorelease();
    child->addChild(grandchild);
    scene->addChild(child);
    // Drops the pool's references. The one count left on the child is its parent's, so removal
    // from the scene destroys the child, and the grandchild with it.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Probe::destroyed, 0);
    EXPECT_EQ(child->refCount(), 1);
    child->removeFromParent();
    EXPECT_EQ(Probe::destroyed, 2);
    EXPECT_EQ(Ref::liveCount(), base);
}

TEST_F(Nodes, AutoreleasedObjectDiesAtTheEndOfTheFrameUnlessKept) {
    Probe::destroyed = 0;
    Probe::destroyed = 0;
    auto* loose = new Probe;
    loose->autorelease();
    auto* kept = new Probe;
    kept->autorelease();
    // This second reference outlasts the pool's, so only the loose object dies with the frame.
    RefPtr<Probe> hold(kept);
    host->step(1.0f / 60);
    EXPECT_EQ(Probe::destroyed, 1);
    hold.reset();
    EXPECT_EQ(Probe::destroyed, 2);
}

TEST_F(Nodes, DegenerateNodesAreNeverHit) {
    // A 100 x 100 box centred at (512, 300): with an invertible transform its centre is a hit;
    // squashed flat it covers nothing, neither there nor near the origin (where an identity
    // inverse would put it).
    struct Case {
        const char* name;
        float scaleX, scaleY, parentScale;
        bool hit;
    } cases[] = {
        {"plain", 1, 1, 1, true},
        {"scale 0", 0, 0, 1, false},
        {"x scale 0", 0, 1, 1, false},
        {"y scale 0", 1, 0, 1, false},
        {"parent at scale 0", 1, 1, 0, false},
        {"scale 1e-30", 1e-30f, 1e-30f, 1, false},
    };
    // The tiny scale is not 0 itself, but 1e-30 * 1e-30 underflows to 0 in a float, so a test of
    // each scale against 0 alone would miss it.
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->setScale(c.parentScale);
        Node* box = Node::create();
        box->setContentSize(Size(100, 100));
        box->setAnchor(Vec2(0.5f, 0.5f));
        box->setPosition(512, 300);
        box->setScale(c.scaleX, c.scaleY);
        parent->addChild(box);
        EXPECT_EQ(box->hitTest(Vec2(512, 300)), c.hit) << c.name;
        // The plain box spans 462 to 562 across and 250 to 350 up, so this point near the origin
        // is outside it as well.
        EXPECT_FALSE(box->hitTest(Vec2(50, 50))) << c.name;
    }
}

TEST_F(Nodes, HitTestsFollowRotationScaleAndNesting) {
    Node* parent = Node::create();
    parent->setPosition(500, 300);
    parent->setScale(2);
    scene->addChild(parent);
    Node* box = Node::create();
    box->setContentSize(Size(100, 20));
    box->setAnchor(Vec2(0.5f, 0.5f));
    box->setRotation(90);  // clockwise: the long side now points down the screen
    box->setScale(1.0f, 0.5f);
    parent->addChild(box);
    // In parent space the box is 10 wide (20 * 0.5) and 100 tall; the parent doubles it.
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{500, 300}, true},  {{500, 395}, true},  {{500, 405}, false}, {{509, 300}, true},
        {{511, 300}, false}, {{560, 300}, false}, {{500, 205}, true},
    };
    // Doubled by the parent, the box covers x from 490 to 510 and y from 200 to 400 in the world.
    // The points lie just inside or outside those edges.
    for (const Case& c : cases) EXPECT_EQ(box->hitTest(c.p), c.inside) << c.p.x << "," << c.p.y;
    // The bounding box is in the parent's space, so it includes the box's own scale and rotation
    // but not the parent's doubling.
    Rect bb = box->boundingBox();
    EXPECT_NEAR(bb.size.width, 10, 1e-3);
    EXPECT_NEAR(bb.size.height, 100, 1e-3);
    // Clockwise: the local +x end of the box lands below the centre.
    Vec2 end = box->toWorld(Vec2(100, 10));
    // The end is 50 from the centre, doubled to 100. World y grows upwards, so clockwise puts it
    // at 300 - 100 = 200.
    EXPECT_NEAR(end.x, 500, 1e-3);
    EXPECT_NEAR(end.y, 200, 1e-3);
    Vec2 back = box->toLocal(end);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);
}

TEST_F(Nodes, ChildrenDrawByZOrderThenInsertionOrder) {
    Node* p = Node::create();
    scene->addChild(p);
    std::vector<Node*> made;
    int zs[] = {0, -1, 0, 2, -1};
    for (int i = 0; i < 5; ++i) {
        Node* c = Node::create();
        p->addChild(c, zs[i], 100 + i);
        made.push_back(c);
    }
    std::vector<int> tags;
    for (Node* c : p->sortedChildren()) tags.push_back(c->tag());
    // Tags 101 and 104 share z -1, and 100 and 102 share z 0; within each pair the one added first
    // is drawn first.
    EXPECT_EQ(tags, (std::vector<int>{101, 104, 100, 102, 103}));
    EXPECT_EQ(p->childByTag(102), made[2]);
    EXPECT_EQ(p->childByTag(7), nullptr);
    // Changing the z-order after the children were sorted must sort them again.
    made[3]->setZOrder(-5);
    EXPECT_EQ(p->sortedChildren().front(), made[3]);
    p->removeChildByTag(100);
    EXPECT_EQ(p->children().size(), 4u);
    // A child given its z-order before it is added keeps it.
    Node* back = Node::create();
    back->setZOrder(-9);
    p->addChild(back);
    EXPECT_EQ(back->zOrder(), -9);
    EXPECT_EQ(p->sortedChildren().front(), back);
}

TEST_F(Nodes, EnterAndExitHooksFollowTheStage) {
    struct Hooks : Node {
        std::vector<std::string>* log;
        std::string name;
        void onEnter() override {
            // Logs before calling the Node version, so a line is written before anything that
            // version does.
            log->push_back(name + ":enter");
            Node::onEnter();
        }
        void onEnterTransitionDone() override {
            log->push_back(name + ":done");
            Node::onEnterTransitionDone();
        }
        void onExit() override {
            log->push_back(name + ":exit");
            Node::onExit();
        }
    };
    std::vector<std::string> log;
    auto* a = new Hooks;
    a->log = &log;
    a->name = "a";
    a->autorelease();
    auto* b = new Hooks;
    b->log = &log;
    b->name = "b";
    b->autorelease();
    // The parent is not on stage yet, so this fires no hook; the log starts only when the scene
    // takes the parent.
    a->addChild(b);
    scene->addChild(a);
    EXPECT_TRUE(b->isRunning());
    a->removeFromParent();
    // The parent comes before the child in each phase, on exit too, and both have entered before
    // either gets its done call.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "b:enter", "a:done", "b:done", "a:exit",
                                             "b:exit"}));
}

TEST(NotificationCentre, DeliversAtOnceInOrderAndSurvivesRemovalDuringDelivery) {
    NotificationCenter& c = NotificationCenter::instance();
    std::vector<int> got;
    int a, b, d;
    c.addObserver(&a, "event_come_to_foreground", [&](Ref*) {
        // In the first post, the second observer is removed before its turn and the one added here
        // waits, so only 1 is recorded. The second post yields 1 and then 3 once, although this
        // callback adds the same observer again.
        got.push_back(1);
        c.removeObserver(&b, "event_come_to_foreground");
        c.addObserver(&d, "event_come_to_foreground", [&](Ref*) { got.push_back(3); });
    });
    c.addObserver(&b, "event_come_to_foreground", [&](Ref*) { got.push_back(2); });
    c.addObserver(&b, "other", [&](Ref*) { got.push_back(9); });
    c.post("event_come_to_foreground");
    EXPECT_EQ(got, std::vector<int>{1});
    c.post("event_come_to_foreground");
    EXPECT_EQ(got, (std::vector<int>{1, 1, 3}));
    // The centre outlives this test and the callbacks refer to its locals, so none may stay
    // registered.
    c.removeAllObservers(&a);
    c.removeAllObservers(&b);
    c.removeAllObservers(&d);
    EXPECT_EQ(c.observerCount("event_come_to_foreground"), 0u);
    EXPECT_EQ(c.observerCount("other"), 0u);
}

TEST(TextInputFocus, OnlyTheFocusedTargetReceivesTextAndFocusMoves) {
    struct Box : TextInputTarget {
        std::string text;
        int returns = 0, lost = 0;
        void insertText(const std::string& s) override { text += s; }
        void deleteBackward() override {
            // pop_back() on an empty string is undefined, so the check is needed.
            if (!text.empty()) text.pop_back();
        }
        void returnKey() override { ++returns; }
        void focusLost() override { ++lost; }
    };
    std::vector<bool> keyboard;
    // Records each request to show or hide the keyboard. Three focus calls give three times true,
    // with no hide as focus moves; only the death of the focused target gives false.
    TextInput::setKeyboardHook([&](bool shown) { keyboard.push_back(shown); });
    Box a, b;
    TextInput::insertText("dropped");
    TextInput::focus(&a);
    TextInput::insertText("Ann");
    TextInput::deleteBackward();
    TextInput::focus(&b);
    TextInput::insertText("Bob");
    TextInput::returnKey();
    EXPECT_EQ(a.text, "An");
    EXPECT_EQ(a.lost, 1);
    EXPECT_EQ(b.text, "Bob");
    EXPECT_EQ(b.returns, 1);
    {
        Box c;
        TextInput::focus(&c);
    }  // destroyed while focused
    EXPECT_EQ(TextInput::focused(), nullptr);
    TextInput::insertText("x");  // no crash, dropped
    // The hook refers to the local vector, so it has to be cleared before this test returns.
    TextInput::setKeyboardHook(nullptr);
    EXPECT_EQ(keyboard, (std::vector<bool>{true, true, true, false}));
}

}  // namespace
}  // namespace gfx::test
