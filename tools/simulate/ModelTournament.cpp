/*
 * Plays games in parallel by handing out game numbers in batches from one shared atomic counter. A
 * worker keeps a Match and a block of figures of its own, so while playing it shares only the
 * counters and read-only data. The blocks are summed into the caller's stats after the threads are
 * joined. A game's dice depend on the seed and its number alone, and sums don't depend on order,
 * so the thread count changes nothing but the speed.
 */
#include "ModelTournament.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "GameDice.h"
#include "match/Playout.h"
#include "match/WinPlayer.h"

namespace {

// Games a worker takes at a time: large enough that the shared counter is rarely touched, small
// enough that the threads finish together.
constexpr long kBatch = 32;
constexpr auto kProgressInterval = std::chrono::milliseconds(250);

}  // namespace

MatchRules tournamentRules(const SimulateOptions& o) {
    MatchRules rules;
    rules.scoring = {o.threePairs, o.straight, o.doubling};
    rules.goal = o.goal;
    rules.minBankScore = o.minBank;
    rules.threeFarklesPenalty = o.penalty;
    return rules;
}

namespace {

// Shared by both kinds of player: `decide` gets the match and returns the move for the seat whose
// turn it is.
template <typename Decide>
void playWith(Match& m, Decide&& decide, GameDice& dice, TournamentStats* stats) {
    m.newGame();
    m.endTurn(false);
    // The free dice roll in die order, as the table draws them.
    const int winner = playToTheEnd(
        m, [&dice] { return dice.face(); }, decide,
        [stats](const Match::Judgement& j) { stats->rollJudged(j.diceRolled, j.farkle); },
        [stats](const Match::TurnEnd& end) {
            // Turns not marked as recorded stay out of the figures, so they don't lower the points
            // per turn.
            if (end.recorded) stats->turnRecorded(end.result);
        });
    // round() counts from 0: a game won while it returns 9 took 10 rounds.
    stats->gameOver(winner, m.round() + 1);
}

}  // namespace

void playComputerGame(Match& m, const ComputerMoves& moves, GameDice& dice,
                      TournamentStats* stats) {
    playWith(
        m, [&moves](const Match& g) { return g.computerMove(moves); }, dice, stats);
}

void runModelTournament(const SimulateOptions& o, long seed, TournamentStats* stats,
                        const std::function<void(long done)>& progress, const WinTable* table) {
    const MatchRules rules = tournamentRules(o);
    bool devices[Match::kMaxSeats];
    for (bool& d : devices) d = true;
    int jobs = o.jobs > 0 ? o.jobs : int(std::thread::hardware_concurrency());
    // Never more threads than batches: 100 games make (100 + 31) / 32 = 4 batches, so at most 4
    // threads. The lower bound of 1 also covers hardware_concurrency() returning 0 when it can't
    // tell.
    jobs = int(std::max(1L, std::min<long>(jobs, (o.games + kBatch - 1) / kBatch)));

    std::atomic<long> next{1};
    std::atomic<long> done{0};
    const ComputerMoves moves(rules.scoring);
    // Each thread's figures on cache lines of their own: threads adding up side by side would
    // otherwise queue for the lines they share.
    struct alignas(64) Part {
        explicit Part(int seats) : stats(seats) {}
        TournamentStats stats;
    };
    // Sized once and never resized, since the workers hold pointers into it.
    std::vector<Part> parts(size_t(jobs), Part(o.seats));
    std::mutex mutex;
    std::condition_variable finished;
    int running = jobs;
    auto work = [&](TournamentStats* part) {
        Match match(rules, o.seats, devices);
        std::unique_ptr<WinPlayer> winPlayer;
        if (table && o.anyPlaysToWin()) winPlayer = std::make_unique<WinPlayer>(*table);
        // Used only when winPlayer was made; otherwise the games go through playComputerGame.
        auto decide = [&](const Match& g) {
            if (o.playsToWin(g.currentPlayer())) return winPlayer->move(g);
            return g.computerMove(moves);
        };
        for (;;) {
            // With 70 games the batches start at 1, 33 and 65, the last one cut to 65-70; the next
            // worker to ask gets 97 and stops.
            const long first = next.fetch_add(kBatch);
            if (first > o.games) break;
            const long last = std::min(o.games, first + kBatch - 1);
            for (long game = first; game <= last; ++game) {
                GameDice dice(seed, game);
                if (winPlayer)
                    playWith(match, decide, dice, part);
                else
                    playComputerGame(match, moves, dice, part);
            }
            done.fetch_add(last - first + 1);
        }
        // `running` is a plain int guarded by the mutex, which also keeps the waiting thread from
        // missing the last decrement.
        std::lock_guard<std::mutex> lock(mutex);
        if (--running == 0) finished.notify_all();
    };
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) threads.emplace_back(work, &parts[size_t(j)].stats);
    if (progress) {
        // The calling thread reports while the workers play; it plays no games itself.
        threads.emplace_back(work, &parts[0].stats);
        std::unique_lock<std::mutex> lock(mutex);
        // The wait releases the mutex, but progress() runs with it held, so a worker that finishes
        // meanwhile waits for the callback to return.
        while (!finished.wait_for(lock, kProgressInterval, [&] { return running == 0; }))
            progress(done.load());
    } else {
        work(&parts[0].stats);
    }
    // The workers use this function's locals by reference, so they must all end before the parts
    // are read and the function returns.
    for (std::thread& t : threads) t.join();
    for (const Part& part : parts) stats->add(part.stats);
    if (progress) progress(done.load());
}
