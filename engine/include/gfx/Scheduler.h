#pragma once
// Time-driven callbacks, owned by the Director and advanced once per frame.
//
// Contract: every callback belongs to a target (any pointer; nodes use themselves). Per-frame
// updates run first, in ascending priority (equal priorities in registration order), then
// timers in registration order. A paused target's updates and timers neither run nor age.
// Callbacks may schedule, unschedule, pause or resume anything, including themselves; a
// callback registered during a frame first runs in the next frame. Times are seconds.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace gfx {

class Scheduler {
  public:
    using Target = const void*;
    using UpdateFn = std::function<void(float dt)>;

    // Runs `fn` once, `delay` seconds from now (a delay of 0 runs it in the next frame).
    // A non-empty `key` replaces the target's earlier timer with the same key.
    void scheduleOnce(Target target, float delay, std::function<void()> fn,
                      const std::string& key = std::string());
    // Runs `fn(elapsed)` every `interval` seconds (0: every frame) until unscheduled.
    void scheduleRepeating(Target target, float interval, UpdateFn fn,
                           const std::string& key = std::string());
    // One per-frame update per target; scheduling again replaces it. `hasWork`, when given,
    // tells whether the update has anything to do this frame (hasBusyWork); without it the
    // update is always busy.
    void scheduleUpdate(Target target, int priority, UpdateFn fn,
                        std::function<bool()> hasWork = nullptr);
    void unscheduleUpdate(Target target);
    void unschedule(Target target, const std::string& key);
    // Every update and timer of the target.
    void unscheduleAll(Target target);
    bool isScheduled(Target target, const std::string& key) const;
    bool hasUpdate(Target target) const;

    void pauseTarget(Target target);
    void resumeTarget(Target target);
    bool isTargetPaused(Target target) const;

    // Seconds until the earliest live timer of a target that is not paused falls due (0 when
    // one is due already); infinity when there is none. Per-frame updates do not count. Lets
    // a program without a display advance the clock straight to its next timed step.
    double timeToNextTimer() const;
    // Whether a per-frame update of a target that is not paused has work: a program that
    // draws only what changes runs frames while one has.
    bool hasBusyUpdates() const;

    // Advances by dt seconds: runs due updates and timers.
    void update(float dt);
    // Drops everything (used when the engine shuts down and between tests).
    void clear();

  private:
    struct Timer {
        Target target;
        std::string key;
        double interval;  // one-shot: the delay
        double elapsed = 0;
        bool repeat;
        bool dead = false;
        std::function<void()> once;
        UpdateFn repeating;
    };
    struct Update {
        Target target;
        int priority;
        bool dead = false;
        UpdateFn fn;
        std::function<bool()> hasWork;
    };
    // Into updates_ after every update of the same or a lower priority.
    void insertUpdate(std::unique_ptr<Update> u);
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Update>> updates_;
    std::vector<std::unique_ptr<Timer>> newTimers_;
    std::vector<std::unique_ptr<Update>> newUpdates_;
    std::unordered_set<Target> paused_;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace gfx
