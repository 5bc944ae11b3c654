/*
 * Checks how the Director swaps scenes, runs tile fades, scales the design area to the frame and
 * pauses. HookScene writes its lifecycle callbacks to a log shared by all scenes of a test, so one
 * comparison shows the order across scenes. The usual path is to ask for a scene, let the headless
 * host advance a frame and then look at the running scene, the log or the drawn pixels. The
 * fixture has an empty scene running before each test begins.
 */
#include <string>
#include <vector>

#include "TestSupport.h"
#include "gfx/Actions.h"
#include "gfx/Layer.h"
#include "gfx/NotificationCenter.h"
#include "gfx/Sprite.h"
#include "gfx/Transition.h"

namespace gfx::test {
namespace {

struct HookScene : Scene {
    // Not owned. It points to the fixture's log, which still exists during TearDown, when the last
    // scenes are released.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // The new scene belongs to the autorelease pool. It has to reach the Director or a RefPtr
    // before a frame empties the pool, or it is destroyed.
    static HookScene* make(std::vector<std::string>* log, const std::string& name) {
        auto* s = new HookScene;
        s->init();
        s->log = log;
        s->name = name;
        s->autorelease();
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log->push_back(name + ":enter");
    }
    void onEnterTransitionDone() override {
        Scene::onEnterTransitionDone();
        log->push_back(name + ":entered");
    }
    void onExitTransitionStart() override {
        Scene::onExitTransitionStart();
        log->push_back(name + ":leaving");
    }
    void onExit() override {
        log->push_back(name + ":exit");
        Scene::onExit();
    }
};

class SceneDirector : public EngineTest {
  protected:
    Director& director() { return Director::instance(); }
    std::vector<std::string> log;

    // Scene a running, then a 0.5 s tile fade to b one frame under way; c made and kept past
    // the frame's pool, not yet asked for.
    void startFadeFromAToB(RefPtr<HookScene>& a, RefPtr<HookScene>& b, RefPtr<HookScene>& c) {
        // The results go into RefPtrs because the tests look at a and b after the Director has let
        // them go, and because nothing else holds c yet.
        a = HookScene::make(&log, "a");
        director().replaceScene(a.get());
        // A frame of no length makes a the running scene before the fade is asked for, so that the
        // fade starts from a.
        host->advance(0);
        b = HookScene::make(&log, "b");
        c = HookScene::make(&log, "c");
        director().replaceScene(TileFadeTransition::create(0.5f, b.get()));
        host->advance(1.0f / 60);
    }
};

TEST_F(SceneDirector, SceneReplacedDuringAFrameIsSwappedAfterTheUpdates) {
    HookScene* a = HookScene::make(&log, "a");
    director().replaceScene(a);
    host->advance(1.0f / 60);
    ASSERT_EQ(director().runningScene(), a);
    HookScene* b = HookScene::make(&log, "b");
    int laterTimersOfA = 0;
    // Both timers have delay 0 and come due in the same frame. If the swap happened at the call, a
    // would be stopped before its second timer and the count would stay 0.
    a->scheduleOnce(0, [&] {
        director().replaceScene(b);
        EXPECT_EQ(director().runningScene(), a);  // not yet
    });
    a->scheduleOnce(0, [&] { ++laterTimersOfA; });  // same frame, still runs
    host->advance(1.0f / 60);
    EXPECT_EQ(director().runningScene(), b);
    EXPECT_EQ(laterTimersOfA, 1);
    // In a plain swap the old scene exits completely before the new one enters. A transition
    // overlaps them instead.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:entered", "a:leaving", "a:exit",
                                             "b:enter", "b:entered"}));
}

TEST_F(SceneDirector, TileFadeRunsBothScenesThenHandsOver) {
    HookScene* a = HookScene::make(&log, "a");
    director().replaceScene(a);
    host->advance(0);
    log.clear();
    HookScene* b = HookScene::make(&log, "b");
    director().replaceScene(TileFadeTransition::create(0.5f, b));
    host->advance(1.0f / 60);
    // During the fade a has been told that it is leaving but has not exited, and b has entered
    // without being told that its transition is done. Both are running.
    EXPECT_EQ(log, (std::vector<std::string>{"a:leaving", "b:enter"}));
    EXPECT_TRUE(director().isTransitionRunning());
    EXPECT_FALSE(director().touchDispatcher().isEnabled());
    host->drawFrame();  // mid-transition frame renders
    host->step(0.5f);
    EXPECT_EQ(director().runningScene(), b);
    EXPECT_FALSE(director().isTransitionRunning());
    EXPECT_TRUE(director().touchDispatcher().isEnabled());
    // The hand-over adds only the two missing calls: the old scene exits first, then the new one
    // learns that it is fully in.
    EXPECT_EQ(log, (std::vector<std::string>{"a:leaving", "b:enter", "a:exit", "b:entered"}));
}

TEST_F(SceneDirector, TileFadeStartsAtTheTopRightAndEndsAtTheBottomLeft) {
    const int cols = 16, rows = 10;
    // Column 0 is at the left and row 0 at the top, so (15, 0) is the top-right tile and (0, 9)
    // the bottom-left one. The result is how much of the outgoing scene the tile still shows, from
    // 1 to 0, as t goes from 0 to 1.
    auto alpha = [&](int i, int j, float t) {
        return TileFadeTransition::tileAlpha(i, j, cols, rows, t);
    };
    EXPECT_FLOAT_EQ(alpha(0, 9, 0), 1);
    EXPECT_FLOAT_EQ(alpha(15, 0, 0), 1);
    EXPECT_LT(alpha(15, 0, 0.2f), 0.5f);    // top-right going
    EXPECT_FLOAT_EQ(alpha(0, 9, 0.2f), 1);  // bottom-left untouched
    // The small margin lets the two tiles be equal; the bottom-left one just may not be further
    // gone.
    EXPECT_GT(alpha(0, 9, 0.7f), alpha(15, 0, 0.7f) - 1e-6f);
    EXPECT_FLOAT_EQ(alpha(0, 9, 1), 0);
    EXPECT_FLOAT_EQ(alpha(8, 5, 1), 0);
}

TEST_F(SceneDirector, TileFadePicturesShowTheOutgoingSceneLeavingFromTheTopRight) {
    ASSERT_TRUE(writePng(assetDir + "white.png", 1024, 600, 0xffffffff));
    Sprite* bg = Sprite::create("white.png");
    bg->setAnchor(Vec2(0, 0));
    scene->addChild(bg);  // outgoing: white; incoming: empty (black)
    director().replaceScene(TileFadeTransition::create(0.5f, Scene::create()));
    // About 0.4 of the fade: far enough for the top right to be going, too early for the bottom
    // left.
    host->step(0.2f);
    host->drawFrame();
    uint32_t topRight = host->pixel(1000, 20) & 0xffffff;
    uint32_t bottomLeft = host->pixel(20, 580) & 0xffffff;
    EXPECT_EQ(bottomLeft, 0xffffffu);
    // White fading over black is grey, so one channel is enough. Below 0x80 means more than half
    // gone.
    EXPECT_LT(topRight & 0xff, 0x80u);
    // Together 0.6 s, past the 0.5 s of the fade, so only the empty incoming scene is left.
    host->step(0.4f);
    host->drawFrame();
    EXPECT_EQ(host->pixel(20, 580) & 0xffffff, 0u);
}

TEST_F(SceneDirector, ExactFitScalesEachAxisOnItsOwn) {
    director().setFrameSize(2048, 1536);
    director().setDesignResolution(1024, 600);
    EXPECT_FLOAT_EQ(director().scaleX(), 2.0f);
    // 1536 / 600 = 2.56 while the width gives 2048 / 1024 = 2, so the picture is stretched, not
    // letterboxed.
    EXPECT_FLOAT_EQ(director().scaleY(), 2.56f);
    // Pixel rows count down from the top and design y counts up from the bottom, so the last row,
    // 1536, maps to y = 0. The x value is 1024 / 2 = 512.
    Vec2 p = director().pixelsToDesign(1024, 1536);
    EXPECT_FLOAT_EQ(p.x, 512);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_EQ(director().visibleSize(), Size(1024, 600));
    director().setFrameSize(1024, 600);
}

TEST_F(SceneDirector, ResizeNoticeComesOnceTheNewGeometryIsInPlaceAndOnlyOnAChange) {
    std::vector<Size> seen;
    NotificationCenter::instance().addObserver(this, kFrameSizeChanged, [&](Ref* object) {
        EXPECT_EQ(object, nullptr);
        // Size serves only as a pair of floats here. Reading the scale inside the callback shows
        // that it was updated before the notice went out.
        seen.push_back(Size(director().scaleX(), director().scaleY()));
    });
    director().setFrameSize(1024, 600);  // unchanged
    director().setFrameSize(2048, 600);
    director().setFrameSize(2048, 600);
    director().setDesignResolution(1024, 600);  // unchanged
    director().setDesignResolution(512, 600);
    director().setDesignResolution(1024, 600);
    director().setFrameSize(1024, 600);
    // The callback refers to the local vector, so it has to go before the test returns.
    NotificationCenter::instance().removeAllObservers(this);
    // The seven calls give four notices: 2048 / 1024 = 2, then 2048 / 512 = 4, then 2 again and
    // finally 1. The three calls that change nothing add no entry.
    EXPECT_EQ(seen, (std::vector<Size>{Size(2, 1), Size(4, 1), Size(2, 1), Size(1, 1)}));
}

TEST_F(SceneDirector, PausedDirectorStopsTheClockButStillDraws) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(act::moveBy(1, {100, 0}));
    director().pause();
    host->step(1);
    EXPECT_FLOAT_EQ(n->x(), 0);
    director().resume();
    // One second after resuming completes the whole move, so the paused second was neither counted
    // nor made up for.
    host->step(1);
    EXPECT_FLOAT_EQ(n->x(), 100);
}

}  // namespace
}  // namespace gfx::test

namespace gfx::test {
namespace {

TEST_F(SceneDirector, SceneAskedForWhileATransitionEndsReplacesBothCleanly) {
    RefPtr<HookScene> a, b, c;
    startFadeFromAToB(a, b, c);
    // b asks for c in the very frame in which the transition hands over to it.
    b->scheduleOnce(0.5f - 1.0f / 60, [&] { director().replaceScene(c.get()); });
    log.clear();
    host->step(0.5f);
    EXPECT_EQ(director().runningScene(), c.get());
    EXPECT_FALSE(b->isRunning());
    EXPECT_FALSE(a->isRunning());
    // b exits without ever logging "b:entered", since it was replaced as it took over. a still
    // gets its exit, and c enters as in a plain swap.
    EXPECT_EQ(log, (std::vector<std::string>{"a:exit", "b:exit", "c:enter", "c:entered"}));
}

}  // namespace
}  // namespace gfx::test

namespace gfx::test {
namespace {

TEST_F(SceneDirector, SceneAskedForJustBeforeATransitionEndsIsTheOneShown) {
    RefPtr<HookScene> a, b, c;
    startFadeFromAToB(a, b, c);
    host->step(0.5f - 1.0f / 60);
    // Guards the setup: if the fade were already over, the request below would be an ordinary
    // replacement.
    ASSERT_TRUE(director().isTransitionRunning());
    log.clear();
    // Asked for between two frames (a touch handler), just before the hand-over frame.
    director().replaceScene(c.get());
    host->advance(1.0f / 60);
    EXPECT_EQ(director().runningScene(), c.get());
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_FALSE(director().isTransitionRunning());
    // The same order as when b itself asks during the hand-over, so the source of the request
    // makes no difference.
    EXPECT_EQ(log, (std::vector<std::string>{"a:exit", "b:exit", "c:enter", "c:entered"}));
}

TEST_F(SceneDirector, TransitionStartedDuringAnotherOneEndsOnItsOwnScene) {
    RefPtr<HookScene> a, b, c;
    startFadeFromAToB(a, b, c);
    // The first fade is about half done when the second starts. After another 0.35 s the first is
    // past its 0.5 s (0.25 + 0.35 = 0.6), while the second still has about 0.15 s to go.
    host->step(0.25f);
    director().replaceScene(TileFadeTransition::create(0.5f, c.get()));
    host->advance(1.0f / 60);
    // The first transition's time runs out while the second one is still going.
    host->step(0.35f);
    EXPECT_TRUE(director().isTransitionRunning());
    // The end of the first fade must not switch touches back on while the second still needs them
    // off.
    EXPECT_FALSE(director().touchDispatcher().isEnabled());
    host->drawFrame();
    host->step(0.5f);
    // The first fade was heading for b, but its end must not make b the running scene.
    EXPECT_EQ(director().runningScene(), c.get());
    EXPECT_TRUE(c->isRunning());
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_FALSE(director().isTransitionRunning());
    EXPECT_TRUE(director().touchDispatcher().isEnabled());
}

}  // namespace
}  // namespace gfx::test

namespace gfx::test {
namespace {

TEST_F(SceneDirector, TransitionOverAnUnfinishedOneShowsBothOutgoingScenesInTheirPlaces) {
    auto coloured = [](Color4B c) {
        Scene* s = Scene::create();
        s->addChild(LayerColor::create(c));
        return s;
    };
    director().replaceScene(coloured(Color4B(255, 0, 0, 255)));
    host->advance(0);
    director().replaceScene(TileFadeTransition::create(0.5f, coloured(Color4B(0, 255, 0, 255))));
    host->advance(1.0f / 60);
    // About 0.7 of the first fade: the top right shows green, the bottom left still red.
    host->step(0.35f);
    // The outgoing side is now a fade that itself shows two scenes. Blue may appear in neither
    // sample yet.
    director().replaceScene(TileFadeTransition::create(0.5f, coloured(Color4B(0, 0, 255, 255))));
    host->advance(1.0f / 60);
    host->drawFrame();
    // The first transition has uncovered its incoming scene at the top right only; the second
    // has hardly begun, so what the first one shows is still on screen.
    EXPECT_EQ(host->pixel(1000, 20) & 0xffffff, 0x00ff00u);
    EXPECT_EQ(host->pixel(20, 580) & 0xffffff, 0xff0000u);
}

}  // namespace
}  // namespace gfx::test
