/*
 * Checks one-shot and repeating timers, per-frame updates, pausing and the query for the next due
 * time. Most tests use the Director's scheduler, driven by the host in frames of 1/60 s, so
 * step(1) means sixty updates; the clock test drives a Scheduler of its own. A target is only an
 * address that identifies the owner, which is why plain ints can stand in for nodes. Callbacks
 * refer to locals, so they have to have fired or be removed before a test returns.
 */
#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "gfx/Actions.h"
#include "gfx/Scheduler.h"

namespace gfx::test {
namespace {

class Scheduling : public EngineUnitTest {};

TEST_F(Scheduling, OneShotFiresOnceWhenItsDelayIsReached) {
    Node* n = Node::create();
    scene->addChild(n);
    int fired = 0;
    n->scheduleOnce(1.0f, [&] { ++fired; });
    // 59 frames, one short of the delay; the next single frame reaches it. The five seconds after
    // that show that it does not repeat.
    host->step(59.0f / 60);
    EXPECT_EQ(fired, 0);
    host->step(1.0f / 60);
    EXPECT_EQ(fired, 1);
    host->step(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(Scheduling, KeyedOneShotReplacesTheEarlierOneAndCanBeCancelled) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<std::string> log;
    n->scheduleOnce(
        0.5f, [&] { log.push_back("first"); }, "roll");
    // The same key on the same node drops the pending "first" timer, so only this one fires,
    // although the run is longer than both delays.
    n->scheduleOnce(
        1.0f, [&] { log.push_back("second"); }, "roll");
    n->scheduleOnce(
        0.2f, [&] { log.push_back("cancelled"); }, "other");
    EXPECT_TRUE(n->isScheduled("other"));
    n->unschedule("other");
    host->step(2);
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    EXPECT_FALSE(n->isScheduled("roll"));
}

TEST_F(Scheduling, PausedTargetHoldsItsTimersAndActionsUntilResumed) {
    Node* table = Node::create();
    Node* die = Node::create();
    scene->addChild(table);
    scene->addChild(die);
    int fired = 0;
    table->scheduleOnce(1.0f, [&] { ++fired; });
    table->runAction(act::moveBy(1.0f, {100, 0}));
    die->runAction(act::moveBy(1.0f, {100, 0}));
    host->step(0.5f);
    // Half a second, or 30 frames, is left on the timer and the move. The 3 s of pause do not
    // count, so after resuming 29 frames are too few and the 30th completes both.
    table->setPaused(true);
    host->step(3);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(table->x(), 50, 0.01);
    EXPECT_FLOAT_EQ(die->x(), 100);  // other targets go on
    table->setPaused(false);
    host->step(29.0f / 60);
    EXPECT_EQ(fired, 0);
    host->step(1.0f / 60);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(table->x(), 100);
}

TEST_F(Scheduling, UpdatesRunEachFrameInPriorityOrder) {
    Scheduler& s = Director::instance().scheduler();
    std::vector<int> order;
    // Never read: only their addresses matter, as three distinct targets.
    int a, b, c;
    s.scheduleUpdate(&a, 5, [&](float) { order.push_back(5); });
    s.scheduleUpdate(&b, -10, [&](float) { order.push_back(-10); });
    s.scheduleUpdate(&c, 0, [&](float dt) {
        order.push_back(0);
        EXPECT_FLOAT_EQ(dt, 1.0f / 60);
    });
    host->step(2.0f / 60);
    // The lowest number runs first, whatever the order of registration (5, -10, 0). Two frames
    // give the sequence twice.
    EXPECT_EQ(order, (std::vector<int>{-10, 0, 5, -10, 0, 5}));
    // This scheduler outlives the test, while the callbacks refer to its locals.
    s.unscheduleAll(&a);
    s.unscheduleAll(&b);
    s.unscheduleAll(&c);
}

TEST_F(Scheduling, CallbacksMayUnscheduleOthersAndScheduleThemselvesAgain) {
    Scheduler& s = Director::instance().scheduler();
    int x, y;
    int rounds = 0, victim = 0;
    std::function<void()> again = [&] {
        ++rounds;
        // Both timers are due in the same frame and x's fires first, so y's has to be dropped
        // while the scheduler is still working through that frame.
        s.unscheduleAll(&y);
        // Rounds 1 and 2 schedule another and round 3 does not, so three rounds end after about
        // 0.3 s of the one second.
        if (rounds < 3) s.scheduleOnce(&x, 0.1f, again);
    };
    s.scheduleOnce(&x, 0.1f, again);
    s.scheduleOnce(&y, 0.1f, [&] { ++victim; });  // after x's in the same frame
    host->step(1);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(victim, 0);
}

TEST_F(Scheduling, RepeatingTimerAndNodeUpdate) {
    struct Ticker : Node {
        int ticks = 0;
        void update(float) override { ++ticks; }
    };
    auto* t = new Ticker;
    t->autorelease();
    scene->addChild(t);
    t->scheduleUpdate();
    int every = 0;
    t->schedule(
        0.25f, [&](float) { ++every; }, "tick");
    host->step(1);
    EXPECT_EQ(t->ticks, 60);
    // 1 / 0.25 = 4 firings, the last one exactly at the end of the second.
    EXPECT_EQ(every, 4);
    t->removeFromParent();  // cleanup stops both
    // The node may be destroyed by now, so its count is not read. This second only gives a
    // leftover timer the chance to run.
    host->step(1);
}

}  // namespace
}  // namespace gfx::test

namespace gfx::test {
namespace {

TEST(SchedulerClock, TimeToNextTimerLetsAClockJumpStraightToEachTimedStep) {
    Scheduler s;
    // The values are equal, but the addresses differ, and those are what the scheduler tells
    // apart.
    const int a = 0, b = 0, paused = 0;
    EXPECT_TRUE(std::isinf(s.timeToNextTimer()));
    std::vector<std::string> log;
    s.scheduleOnce(&a, 1.5f, [&] {
        log.push_back("a");
        // Registered while updating: counts from the next frame on.
        s.scheduleOnce(&a, 0.5f, [&] { log.push_back("a2"); });
    });
    s.scheduleOnce(&b, 0.2f, [&] { log.push_back("b"); });
    s.scheduleOnce(&paused, 0.1f, [&] { log.push_back("paused"); });
    s.pauseTarget(&paused);
    s.scheduleUpdate(&b, 0, [](float) {});  // per-frame updates never count

    // The paused timer would be due sooner, at 0.1, but it is left out while its target is paused.
    EXPECT_NEAR(s.timeToNextTimer(), 0.2, 1e-6);
    s.update(float(s.timeToNextTimer()));
    EXPECT_EQ(log, std::vector<std::string>{"b"});
    // 1.5 - 0.2 = 1.3 remains for a.
    EXPECT_NEAR(s.timeToNextTimer(), 1.3, 1e-6);
    s.update(float(s.timeToNextTimer()));
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    // The timer added inside a's callback still has its full 0.5 s; the update that was running
    // took nothing off it.
    EXPECT_NEAR(s.timeToNextTimer(), 0.5, 1e-6);
    s.update(float(s.timeToNextTimer()));
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "a2"}));
    EXPECT_TRUE(std::isinf(s.timeToNextTimer()));

    s.resumeTarget(&paused);
    // Two seconds have passed (0.2 + 1.3 + 0.5), yet the paused timer kept its whole 0.1 s.
    EXPECT_NEAR(s.timeToNextTimer(), 0.1, 1e-6);
    s.unscheduleAll(&paused);
    s.scheduleOnce(&a, 0, [] {});
    // A timer without delay is due at once and gives 0, which differs from the infinity that means
    // no timer.
    EXPECT_EQ(s.timeToNextTimer(), 0);
}

}  // namespace
}  // namespace gfx::test
