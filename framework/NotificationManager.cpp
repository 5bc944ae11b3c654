/*
 * Queues named events under one recursive lock and hands them to observers, at most one per
 * update() call. Names are matched when an event is posted, so an observer added later misses what
 * is already queued. Deliveries hold plain pointers to observers owned by the observers_ map,
 * which is why removeAllObservers() also purges the queue before it destroys the observers it took
 * out.
 */
#include "framework/NotificationManager.h"

#include <vector>

#include "gfx/Director.h"
#include "gfx/Node.h"
#include "gfx/Scheduler.h"

namespace bv {
namespace {

// The scheduler that steps the process-wide manager.
gfx::Scheduler* engineScheduler() {
    return &gfx::Director::instance().scheduler();
}

}  // namespace

const char* const EVENT_SIGNIN_OK = "EVENT_SIGNIN_OK";
const char* const EVENT_SIGNIN_ERROR = "EVENT_SIGNIN_ERROR";
const char* const EVENT_INITIALIZED = "EVENT_INITIALIZED";
const char* const EVENT_CLOUD_SAVE_OK = "EVENT_CLOUD_SAVE_OK";
const char* const EVENT_CLOUD_SAVE_ERROR = "EVENT_CLOUD_SAVE_ERROR";
const char* const EVENT_CLOUD_LOAD_OK = "EVENT_CLOUD_LOAD_OK";
const char* const EVENT_CLOUD_LOAD_ERROR = "EVENT_CLOUD_LOAD_ERROR";

NotificationManager* NotificationManager::instance() {
    // Never destroyed: posts may arrive from other threads until the process ends.
    static NotificationManager* manager = new NotificationManager(engineScheduler());
    return manager;
}

NotificationManager::NotificationManager(gfx::Scheduler* scheduler) : scheduler_(scheduler) {
    reattach();
}

void NotificationManager::reattach() {
    // Busy only with something queued, so that an idle program draws nothing on its account.
    if (scheduler_)
        scheduler_->scheduleUpdate(
            this, 0, [this](float dt) { update(dt); }, [this] { return pendingCount() > 0; });
}

NotificationManager::~NotificationManager() {
    // The scheduled step captures this, so it has to be withdrawn before the members it uses are
    // emptied.
    if (scheduler_) scheduler_->unscheduleUpdate(this);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const Delivery& d : queue_) {
        if (d.object) d.object->release();
    }
    queue_.clear();
    observers_.clear();
}

void NotificationManager::addObserver(gfx::Ref* target, NotificationHandler selector,
                                      const std::string& name, gfx::Ref* sender) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto key = std::make_pair(target, name);
    // The key leaves out the handler and the sender, so a repeat that differs only in those is
    // ignored as well.
    if (observers_.count(key)) return;
    observers_.emplace(std::move(key),
                       std::make_unique<NotificationObserver>(target, selector, name, sender));
}

int NotificationManager::removeAllObservers(gfx::Ref* target) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<std::unique_ptr<NotificationObserver>> removed;
    for (auto it = observers_.begin(); it != observers_.end();) {
        if (it->first.first == target) {
            removed.push_back(std::move(it->second));
            it = observers_.erase(it);
        } else {
            ++it;
        }
    }
    // Queued objects and targets are released once the map is consistent:
    // either release may run a destructor that registers or removes observers.
    // The removed observers are still alive while their deliveries are dropped.
    if (!removed.empty()) removeFromQueue(target);
    const int count = static_cast<int>(removed.size());
    removed.clear();
    return count;
}

void NotificationManager::removeFromQueue(gfx::Ref* target) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Objects are released only after the loop: a release may run a destructor that re-enters this
    // manager on the same thread and changes queue_, which would invalidate the iterator.
    std::vector<gfx::Ref*> dropped;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->observer->getTarget() == target) {
            if (it->object) dropped.push_back(it->object);
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    for (gfx::Ref* object : dropped) object->release();
}

void NotificationManager::postNotification(const std::string& name) {
    postNotification(name, nullptr);
}

void NotificationManager::postNotification(const std::string& name, gfx::Ref* object) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Observers are visited in key order, by target address and then name, not in order of
    // registration. Two observers of one name give two deliveries, which take two update() calls
    // to hand out. The sender plays no part in the match.
    for (auto& entry : observers_) {
        NotificationObserver* observer = entry.second.get();
        if (observer->getName() != name) continue;
        // One reference per delivery: an object posted to three observers gains three, each given
        // back on delivery or when that delivery is dropped.
        if (object) object->addRef();
        queue_.push_back(Delivery{observer, object});
    }
}

bool NotificationManager::observerExisted(gfx::Ref* target, const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return observers_.count(std::make_pair(target, name)) != 0;
}

void NotificationManager::update(float) {
    // Trying the lock keeps a frame from waiting on another thread; the event stays queued for a
    // later call.
    std::unique_lock<std::recursive_mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || queue_.empty()) return;
    Delivery delivery = queue_.front();
    // Taken off the queue before the handler runs, so a handler that posts or removes observers
    // cannot drop this entry and release its object a second time. The local copy carries the
    // reference until the handler returns.
    queue_.pop_front();
    gfx::Node::markChangedOffStage();
    delivery.observer->performSelector(delivery.object);
    if (delivery.object) delivery.object->release();
}

size_t NotificationManager::pendingCount() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace bv
