/*
 * Hands out finished tables under one mutex while a single worker thread reads or computes them. A
 * request that finds nothing ready leaves its rules in a one-place slot and returns at once. The
 * worker moves that slot to current_, works with the mutex released so that callers are not held
 * up, then stores the result for later requests.
 */
#include "match/WinTables.h"

#include <algorithm>

WinTables::WinTables(int threads) : threads_(std::max(1, threads)), thread_([this] { run(); }) {}

WinTables::~WinTables() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        quit_ = true;
    }
    // quit_ is looked at only between jobs; stop_ is what reaches a computation under way, so that
    // the join is not left waiting for its end.
    stop_ = true;
    changed_.notify_all();
    thread_.join();
}

WinTables& WinTables::shared() {
    static WinTables tables(static_cast<int>(std::thread::hardware_concurrency() / 2));
    return tables;
}

std::shared_ptr<const WinTable> WinTables::table(const WinRules& rules, const std::string& dir) {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = ready_.find(rules);
    if (found != ready_.end()) return found->second;
    if (!(working_ && current_ == rules) && !(pending_ && next_ == rules)) {
        // A newer request overwrites one still waiting, so the overwritten rules are worked on
        // only if they are asked for again.
        next_ = rules;
        nextDir_ = dir;
        pending_ = true;
        changed_.notify_all();
    }
    return nullptr;
}

bool WinTables::preparing(const WinRules& rules) const {
    std::lock_guard<std::mutex> guard(lock_);
    return (working_ && current_ == rules) || (pending_ && next_ == rules);
}

void WinTables::wait() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return !working_ && !pending_; });
}

void WinTables::run() {
    std::unique_lock<std::mutex> guard(lock_);
    while (true) {
        changed_.wait(guard, [this] { return quit_ || pending_; });
        if (quit_) return;
        current_ = next_;
        pending_ = false;
        working_ = true;
        const WinRules rules = current_;
        const std::string dir = nextDir_;
        guard.unlock();
        std::shared_ptr<const WinTable> table = WinTable::cached(dir, rules, threads_, {}, &stop_);
        guard.lock();
        // A null result is not stored, so the next request for these rules starts the work afresh.
        if (table) ready_[rules] = std::move(table);
        working_ = false;
        changed_.notify_all();
    }
}
