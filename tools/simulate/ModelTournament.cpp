#include "ModelTournament.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "GameDice.h"

namespace {

// Games a worker takes at a time: large enough that the shared counter is rarely touched, small
// enough that the threads finish together.
constexpr long kBatch = 32;
constexpr auto kProgressInterval = std::chrono::milliseconds(250);

}  // namespace

MatchRules tournamentRules(const SimulateOptions& o) {
    FarkleAI::setRules(o.threePairs, o.straight, o.doubling);
    MatchRules rules;
    rules.goal = o.goal;
    rules.minBankScore = o.minBank;
    rules.threeFarklesPenalty = o.penalty;
    return rules;
}

void playComputerGame(Match& m, FarkleAI& ai, GameDice& dice, TournamentStats* stats) {
    m.newGame();
    m.endTurn(false);
    for (;;) {
        // A roll of the free dice, in die order (the table draws them in that order too).
        int faces[Match::kDice] = {1, 1, 1, 1, 1, 1};
        for (int die = 0; die < Match::kDice; ++die)
            if (!m.isHeld(die)) faces[die] = dice.face();
        m.roll(faces);
        const Match::Judgement judged = m.judgeRoll();
        stats->rollJudged(judged.diceRolled, judged.farkle);
        if (!judged.farkle) {
            const Match::ComputerMove move = m.computerMove(ai);
            m.holdDice(move.dice, move.count);
            if (!move.bank) continue;
        }
        const Match::TurnEnd end = m.endTurn();
        if (end.recorded) stats->turnRecorded(end.result);
        if (end.step == Match::Step::GameOver) {
            stats->gameOver(m.winner(), m.round() + 1);
            return;
        }
    }
}

void runModelTournament(const SimulateOptions& o, long seed, TournamentStats* stats,
                        const std::function<void(long done)>& progress) {
    const MatchRules rules = tournamentRules(o);
    bool devices[Match::kMaxSeats];
    for (bool& d : devices) d = true;
    int jobs = o.jobs > 0 ? o.jobs : int(std::thread::hardware_concurrency());
    jobs = int(std::max(1L, std::min<long>(jobs, (o.games + kBatch - 1) / kBatch)));

    std::atomic<long> next{1};
    std::atomic<long> done{0};
    std::vector<TournamentStats> parts(size_t(jobs), TournamentStats(o.seats));
    std::mutex mutex;
    std::condition_variable finished;
    int running = jobs;
    auto work = [&](TournamentStats* part) {
        Match match(rules, o.seats, devices);
        FarkleAI ai;
        for (;;) {
            const long first = next.fetch_add(kBatch);
            if (first > o.games) break;
            const long last = std::min(o.games, first + kBatch - 1);
            for (long game = first; game <= last; ++game) {
                GameDice dice(seed, game);
                playComputerGame(match, ai, dice, part);
            }
            done.fetch_add(last - first + 1);
        }
        std::lock_guard<std::mutex> lock(mutex);
        if (--running == 0) finished.notify_all();
    };
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) threads.emplace_back(work, &parts[size_t(j)]);
    if (progress) {
        // The calling thread reports while the workers play; it plays no games itself.
        threads.emplace_back(work, &parts[0]);
        std::unique_lock<std::mutex> lock(mutex);
        while (!finished.wait_for(lock, kProgressInterval, [&] { return running == 0; }))
            progress(done.load());
    } else {
        work(&parts[0]);
    }
    for (std::thread& t : threads) t.join();
    for (const TournamentStats& part : parts) stats->add(part);
    if (progress) progress(done.load());
}
