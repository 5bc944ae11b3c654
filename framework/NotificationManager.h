#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "framework/NotificationObserver.h"
#include "gfx/Ref.h"

namespace gfx {
class Scheduler;
}

namespace bv {

// Event names of the framework.
extern const char* const EVENT_SIGNIN_OK;
extern const char* const EVENT_SIGNIN_ERROR;
extern const char* const EVENT_INITIALIZED;
extern const char* const EVENT_CLOUD_SAVE_OK;
extern const char* const EVENT_CLOUD_SAVE_ERROR;
extern const char* const EVENT_CLOUD_LOAD_OK;
extern const char* const EVENT_CLOUD_LOAD_ERROR;

// Named events from any thread to handlers on the main thread.
//
// Posting queues one delivery per matching observer; the per-frame step
// delivers at most one queued event per frame, on the thread that steps the
// scheduler. One recursive lock guards the registrations and the queue, so
// registering, removing and posting are safe from any thread, and a handler
// (which runs with the lock held) may post or register again.
//
// References: an observer holds its target and sender; a queued delivery holds
// its object from posting until it has been delivered or dropped. Engine
// reference counts are not atomic, so an object posted or registered from
// another thread must not have its count touched elsewhere meanwhile.
class NotificationManager : public gfx::Ref {
  public:
    // The process-wide manager, created on first call and stepped by the
    // engine's scheduler. The first call must not race with frames: the
    // activity-created native makes it before the games services exist, and
    // the launch hook calls it on the main thread for hosts without one.
    static NotificationManager* instance();

    // A manager stepped by `scheduler` (per-frame update at priority 0), or by
    // explicit update() calls when `scheduler` is null.
    explicit NotificationManager(gfx::Scheduler* scheduler);
    ~NotificationManager() override;

    // Registers `selector` of `target` for `name`; a second registration of the
    // same (target, name) is ignored, the first one stays.
    void addObserver(gfx::Ref* target, NotificationHandler selector, const std::string& name,
                     gfx::Ref* sender = nullptr);
    // Removes every registration of `target` and its pending deliveries;
    // returns the number of registrations removed.
    int removeAllObservers(gfx::Ref* target);
    // Drops the pending deliveries to `target`'s observers, releasing the
    // objects they held.
    void removeFromQueue(gfx::Ref* target);
    void postNotification(const std::string& name);
    void postNotification(const std::string& name, gfx::Ref* object);
    bool observerExisted(gfx::Ref* target, const std::string& name);

    // Registers the per-frame step again with the manager's scheduler, for
    // when the scheduler was cleared (gfx::Director::reset). Main thread only.
    void reattach();

    // The per-frame step: delivers the oldest queued event unless another
    // thread holds the lock this frame. `dt` is ignored.
    void update(float dt);

    // Number of queued deliveries (for diagnostics and tests).
    size_t pendingCount();

  private:
    struct KeyLess {
        bool operator()(const std::pair<gfx::Ref*, std::string>& a,
                        const std::pair<gfx::Ref*, std::string>& b) const {
            std::less<const void*> before;
            if (a.first != b.first) return before(a.first, b.first);
            return a.second < b.second;
        }
    };
    struct Delivery {
        NotificationObserver* observer;
        gfx::Ref* object;
    };

    gfx::Scheduler* scheduler_;
    std::recursive_mutex mutex_;
    std::map<std::pair<gfx::Ref*, std::string>, std::unique_ptr<NotificationObserver>, KeyLess>
        observers_;
    std::deque<Delivery> queue_;
};

}  // namespace bv
