/*
 * Passes questions and answers between the asking thread and one worker loop through fields under
 * a single lock. request() fills the pending slot; run() empties it, estimates with the lock
 * released, then publishes the result for take(). One condition variable serves both directions,
 * waking the loop for work and wait() for answers.
 */
#include "match/ChanceWorker.h"

ChanceWorker::ChanceWorker(const ScoringRules& rules) : rules_(rules), thread_([this] { run(); }) {}

ChanceWorker::~ChanceWorker() {
    {
        // Setting quit_ under the lock keeps the worker from missing the wake-up between testing
        // its condition and sleeping.
        std::lock_guard<std::mutex> guard(lock_);
        quit_ = true;
        abandon_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

int ChanceWorker::request(const Match& position, int rollouts, uint64_t seed) {
    std::lock_guard<std::mutex> guard(lock_);
    pending_ = std::make_unique<Match>(position);
    pendingRollouts_ = rollouts;
    pendingSeed_ = seed;
    fresh_ = false;
    abandon_ = true;  // the question being worked on, if any, no longer counts
    changed_.notify_all();
    return ++asked_;
}

bool ChanceWorker::take(ChanceEstimate* answer, int* question) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!fresh_) return false;
    fresh_ = false;
    *answer = answer_;
    if (question) *question = answered_;
    return true;
}

void ChanceWorker::wait() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return answered_ == asked_ || quit_; });
}

bool ChanceWorker::busy() const {
    std::lock_guard<std::mutex> guard(lock_);
    return answered_ != asked_ || fresh_;
}

void ChanceWorker::run() {
    const ComputerMoves moves(rules_);
    std::unique_lock<std::mutex> guard(lock_);
    while (true) {
        changed_.wait(guard, [this] { return pending_ || quit_; });
        if (quit_) return;
        std::unique_ptr<Match> position = std::move(pending_);
        const int question = asked_;
        const int rollouts = pendingRollouts_;
        const uint64_t seed = pendingSeed_;
        // Cleared in the same locked stretch that takes the question, so a later request's abandon
        // is not overwritten.
        abandon_ = false;
        guard.unlock();
        ChanceEstimate estimate = estimateChances(*position, moves, rollouts, seed, &abandon_);
        // If question 2 arrived while 1 was running, 1 differs from asked_, so this result is
        // dropped and the loop finds pending_ filled.
        guard.lock();
        // An abandoned estimate is cut short; a newer question is waiting for the loop.
        if (question == asked_ && !quit_) {
            answer_ = std::move(estimate);
            answered_ = question;
            fresh_ = true;
            changed_.notify_all();
        }
    }
}
