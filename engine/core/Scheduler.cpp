/*
 * Runs per-frame updates in priority order, then advances the timers, both registered under a
 * target pointer. While update runs, additions wait in the new* lists and removals only set a dead
 * flag; the end of the pass merges the waiting entries and compact frees the dead ones. Outside a
 * pass both take effect at once. A paused target keeps its entries, but they neither run nor
 * gather time.
 */
#include "gfx/Scheduler.h"

#include <algorithm>
#include <limits>

#include "gfx/Node.h"

namespace gfx {

namespace {
// Frame times are sums of float steps; a timer due at 1.0 s must fire in the frame that
// reaches 1.0 s even when sixty 1/60 s steps add up to 0.99999994.
constexpr double kSlack = 1e-5;
}  // namespace

void Scheduler::scheduleOnce(Target target, float delay, std::function<void()> fn,
                             const std::string& key) {
    // A non-empty key names one timer per target, so scheduling it again replaces the old timer.
    // Timers with an empty key pile up side by side.
    if (!key.empty()) unschedule(target, key);
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    // A negative delay counts as 0, which is due at the next update in which the target is not
    // paused.
    t->interval = delay < 0 ? 0 : delay;
    t->repeat = false;
    t->once = std::move(fn);
    (updating_ ? newTimers_ : timers_).push_back(std::move(t));
}

void Scheduler::scheduleRepeating(Target target, float interval, UpdateFn fn,
                                  const std::string& key) {
    if (!key.empty()) unschedule(target, key);
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->interval = interval < 0 ? 0 : interval;
    t->repeat = true;
    t->repeating = std::move(fn);
    (updating_ ? newTimers_ : timers_).push_back(std::move(t));
}

void Scheduler::scheduleUpdate(Target target, int priority, UpdateFn fn,
                               std::function<bool()> hasWork) {
    // A target has at most one live update; a second call replaces the function and the priority.
    unscheduleUpdate(target);
    auto u = std::make_unique<Update>();
    u->target = target;
    u->priority = priority;
    u->fn = std::move(fn);
    u->hasWork = std::move(hasWork);
    if (updating_)
        newUpdates_.push_back(std::move(u));
    else
        insertUpdate(std::move(u));
}

void Scheduler::insertUpdate(std::unique_ptr<Update> u) {
    auto pos =
        std::upper_bound(updates_.begin(), updates_.end(), u,
                         [](const std::unique_ptr<Update>& a, const std::unique_ptr<Update>& b) {
                             return a->priority < b->priority;
                         });
    updates_.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(Target target) {
    for (auto* list : {&updates_, &newUpdates_})
        for (auto& u : *list)
            if (u->target == target && !u->dead) {
                u->dead = true;
                dirty_ = true;
            }
    // During a pass the entry may be the one whose function is executing, so it is only marked
    // here and freed at the end.
    if (!updating_) compact();
}

void Scheduler::unschedule(Target target, const std::string& key) {
    for (auto* list : {&timers_, &newTimers_})
        for (auto& t : *list)
            if (t->target == target && t->key == key && !t->dead) {
                t->dead = true;
                dirty_ = true;
            }
    if (!updating_) compact();
}

void Scheduler::unscheduleAll(Target target) {
    for (auto* list : {&timers_, &newTimers_})
        for (auto& t : *list)
            if (t->target == target && !t->dead) {
                t->dead = true;
                dirty_ = true;
            }
    for (auto* list : {&updates_, &newUpdates_})
        for (auto& u : *list)
            if (u->target == target && !u->dead) {
                u->dead = true;
                dirty_ = true;
            }
    // Also forgets the pause, so the pointer does not linger here and a later object at the same
    // address does not start out paused.
    paused_.erase(target);
    if (!updating_) compact();
}

bool Scheduler::isScheduled(Target target, const std::string& key) const {
    for (auto* list : {&timers_, &newTimers_})
        for (auto& t : *list)
            if (t->target == target && t->key == key && !t->dead) return true;
    return false;
}

bool Scheduler::hasUpdate(Target target) const {
    for (auto* list : {&updates_, &newUpdates_})
        for (auto& u : *list)
            if (u->target == target && !u->dead) return true;
    return false;
}

void Scheduler::pauseTarget(Target target) {
    paused_.insert(target);
}
void Scheduler::resumeTarget(Target target) {
    paused_.erase(target);
}
bool Scheduler::isTargetPaused(Target target) const {
    return paused_.count(target) != 0;
}

// Gives infinity when no live, unpaused timer exists and 0 for one already due. An interval of 2
// with 1.25 elapsed gives 0.75.
double Scheduler::timeToNextTimer() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto* list : {&timers_, &newTimers_})
        for (const auto& t : *list)
            if (!t->dead && !paused_.count(t->target))
                next = std::min(next, std::max(0.0, t->interval - t->elapsed));
    return next;
}

// An update without a hasWork function counts as busy whenever it is live and not paused.
bool Scheduler::hasBusyUpdates() const {
    for (const auto* list : {&updates_, &newUpdates_})
        for (const auto& u : *list)
            if (!u->dead && !paused_.count(u->target) && (!u->hasWork || u->hasWork())) return true;
    return false;
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Indices, not iterators: callbacks never change these two vectors while updating_ is
    // set (additions go to the new* lists, removals only mark entries dead).
    for (size_t i = 0; i < updates_.size(); ++i) {
        Update* u = updates_[i].get();
        // Checked just before each call, because an earlier callback in the same pass may have
        // removed or paused this target.
        if (u->dead || paused_.count(u->target)) continue;
        u->fn(dt);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || paused_.count(t->target)) continue;
        t->elapsed += dt;
        if (t->elapsed + kSlack < t->interval) continue;
        if (t->repeat) {
            double elapsed = t->elapsed;
            // Carries the overshoot so the rate does not drift: an interval of 0.5 reached at 0.52
            // keeps 0.02, while the callback receives 0.52. The timer fires at most once per pass,
            // so after a long frame the rest is worked off in later ones. The clamp covers firing
            // slightly early within kSlack.
            t->elapsed = t->interval > 0 ? std::max(0.0, t->elapsed - t->interval) : 0;
            t->repeating(float(elapsed));
        } else {
            // What a one-shot step changes may be anything, reported by a setter or not.
            // Repeating timers are watchers that mostly find nothing to do: what they change
            // their setters report.
            Node::markChangedOffStage();
            // Marked before the call, so inside its own function the timer no longer counts as
            // scheduled.
            t->dead = true;
            dirty_ = true;
            // Move the function out so that it may safely reschedule under its own key.
            std::function<void()> fn = std::move(t->once);
            fn();
        }
    }
    updating_ = false;
    // Timers cancelled while waiting are moved too; their dead flag lets compact remove them
    // below.
    for (auto& t : newTimers_) timers_.push_back(std::move(t));
    newTimers_.clear();
    std::vector<std::unique_ptr<Update>> added;
    added.swap(newUpdates_);
    // Waiting updates go in by priority, and those cancelled meanwhile are dropped with the
    // temporary list.
    for (auto& u : added)
        if (!u->dead) insertUpdate(std::move(u));
    compact();
}

void Scheduler::compact() {
    // Spares the four scans after a pass in which nothing was removed.
    if (!dirty_) return;
    dirty_ = false;
    auto deadT = [](const std::unique_ptr<Timer>& t) { return t->dead; };
    auto deadU = [](const std::unique_ptr<Update>& u) { return u->dead; };
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), deadT), timers_.end());
    newTimers_.erase(std::remove_if(newTimers_.begin(), newTimers_.end(), deadT), newTimers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), deadU), updates_.end());
    newUpdates_.erase(std::remove_if(newUpdates_.begin(), newUpdates_.end(), deadU),
                      newUpdates_.end());
}

void Scheduler::clear() {
    if (updating_) {
        // update is still indexing these two vectors, so their entries are only marked. The
        // waiting lists are not being walked and can be emptied at once.
        for (auto& t : timers_) t->dead = true;
        for (auto& u : updates_) u->dead = true;
        newTimers_.clear();
        newUpdates_.clear();
        dirty_ = true;
    } else {
        timers_.clear();
        updates_.clear();
        newTimers_.clear();
        newUpdates_.clear();
    }
    paused_.clear();
}

}  // namespace gfx
