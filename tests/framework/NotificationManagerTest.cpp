/*
 * Drives the notification manager frame by frame and checks who is called, when, and who still
 * holds a reference. addObserver() ties a target and handler to a name, postNotification() queues
 * one delivery for each matching registration, and each scheduler update hands out at most one of
 * them. Registrations and queued deliveries hold references, so the tests read refCount() to see
 * what has been kept or dropped. Most tests step a manager of their own through the fixture; the
 * last one uses the shared instance and the engine's scheduler.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/NotificationManager.h"
#include "gfx/Director.h"
#include "gfx/Scheduler.h"

namespace {

using bv::NotificationManager;

// One handler call as it arrived. The object pointer holds no reference and is there to be
// compared, since the object may be gone by the time the log is read.
struct Delivery {
    std::string handler;
    gfx::Ref* object;
    std::thread::id thread;
};

// An observing object that records what reaches its handlers.
class Listener : public gfx::Ref {
  public:
    explicit Listener(std::vector<Delivery>* log, bool* destroyed = nullptr)
        : log_(log), destroyed_(destroyed) {}
    // The flag is set before the callback runs. The callback may call back into the manager, which
    // puts that call in the middle of whatever released the last reference.
    ~Listener() override {
        if (destroyed_) *destroyed_ = true;
        if (onDestroy) onDestroy();
    }
    void onEvent(gfx::Ref* object) { record("onEvent", object); }
    void onOther(gfx::Ref* object) { record("onOther", object); }

    // Runs after the delivery has been logged, so a handler that re-enters the manager already
    // finds itself in the log.
    std::function<void(gfx::Ref*)> extra;
    std::function<void()> onDestroy;

  private:
    void record(const char* handler, gfx::Ref* object) {
        // The address tells two listeners with the same handler apart.
        log_->push_back({std::string(handler) + "@" + std::to_string(id()), object,
                         std::this_thread::get_id()});
        if (extra) extra(object);
    }
    uintptr_t id() const { return reinterpret_cast<uintptr_t>(this); }
    std::vector<Delivery>* log_;
    bool* destroyed_;
};

// Builds the same text as Listener::record(), so an expected handler can be compared with a logged
// one. The two formats have to change together.
std::string name(const char* handler, Listener* l) {
    return std::string(handler) + "@" + std::to_string(reinterpret_cast<uintptr_t>(l));
}

const bv::NotificationHandler kOnEvent = bv::notificationHandler(&Listener::onEvent);
const bv::NotificationHandler kOnOther = bv::notificationHandler(&Listener::onOther);

// A manager stepped by its own scheduler, one frame per step().
class NotificationCentre : public testing::Test {
  protected:
    void SetUp() override { manager = new NotificationManager(&scheduler); }
    // Dropping the fixture's reference must also take the manager out of the scheduler, otherwise
    // a later frame would step a destroyed object. This runs while the scheduler member is still
    // alive.
    void TearDown() override {
        manager->release();
        EXPECT_FALSE(scheduler.hasUpdate(manager));
    }
    // Since a frame delivers at most one notification, a test needs one step for each delivery it
    // expects.
    void step() { scheduler.update(1.0f / 60); }

    gfx::Scheduler scheduler;
    NotificationManager* manager = nullptr;
    std::vector<Delivery> log;
};

TEST_F(NotificationCentre, PostWithoutObserverQueuesNothingAndTakesNoReference) {
    gfx::RefPtr<Listener> object(new Listener(&log));
    object->release();  // the RefPtr's reference is the only one
    // Lives on the stack, so its count must never reach zero. Registration raises it from 1 to 2,
    // and the removal at the end brings it back to 1 before the scope ends.
    Listener other(&log);
    manager->addObserver(&other, kOnEvent, "other name");
    manager->postNotification("EVENT_SIGNIN_OK", object.get());
    EXPECT_EQ(manager->pendingCount(), 0u);
    EXPECT_EQ(object->refCount(), 1);
    step();
    EXPECT_TRUE(log.empty());
    manager->removeAllObservers(&other);
}

TEST_F(NotificationCentre, TwoTargetsGetOneDeliveryEachOnSuccessiveFramesInKeyOrder) {
    auto* a = new Listener(&log);
    auto* b = new Listener(&log);
    // std::less gives a total order even for unrelated pointers, which a plain < does not promise.
    Listener* first = std::less<const void*>()(a, b) ? a : b;
    Listener* second = first == a ? b : a;
    // Registered in the opposite order: delivery follows the map's key order.
    manager->addObserver(second, kOnEvent, "go");
    manager->addObserver(first, kOnEvent, "go");
    auto* object = new Listener(&log);
    manager->postNotification("go", object);
    // One reference from new and one for each of the two queued deliveries; each step below gives
    // one back.
    EXPECT_EQ(object->refCount(), 3);
    EXPECT_EQ(manager->pendingCount(), 2u);

    step();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].handler, name("onEvent", first));
    EXPECT_EQ(log[0].object, object);
    EXPECT_EQ(object->refCount(), 2);
    step();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].handler, name("onEvent", second));
    EXPECT_EQ(object->refCount(), 1);
    // The queue is empty by now, so this frame must add nothing.
    step();
    EXPECT_EQ(log.size(), 2u);

    EXPECT_EQ(manager->removeAllObservers(a), 1);
    EXPECT_EQ(manager->removeAllObservers(b), 1);
    object->release();
    a->release();
    b->release();
}

TEST_F(NotificationCentre, SecondRegistrationOfAPairChangesNothing) {
    auto* target = new Listener(&log);
    manager->addObserver(target, kOnEvent, "go");
    // Target and name form the pair, and the handler is not part of it. This second call is
    // ignored: onEvent stays, the count remains 2 and not 3, and one post gives one delivery.
    manager->addObserver(target, kOnOther, "go");
    EXPECT_TRUE(manager->observerExisted(target, "go"));
    EXPECT_FALSE(manager->observerExisted(target, "gone"));
    EXPECT_EQ(target->refCount(), 2);
    manager->postNotification("go");
    step();
    step();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].handler, name("onEvent", target));
    EXPECT_EQ(manager->removeAllObservers(target), 1);
    EXPECT_EQ(target->refCount(), 1);
    target->release();
}

TEST_F(NotificationCentre, DeliveryWithoutObjectPassesTheSender) {
    auto* target = new Listener(&log);
    auto* sender = new Listener(&log);
    // The sender is kept with the registration and referenced by it. It is passed only when a post
    // brings no object of its own, as the two posts below show.
    manager->addObserver(target, kOnEvent, "go", sender);
    EXPECT_EQ(sender->refCount(), 2);
    manager->postNotification("go");
    auto* object = new Listener(&log);
    manager->postNotification("go", object);
    step();
    step();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].object, sender);
    EXPECT_EQ(log[1].object, object);
    manager->removeAllObservers(target);
    EXPECT_EQ(sender->refCount(), 1);
    EXPECT_EQ(target->refCount(), 1);
    for (gfx::Ref* r : {static_cast<gfx::Ref*>(target), static_cast<gfx::Ref*>(sender),
                        static_cast<gfx::Ref*>(object)})
        r->release();
}

TEST_F(NotificationCentre, RemovingATargetDropsItsPendingDeliveriesAndCountsRegistrations) {
    auto* target = new Listener(&log);
    auto* bystander = new Listener(&log);
    manager->addObserver(target, kOnEvent, "one");
    manager->addObserver(target, kOnOther, "two");
    manager->addObserver(bystander, kOnEvent, "one");
    auto* object = new Listener(&log);
    manager->postNotification("one", object);
    manager->postNotification("two", object);
    manager->postNotification("two", object);
    // One own reference, two for "one", which matches both targets, and two for "two", posted
    // twice to a single target: 1 + 2 + 2 = 5.
    EXPECT_EQ(object->refCount(), 5);

    // The result counts the two registrations, not the three deliveries dropped with them. Those
    // three give back their references, which takes the object from 5 to 2.
    EXPECT_EQ(manager->removeAllObservers(target), 2);
    EXPECT_EQ(object->refCount(), 2);  // the bystander's delivery remains
    EXPECT_EQ(target->refCount(), 1);
    EXPECT_FALSE(manager->observerExisted(target, "one"));
    EXPECT_EQ(manager->removeAllObservers(target), 0);
    auto* stranger = new Listener(&log);
    EXPECT_EQ(manager->removeAllObservers(stranger), 0);

    step();
    step();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].handler, name("onEvent", bystander));
    EXPECT_EQ(object->refCount(), 1);
    manager->removeAllObservers(bystander);
    for (gfx::Ref* r : {static_cast<gfx::Ref*>(target), static_cast<gfx::Ref*>(bystander),
                        static_cast<gfx::Ref*>(object), static_cast<gfx::Ref*>(stranger)})
        r->release();
}

TEST_F(NotificationCentre, HandlerPostingTheSameNameIsDeliveredOnALaterFrame) {
    auto* target = new Listener(&log);
    int reposts = 2;
    target->extra = [&](gfx::Ref*) {
        // The counter goes 2, 1, 0, so the first two deliveries post again and the third does not,
        // which makes three in all.
        if (reposts-- > 0) manager->postNotification("again");
    };
    manager->addObserver(target, kOnEvent, "again");
    manager->postNotification("again");
    step();
    EXPECT_EQ(log.size(), 1u);
    // The post made inside the handler waits in the queue. Were it delivered in the same step, a
    // handler that always posts again would never let the frame end.
    EXPECT_EQ(manager->pendingCount(), 1u);
    step();
    EXPECT_EQ(log.size(), 2u);
    step();
    step();
    EXPECT_EQ(log.size(), 3u);
    manager->removeAllObservers(target);
    target->release();
}

TEST_F(NotificationCentre, HandlerMayRemoveItsOwnRegistrations) {
    bool destroyed = false;
    auto* target = new Listener(&log, &destroyed);
    // The running lambda is stored in the target itself. The manager therefore has to keep the
    // target alive until the handler has returned, although this call drops its registrations.
    target->extra = [&](gfx::Ref*) { EXPECT_EQ(manager->removeAllObservers(target), 2); };
    manager->addObserver(target, kOnEvent, "go");
    manager->addObserver(target, kOnOther, "other");
    manager->postNotification("go");
    manager->postNotification("other");
    target->release();  // only the centre holds it now
    step();
    EXPECT_TRUE(destroyed);
    step();
    // The queued "other" went away with the registrations, so the second step delivers nothing.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(NotificationCentre, TargetDestroyedByRemovalMayRemoveOtherTargets) {
    // Targets on both sides of the destroyed one in the map's order, so that
    // its neighbours are removed from inside its destructor.
    std::vector<Listener*> others;
    // Called once before and once after the owner is allocated, to get addresses on both sides of
    // it. The allocator does not promise that order, so someAfter checks that at least one
    // listener really sorts behind the owner.
    auto addOthers = [&] {
        for (int i = 0; i < 4; ++i) {
            others.push_back(new Listener(&log));
            manager->addObserver(others.back(), kOnEvent, "a");
            manager->addObserver(others.back(), kOnOther, "b");
        }
    };
    addOthers();
    bool destroyed = false;
    auto* owner = new Listener(&log, &destroyed);
    addOthers();
    const bool someAfter = std::any_of(others.begin(), others.end(), [&](Listener* l) {
        return std::less<const void*>()(owner, l);
    });
    ASSERT_TRUE(someAfter);
    // Runs inside removeAllObservers(owner), so the manager is re-entered on the same thread while
    // it is changing its map. An iterator held across the owner's release could point to an entry
    // erased here.
    owner->onDestroy = [&] {
        for (Listener* l : others) EXPECT_EQ(manager->removeAllObservers(l), 2);
    };
    manager->addObserver(owner, kOnEvent, "a");
    manager->postNotification("a");
    owner->release();
    // Counts the owner's single registration only; the nested removals report their own results.
    EXPECT_EQ(manager->removeAllObservers(owner), 1);
    EXPECT_TRUE(destroyed);
    // The post queued nine deliveries, one for the owner and one for each of the eight others, and
    // all are gone.
    EXPECT_EQ(manager->pendingCount(), 0u);
    for (Listener* l : others) {
        EXPECT_EQ(l->refCount(), 1);
        l->release();
    }
}

TEST_F(NotificationCentre, QueuedObjectDestroyedByRemovalMayRemoveTheSameTarget) {
    // The dropped delivery held the object's last reference; its destructor
    // removes the registrations being removed, one of them not yet visited.
    auto* target = new Listener(&log);
    manager->addObserver(target, kOnEvent, "a");
    manager->addObserver(target, kOnOther, "b");
    bool objectDestroyed = false;
    auto* object = new Listener(&log, &objectDestroyed);
    // Starts at -1 so that a destructor that never ran differs from a nested removal that found
    // nothing.
    int innerCount = -1;
    object->onDestroy = [&] { innerCount = manager->removeAllObservers(target); };
    manager->postNotification("a", object);
    object->release();  // only the queued delivery holds it now

    // The outer call reports both registrations, although the object's destructor asks for the
    // same target halfway through. The nested call must find them already taken and return 0, so
    // that neither is counted or released twice.
    EXPECT_EQ(manager->removeAllObservers(target), 2);
    EXPECT_TRUE(objectDestroyed);
    EXPECT_EQ(innerCount, 0);
    EXPECT_EQ(manager->pendingCount(), 0u);
    EXPECT_FALSE(manager->observerExisted(target, "b"));
    EXPECT_EQ(target->refCount(), 1);
    target->release();
}

// A null target is accepted as a key like any other: the post still queues a delivery and
// references the object. The step then uses that delivery up without a call, and removal by null
// counts the registration.
TEST_F(NotificationCentre, ObserverWithoutTargetIsNeverCalled) {
    manager->addObserver(nullptr, kOnEvent, "go");
    auto* object = new Listener(&log);
    manager->postNotification("go", object);
    EXPECT_EQ(object->refCount(), 2);
    step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(object->refCount(), 1);
    EXPECT_EQ(manager->removeAllObservers(nullptr), 1);
    object->release();
}

TEST_F(NotificationCentre, PostsFromAnotherThreadAreDeliveredOnTheSteppingThread) {
    auto* target = new Listener(&log);
    manager->addObserver(target, kOnEvent, "EVENT_SIGNIN_OK");
    constexpr int kPosts = 200;
    std::atomic<bool> done{false};
    std::thread poster([&] {
        for (int i = 0; i < kPosts; ++i) manager->postNotification("EVENT_SIGNIN_OK");
        done = true;
    });
    // Frames run while the other thread posts; each delivers at most one.
    size_t frames = 0;
    // The order of the two conditions matters. Once done is true no post can follow, so an empty
    // queue read after it is final; read the other way round, a last post could slip in between
    // and be missed.
    while (!done || manager->pendingCount() > 0) {
        const size_t before = log.size();
        step();
        ++frames;
        // The log needs no lock, because handlers run on this thread only.
        EXPECT_LE(log.size(), before + 1);
    }
    poster.join();
    ASSERT_EQ(log.size(), static_cast<size_t>(kPosts));
    // With at most one delivery for each frame, 200 posts take at least 200 frames.
    EXPECT_GE(frames, static_cast<size_t>(kPosts));
    for (const Delivery& d : log) EXPECT_EQ(d.thread, std::this_thread::get_id());
    manager->removeAllObservers(target);
    target->release();
}

// A one-way gate between two threads.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool inside = false;
    bool proceed = false;
};

// Blocks in its destructor until the gate opens: holds the centre's lock on
// the thread that removes it.
class BlockingTarget : public gfx::Ref {
  public:
    explicit BlockingTarget(Gate* gate) : gate_(gate) {}
    ~BlockingTarget() override {
        std::unique_lock<std::mutex> lock(gate_->m);
        gate_->inside = true;
        gate_->cv.notify_all();
        // The predicate guards against spurious wake-ups and against a proceed that was set before
        // the wait began.
        gate_->cv.wait(lock, [this] { return gate_->proceed; });
    }
    void onEvent(gfx::Ref*) {}

  private:
    Gate* gate_;
};

TEST_F(NotificationCentre, FrameDeliversNothingWhileAnotherThreadHoldsTheLock) {
    auto* target = new Listener(&log);
    manager->addObserver(target, kOnEvent, "go");
    manager->postNotification("go");

    // Has to outlive the blocker, whose destructor waits on it in the other thread until the join
    // below.
    Gate gate;
    auto* blocker = new BlockingTarget(&gate);
    manager->addObserver(blocker, bv::notificationHandler(&BlockingTarget::onEvent), "x");
    // Leaves the registration with the only reference, so removing it runs the blocking
    // destructor.
    blocker->release();
    // Removing the blocker destroys it under the centre's lock.
    std::thread remover([&] { manager->removeAllObservers(blocker); });
    {
        // Waits until the destructor has been entered. Without this the step could run before the
        // other thread holds the lock, and the delivery would go through.
        std::unique_lock<std::mutex> lock(gate.m);
        gate.cv.wait(lock, [&] { return gate.inside; });
    }
    step();  // must return without waiting for the lock
    EXPECT_TRUE(log.empty());
    {
        std::lock_guard<std::mutex> lock(gate.m);
        gate.proceed = true;
        gate.cv.notify_all();
    }
    // After the join the lock is free again. The skipped frame must not have lost the delivery, so
    // the next step hands it out.
    remover.join();
    step();
    EXPECT_EQ(log.size(), 1u);
    manager->removeAllObservers(target);
    target->release();
}

// The shared manager lives on after this test, so the target is removed again and the step is
// registered anew before the end.
TEST(NotificationManagerInstance, IsOneManagerSteppedByTheEngineScheduler) {
    NotificationManager* manager = NotificationManager::instance();
    EXPECT_EQ(NotificationManager::instance(), manager);
    gfx::Scheduler& scheduler = gfx::Director::instance().scheduler();
    EXPECT_TRUE(scheduler.hasUpdate(manager));

    // Delivered by the engine's frames.
    std::vector<Delivery> log;
    auto* target = new Listener(&log);
    manager->addObserver(target, kOnEvent, bv::EVENT_SIGNIN_OK);
    manager->postNotification(bv::EVENT_SIGNIN_OK);
    scheduler.update(1.0f / 60);
    EXPECT_EQ(log.size(), 1u);

    // A cleared scheduler (Director::reset) needs the step registered again.
    gfx::Director::instance().reset();
    EXPECT_FALSE(scheduler.hasUpdate(manager));
    // The registrations belong to the manager and the frame step to the scheduler. The reset
    // cleared only the latter's entry, and reattach() puts it back.
    manager->reattach();
    EXPECT_TRUE(scheduler.hasUpdate(manager));
    manager->removeAllObservers(target);
    target->release();
}

}  // namespace
