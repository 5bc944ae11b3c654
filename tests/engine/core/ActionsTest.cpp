/*
 * Runs actions on nodes in a live scene, moves the clock by chosen amounts and compares the node's
 * state with values worked out by hand. An action given to runAction() advances only as the host
 * or the Director runs frames, and only while its node is in the running scene and not paused. The
 * early tests cover timing, composition and easing; the later ones cover what happens when nodes
 * or actions are removed, stopped or started while the manager is stepping or between two frames.
 * Expected values follow from the total time stepped, so changing a step length means working them
 * out again.
 */
#include <cmath>

#include "TestSupport.h"
#include "gfx/Actions.h"
#include "gfx/Director.h"
#include "gfx/Sprite.h"

namespace gfx::test {
namespace {

class Actions : public EngineUnitTest {
  protected:
    // The scene takes the node as a child, so the returned pointer is valid until the node is
    // removed.
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
};

TEST_F(Actions, SequenceFiresItsCallbackOnceAtItsEnd) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(act::sequence(
        {act::delay(0.5f), act::moveTo(0.5f, {100, 0}), act::callback([&] { ++calls; })}));
    host->step(0.5f);
    EXPECT_NEAR(n->x(), 0, 1e-3);
    // A quarter second into a half-second move of 100 gives 50.
    host->step(0.25f);
    EXPECT_NEAR(n->x(), 50, 0.01);
    // Total time is now 0.5 + 0.25 + 14/60 = 0.983 s, one frame short of the end, so the callback
    // must not have run yet.
    host->step(14.0f / 60);
    EXPECT_EQ(calls, 0);
    host->step(1.0f / 60);  // 1.0 s reached in this frame
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(n->x(), 100);
    EXPECT_FALSE(n->hasRunningActions());
    host->step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(Actions, SpawnEndsWithItsLongestPart) {
    Node* n = addNode();
    bool after = false;
    n->runAction(act::sequence({act::spawn({act::moveTo(0.2f, {10, 0}), act::fadeOut(1.0f)}),
                                act::callback([&] { after = true; })}));
    // At 0.5 s the 0.2 s move is over but the 1 s fade is not, so the spawn is still running and
    // holds back the callback behind it.
    host->step(0.5f);
    EXPECT_FLOAT_EQ(n->x(), 10);
    EXPECT_TRUE(n->hasRunningActions());
    EXPECT_FALSE(after);
    host->step(0.5f);
    EXPECT_TRUE(after);
    EXPECT_EQ(n->opacity(), 0);
    EXPECT_FALSE(n->hasRunningActions());
}

TEST_F(Actions, RepeatRunsTheGivenTimesAndRepeatForeverNeverEnds) {
    Node* a = addNode();
    Node* b = addNode();
    int count = 0, forever = 0;
    a->runAction(
        act::repeat(act::sequence({act::rotateBy(0.1f, 10), act::callback([&] { ++count; })}), 5));
    b->runAction(
        act::repeatForever(act::sequence({act::delay(0.25f), act::callback([&] { ++forever; })})));
    // Five rounds of 0.1 s fill this step exactly: five callbacks and 5 * 10 = 50 degrees.
    host->step(0.5f);
    EXPECT_EQ(count, 5);
    EXPECT_NEAR(a->rotation(), 50, 1e-3);
    EXPECT_FALSE(a->hasRunningActions());
    host->step(100);
    EXPECT_EQ(count, 5);
    // 100.5 s in all, divided by 0.25 s a round, is 402. A long step must therefore not lose
    // rounds or the time left over from one round to the next.
    EXPECT_EQ(forever, 402);
    EXPECT_TRUE(b->hasRunningActions());
}

TEST_F(Actions, EasingsAtChosenTimes) {
    struct Case {
        EasingFn fn;
        float param, t, expected;
    } cases[] = {
        {easing::backOut, 0, 0, 0},
        {easing::backOut, 0, 1, 1},
        {easing::sineOut, 0, 0.5f, std::sin(3.14159265f / 4)},
        {easing::rateOut, 2, 0.25f, 0.5f},
        {easing::rateOut, 1, 0.3f, 0.3f},
        {easing::exponentialOut, 0, 0.1f, 0.5f},
        {easing::exponentialOut, 0, 1, 1},
    };
    // With param 2, rateOut takes the square root, so 0.25 gives 0.5. For exponentialOut, 1 -
    // 2^(-10 * 0.1) is 0.5, but the same formula at t = 1 gives about 0.999, outside the 1e-4
    // tolerance, so the end has to be exactly on target.
    for (const Case& c : cases) EXPECT_NEAR(c.fn(c.t, c.param), c.expected, 1e-4) << c.t;
    // Back-out overshoots its target before settling on it.
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, easing::backOut(i / 100.0f, 0));
    EXPECT_GT(peak, 1.05f);
}

TEST_F(Actions, BackOutScaleOvershootsThenSettles) {
    Node* n = addNode();
    n->setScale(0);
    n->runAction(act::easeBackOut(act::scaleTo(0.25f, 1.0f)));
    float peak = 0;
    // Fifteen frames of 1/60 s add up to the 0.25 s of the action, so the last one lands on its
    // end. The peak has to be sampled frame by frame because the final scale shows nothing of the
    // overshoot.
    for (int i = 0; i < 15; ++i) {
        host->step(1.0f / 60);
        peak = std::max(peak, n->scaleX());
    }
    EXPECT_GT(peak, 1.02f);
    EXPECT_FLOAT_EQ(n->scaleX(), 1);
    EXPECT_FLOAT_EQ(n->scaleY(), 1);
}

TEST_F(Actions, RotateToTurnsTheShortWayAndScaleFadeReachTargets) {
    Node* n = addNode();
    n->setRotation(350);
    n->setOpacity(0);
    n->runAction(act::spawn(
        {act::rotateTo(0.2f, 10), act::scaleTo(0.2f, 0.5f, 2.0f), act::fadeTo(0.2f, 200)}));
    host->step(0.1f);
    // The short way from 350 to 10 is +20 degrees, so the halfway point is 360; the long way would
    // be at 180. Taking the remainder accepts the angle stored as either 360 or 0.
    EXPECT_NEAR(std::fmod(n->rotation() + 360, 360), 0, 0.01);  // via 360, not back round
    EXPECT_NEAR(n->opacity(), 100, 1);
    host->step(0.1f);
    EXPECT_NEAR(n->rotation(), 10, 1e-3);
    EXPECT_FLOAT_EQ(n->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(n->scaleY(), 2.0f);
    EXPECT_EQ(n->opacity(), 200);
}

TEST_F(Actions, NodeRemovedInItsOwnCompletionIsReleasedSafely) {
    // Counted before the nodes and actions exist, so equality at the end proves that the nodes,
    // the nested child and the actions were all released.
    long before = Ref::liveCount();
    Node* a = addNode();
    Node* b = addNode();
    b->addChild(Node::create());
    a->runAction(act::sequence({act::moveBy(0.1f, {5, 5}), act::removeSelf()}));
    // This callback removes the node whose sequence is being stepped. The sequence must stay alive
    // until the callback returns, yet go no further to the next part.
    b->runAction(act::sequence({act::delay(0.1f), act::callback([b] {
                                    b->stopAllActions();
                                    b->removeFromParent();
                                }),
                                act::callback([] { ADD_FAILURE() << "ran after removal"; })}));
    host->step(0.5f);
    EXPECT_TRUE(scene->children().empty());
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(Actions, StopAllActionsInsideACallbackThenRunNew) {
    Node* n = addNode();
    int second = 0;
    n->runAction(act::sequence(
        {act::delay(0.1f), act::callback([&] {
             // Stopping from inside the sequence cancels its remaining moveTo, which is why x
             // stays 0. The action added right after the stop is not cancelled with it and ends at
             // about 0.2 s.
             n->stopAllActions();
             n->runAction(act::sequence({act::delay(0.1f), act::callback([&] { ++second; })}));
         }),
         act::moveTo(1, {100, 100})}));
    host->step(0.5f);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(n->x(), 0);
}

TEST_F(Actions, ActionsWaitWhileTheNodeIsOffStageOrPaused) {
    // No parent owns the node during the first step, so this reference keeps it alive.
    RefPtr<Node> n(Node::create());
    n->runAction(act::moveBy(1, {60, 0}));
    host->step(0.5f);
    EXPECT_FLOAT_EQ(n->x(), 0);  // not in the running scene
    scene->addChild(n.get());
    host->step(0.5f);
    EXPECT_NEAR(n->x(), 30, 0.01);
    n->setPaused(true);
    host->step(2);
    EXPECT_NEAR(n->x(), 30, 0.01);
    n->setPaused(false);
    // Only time on stage and unpaused counts: 0.5 s gave 30, the 2 s pause gave nothing, and this
    // 0.5 s completes the 60.
    host->step(0.5f);
    EXPECT_FLOAT_EQ(n->x(), 60);
}

TEST_F(Actions, FrameAnimationShowsEachFrameInTurn) {
    ASSERT_TRUE(writePng(assetDir + "a.png", 8, 8, 0xffff0000));
    ASSERT_TRUE(writePng(assetDir + "b.png", 8, 8, 0xff00ff00));
    ASSERT_TRUE(writePng(assetDir + "c.png", 4, 4, 0xff0000ff));
    Sprite* s = Sprite::create("a.png");
    ASSERT_NE(s, nullptr);
    scene->addChild(s);
    std::vector<SpriteFrame*> frames = {SpriteFrame::create("a.png", Rect(0, 0, 8, 8)),
                                        SpriteFrame::create("b.png", Rect(0, 0, 8, 8)),
                                        SpriteFrame::create("c.png", Rect(0, 0, 4, 4))};
    s->runAction(act::animateFrames(frames, 0.05f, 2));
    std::vector<std::string> seen;
    // Three pictures at 0.05 s each, shown twice, take 0.3 s, or 18 frames of 1/60 s.
    for (int i = 0; i < 18; ++i) {
        host->step(1.0f / 60);
        // Records a name only when it changes, so a picture held for several frames appears once
        // per showing.
        if (seen.empty() || seen.back() != s->pictureName()) seen.push_back(s->pictureName());
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"a.png", "b.png", "c.png", "a.png", "b.png", "c.png"}));
    EXPECT_FALSE(s->hasRunningActions());
    // The last picture stays up when the animation ends, and the sprite has taken on its 4 x 4
    // size.
    EXPECT_EQ(s->contentSize(), Size(4, 4));
}

}  // namespace
}  // namespace gfx::test

namespace gfx::test {
namespace {

TEST_F(Actions, ActionStartedByAnotherNodesCallbackFirstMovesInTheNextFrame) {
    // Whichever node's actions the manager steps first, an action started from a callback
    // during the step waits for the next frame.
    for (bool starterFirst : {true, false}) {
        Node* starter = Node::create();
        Node* mover = Node::create();
        scene->addChild(starter);
        scene->addChild(mover);
        auto startMove = [mover] { mover->runAction(act::moveBy(1, {60, 0})); };
        if (starterFirst) {
            starter->runAction(act::sequence({act::delay(0.1f), act::callback(startMove)}));
            // The long fade makes the manager already hold the mover when the callback adds a
            // second action to it, in both orders.
            mover->runAction(act::fadeTo(10, 0));
        } else {
            mover->runAction(act::fadeTo(10, 0));
            starter->runAction(act::sequence({act::delay(0.1f), act::callback(startMove)}));
        }
        host->step(0.1f);
        // The fade and the new move both count as running, although the move has not changed x
        // yet.
        EXPECT_EQ(mover->runningActionCount(), 2u) << starterFirst;
        EXPECT_FLOAT_EQ(mover->x(), 0) << starterFirst;
        host->step(1.0f / 60);
        // One frame of the move: 60 * 1/60 = 1.
        EXPECT_NEAR(mover->x(), 1, 1e-3) << starterFirst;
        starter->removeFromParent();
        mover->removeFromParent();
    }
}

TEST_F(Actions, TheManagerStepsCompositesExactlyAsAdvancingThemByHand) {
    // The manager steps a composite's running part directly while it does not finish; a copy
    // of each action advanced by hand through every layer must leave its node in the very same
    // state, frame by frame, across part ends, repeats and uneven frame times.
    auto make = [] {
        // Builds new actions on each call. An action carries its own progress, so the two nodes
        // cannot share one set.
        return std::vector<Action*>{
            act::repeatForever(act::sequence({act::fadeTo(0.3f, 40), act::fadeTo(0.45f, 255)})),
            act::repeatForever(act::rotateBy(0.7f, 90)),
            act::repeat(act::sequence({act::moveBy(0.2f, {13, -7}), act::delay(0.1f),
                                       act::rotateTo(0.25f, -200)}),
                        4),
            act::sequence(
                {act::scaleTo(0.5f, 1.5f, 0.5f), act::easeSineOut(act::scaleBy(0.4f, 2))}),
            act::repeat(act::spawn({act::moveBy(0.3f, {5, 5}), act::rotateBy(0.2f, 30)}), 3),
        };
    };
    Node* managed = addNode();
    Node* byHand = addNode();
    std::vector<RefPtr<Action>> handActions;
    for (Action* a : make()) managed->runAction(a);
    for (Action* a : make()) {
        // The manager does not hold these copies, so the references keep them alive across the
        // frames.
        handActions.emplace_back(a);
        a->start(byHand);
    }
    // Uneven times put part ends in the middle of a frame; the 0.2 s step is as long as some whole
    // parts.
    const float steps[] = {1.0f / 60, 1.0f / 30, 0.013f, 0.2f, 1.0f / 60, 0.051f};
    for (int frame = 0; frame < 240; ++frame) {
        const float dt = steps[frame % 6];
        Director::instance().runFrame(dt, nullptr);
        // A finished action must not be advanced again.
        for (auto& a : handActions)
            if (!a->isDone()) a->advance(dt);
        // Compared exactly and not within a tolerance: both ways must do the same arithmetic,
        // since a small rounding difference could grow over 240 frames.
        ASSERT_EQ(managed->opacity(), byHand->opacity()) << frame;
        ASSERT_EQ(managed->rotation(), byHand->rotation()) << frame;
        ASSERT_EQ(managed->position(), byHand->position()) << frame;
        ASSERT_EQ(managed->scaleX(), byHand->scaleX()) << frame;
        ASSERT_EQ(managed->scaleY(), byHand->scaleY()) << frame;
    }
    // The six steps sum to about 0.33 s, so 240 frames cover about 13 s. The longest finite action
    // takes 4 * 0.55 = 2.2 s and is long over.
    EXPECT_EQ(managed->runningActionCount(), 2u);  // the two that repeat for ever
}

}  // namespace
}  // namespace gfx::test

namespace gfx::test {
namespace {

TEST_F(Actions, ManyNodesStoppedOrRemovedBetweenFramesLeaveTheOthersRunning) {
    // Enough removals between two frames that the manager tidies up before the next step.
    std::vector<Node*> nodes;
    for (int i = 0; i < 300; ++i) {
        nodes.push_back(addNode());
        nodes.back()->runAction(act::moveBy(1, {60, 0}));
        nodes.back()->runAction(act::sequence({act::delay(0.5f), act::moveBy(0, {0, 1})}));
    }
    host->step(0.25f);
    std::vector<Node*> kept;
    // Splits the nodes into three groups of 100: destroyed, stopped and restarted, and left alone.
    // The last two alternate in kept, so even places hold the restarted nodes. The destroyed ones
    // leave dangling pointers in nodes, so only kept may be read from here on.
    for (int i = 0; i < 300; ++i) {
        Node* n = nodes[size_t(i)];
        if (i % 3 == 0) {
            n->removeFromParent(true);  // destroyed
        } else if (i % 3 == 1) {
            n->stopAllActions();
            n->runAction(act::moveBy(1, {0, 60}));  // a fresh start after the stop
            kept.push_back(n);
        } else {
            kept.push_back(n);
        }
    }
    std::vector<Node*> fresh;  // some at the addresses of the destroyed ones
    for (int i = 0; i < 200; ++i) {
        fresh.push_back(addNode());
        fresh.back()->runAction(act::fadeOut(1));
    }
    host->step(0.25f);
    for (size_t k = 0; k < kept.size(); ++k) {
        Node* n = kept[k];
        if (k % 2 == 0) {  // stopped and restarted
            // The first 0.25 s moved x by 15 before the stop; the new action then moved y by 15.
            EXPECT_NEAR(n->x(), 15, 1e-3) << k;
            EXPECT_NEAR(n->y(), 15, 1e-3) << k;
            EXPECT_EQ(n->runningActionCount(), 1u) << k;
        } else {
            EXPECT_NEAR(n->x(), 30, 1e-3) << k;
            // At 0.5 s the delay ends and the move of zero length applies in full in the same
            // step, which leaves only the one-second move running.
            EXPECT_FLOAT_EQ(n->y(), 1) << k;
            EXPECT_EQ(n->runningActionCount(), 1u) << k;
        }
    }
    for (Node* n : fresh) {
        // A quarter of the fade leaves 255 * 0.75 = 191.25, stored as 191.
        EXPECT_EQ(n->opacity(), 191);
        EXPECT_EQ(n->runningActionCount(), 1u);
    }
}

}  // namespace
}  // namespace gfx::test
