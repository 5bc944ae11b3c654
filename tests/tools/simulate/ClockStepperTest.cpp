/*
 * Runs stepUntil() on a live scene whose timers and actions stand in for a game, and checks both
 * its outcome and the frames it spent. The three outcomes are covered: the condition came true,
 * nothing was left to wait for, or the frame budget ran out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClockStepper.h"
#include "HeadlessSceneTest.h"
#include "gfx/Actions.h"
#include "gfx/Director.h"

namespace {

class SceneClockStepper : public gfx::test::HeadlessSceneTest {};

TEST_F(SceneClockStepper, EachFrameJumpsStraightToTheNextTimedStep) {
    gfx::Node* n = gfx::Node::create();
    scene->addChild(n);
    std::vector<std::string> log;
    // A chain like a computer turn: each step schedules the next from inside its callback.
    n->scheduleOnce(0.5f, [&] {
        // The callbacks hold the test's locals by reference, so they must run before the test body
        // returns.
        log.push_back("judged");
        n->scheduleOnce(1.5f, [&] {
            log.push_back("rolled again");
            n->scheduleOnce(2.0f, [&] { log.push_back("next player"); });
        });
    });
    long frames = 0;
    const unsigned long before = gfx::Director::instance().frameCount();
    EXPECT_EQ(stepUntil([&] { return log.size() == 3; }, 100, &frames), StepOutcome::Done);
    EXPECT_EQ(log, (std::vector<std::string>{"judged", "rolled again", "next player"}));
    // The chain spans 0.5 + 1.5 + 2.0 = 4 seconds of game time, yet takes one frame per timer.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(gfx::Director::instance().frameCount() - before, 3u);
}

TEST_F(SceneClockStepper, AStepDrivenByAnActionsEndIsWaitedFor) {
    gfx::Node* n = gfx::Node::create();
    scene->addChild(n);
    bool done = false;
    // No timer exists until the move ends at 1.2 s, so a running action must count as something
    // pending.
    n->runAction(gfx::act::sequence(
        {gfx::act::moveTo(1.2f, gfx::Vec2(10, 10)),
         gfx::act::callback([&] { n->scheduleOnce(0.3f, [&] { done = true; }); })}));
    EXPECT_EQ(stepUntil([&] { return done; }, 100), StepOutcome::Done);
    EXPECT_EQ(n->position(), gfx::Vec2(10, 10));
}

TEST_F(SceneClockStepper, AGameThatCanNeverMoveAgainIsReportedNotWaitedOn) {
    long frames = 0;
    EXPECT_EQ(stepUntil([] { return false; }, 1000000, &frames), StepOutcome::NothingPending);
    // Far below the budget of 1000000: the stepper gave up because nothing was pending.
    EXPECT_LT(frames, 100);
}

TEST_F(SceneClockStepper, AnEndlessChainStopsAtTheFrameBudget) {
    gfx::Node* n = gfx::Node::create();
    scene->addChild(n);
    // A repeating timer keeps something pending forever, so only the budget can end this run.
    n->schedule(
        0.5f, [](float) {}, "forever");
    long frames = 0;
    EXPECT_EQ(stepUntil([] { return false; }, 50, &frames), StepOutcome::TooManyFrames);
    EXPECT_EQ(frames, 50);
}

}  // namespace
