#pragma once
// Estimates chances to win (estimateChances) on a thread of its own, so that whoever asks never
// waits: ask with a position, collect the answer later on the asking thread. Only the latest
// question counts: a newer one abandons the one being worked on, whose answer never comes.
// The asking side (request, take, wait) belongs to one thread.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "match/Chances.h"

class ChanceWorker {
  public:
    // The computer's keep-sets are worked out on the worker's thread, before its first answer.
    explicit ChanceWorker(const ScoringRules& rules);
    // Abandons any work and joins the thread.
    ~ChanceWorker();
    ChanceWorker(const ChanceWorker&) = delete;
    ChanceWorker& operator=(const ChanceWorker&) = delete;

    // Starts estimating from `position` (copied; at the start of a turn) with `rollouts` games
    // from `seed`. Returns the question's number.
    int request(const Match& position, int rollouts, uint64_t seed);
    // The answer to the latest question, once: true with `answer` and its question's number
    // set when it has come.
    bool take(ChanceEstimate* answer, int* question = nullptr);
    // Blocks until the latest question is answered (at once when there is none).
    void wait();
    // A question is being worked on or its answer has not been taken.
    bool busy() const;

  private:
    void run();

    const ScoringRules rules_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::unique_ptr<Match> pending_;  // the latest question not yet started
    int pendingRollouts_ = 0;
    uint64_t pendingSeed_ = 0;
    int asked_ = 0;       // number of the latest question
    int answered_ = 0;    // number of the latest answer made (taken or not)
    bool fresh_ = false;  // the answer of question `asked_` waits to be taken
    ChanceEstimate answer_;
    bool quit_ = false;
    std::atomic<bool> abandon_{false};
    std::thread thread_;  // last: started once everything above is set up
};
