#pragma once
// The two-seat tables of chances to win as a game needs them: read from a cache folder or
// computed there on a thread of their own, so that whoever asks never waits. One table is
// worked on at a time; the latest rules asked for come next. Safe to call from any thread.

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "rules/WinSolver.h"

class WinTables {
  public:
    // Tables are computed on `threads` threads.
    explicit WinTables(int threads);
    // Abandons a computation under way and joins the thread.
    ~WinTables();
    WinTables(const WinTables&) = delete;
    WinTables& operator=(const WinTables&) = delete;

    // The process's tables, computed on half the cores.
    static WinTables& shared();

    // The table of `rules` when it is ready; otherwise null, and its reading from the cache
    // folder `dir` (created when missing) or computing there started (once). `rules` must be
    // supported.
    std::shared_ptr<const WinTable> table(const WinRules& rules, const std::string& dir);
    // The table of `rules` is being read or computed (or waits its turn).
    bool preparing(const WinRules& rules) const;
    // Blocks until nothing is being read or computed (headless runs).
    void wait();

  private:
    void run();

    const int threads_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::map<WinRules, std::shared_ptr<const WinTable>> ready_;
    bool pending_ = false;  // `next_` waits to be worked on
    WinRules next_;
    std::string nextDir_;
    bool working_ = false;
    WinRules current_;
    bool quit_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;  // last: started once everything above is set up
};
