// The chances' work has bounds: a rollout stops after kRolloutRounds rounds however far from the
// goal its position is, a stopped estimate is the share of the games actually played, and the
// worker never hands out an answer to any question but the latest.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <numeric>
#include <thread>
#include <vector>

#include "match/ChanceWorker.h"
#include "match/Chances.h"

namespace {

double sum(const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0);
}

class ChanceBounds : public ::testing::Test {
  protected:
    void SetUp() override { FarkleAI::useDefaultRules(); }
    const ComputerMoves moves{ScoringRules{}};
};

// Totals a million below the goal, or a penalty two hundred times any the game offers, would
// make every rollout run for hours (and sink the totals past the end of int): each stops at the
// bound, won by the leader then.
TEST_F(ChanceBounds, ARolloutStopsAtTheRoundBoundWonByTheLeader) {
    struct Case {
        const char* what;
        std::vector<int> totals;
        int penalty;
    };
    const Case cases[] = {
        {"a million behind", {-1000000, -999000}, 500},
        {"a penalty of 100,000", {0, 0}, 100000},
    };
    for (const Case& c : cases) {
        MatchRules rules;
        rules.threeFarklesPenalty = c.penalty;
        const Match start = positionFromTotals(rules, c.totals, 0, 3);
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            Match game = start;
            RolloutDice dice(seed);
            const int winner = playOut(game, moves, dice);
            EXPECT_LE(game.round() - start.round(), kRolloutRounds) << c.what;
            for (int s = 0; s < game.playersCount(); ++s)
                EXPECT_GT(game.totalScore(s), INT_MIN / 2) << c.what;
            for (int s = 0; s < game.playersCount(); ++s)
                EXPECT_LE(game.totalScore(s), game.totalScore(winner)) << c.what;
        }
        const ChanceEstimate e = estimateChances(start, moves, 1000, 9);
        EXPECT_EQ(e.rollouts, 1000) << c.what;
        EXPECT_GT(e.unfinished, 0) << c.what;
        EXPECT_NEAR(sum(e.chances), 1.0, 1e-12) << c.what;
    }
    // The leader wins a stopped game even when every total is below zero: from equal totals a
    // million behind, each seat wins some.
    const ChanceEstimate behind = estimateChances(
        positionFromTotals(MatchRules{}, {-1000000, -1000000}, 0, 3), moves, 200, 2);
    EXPECT_EQ(behind.unfinished, 200);
    EXPECT_GT(behind.chances[0], 0.25);
    EXPECT_GT(behind.chances[1], 0.25);
    // A position any game reaches finishes its rollouts long before the bound.
    const ChanceEstimate usual =
        estimateChances(positionFromTotals(MatchRules{}, {0, 0}, 0, 1), moves, 2000, 4);
    EXPECT_EQ(usual.unfinished, 0);
}

// Stopped early, the chances are the shares of the games played: exactly what asking for that
// many games gives, summing to 1.
TEST_F(ChanceBounds, AStoppedEstimateIsTheShareOfTheGamesPlayed) {
    const Match start = positionFromTotals(MatchRules{}, {2000, 0, 1500}, 1, 4);
    std::atomic<bool> stop{false};
    std::vector<int> heard;
    const ChanceEstimate stopped = estimateChances(start, moves, 10000, 21, &stop, [&](int played) {
        heard.push_back(played);
        if (played == 3000) stop = true;
    });
    EXPECT_EQ(heard, (std::vector<int>{1000, 2000, 3000}));
    EXPECT_EQ(stopped.rollouts, 3000);
    EXPECT_NEAR(sum(stopped.chances), 1.0, 1e-12);
    EXPECT_EQ(stopped.chances, estimateChances(start, moves, 3000, 21).chances);
}

// However the worker's answers and the questions interleave, whatever is taken is the answer to
// the latest question, whole: never an older one, never one cut short by a newer question.
TEST_F(ChanceBounds, TheWorkerHandsOutOnlyTheLatestQuestionsWholeAnswer) {
    ChanceWorker worker{ScoringRules{}};
    const Match ahead = positionFromTotals(MatchRules{}, {6000, 0}, 0, 5);
    const Match behind = positionFromTotals(MatchRules{}, {0, 6000}, 0, 5);
    const std::vector<double> expected = estimateChances(behind, moves, 3000, 8).chances;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A long question cut short by a newer one, then every answer taken as it comes. The
        // pause only lets the worker start on the first (whatever the timing, the answers
        // taken must be the latest's).
        worker.request(ahead, 1000000, 8);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        const int latest = worker.request(behind, 3000, 8);
        int taken = 0;
        while (worker.busy()) {
            ChanceEstimate answer;
            int question = 0;
            if (!worker.take(&answer, &question)) continue;
            ++taken;
            EXPECT_EQ(question, latest);
            EXPECT_EQ(answer.rollouts, 3000);
            EXPECT_EQ(answer.chances, expected);
        }
        EXPECT_EQ(taken, 1);
        // An answer not taken does not outlive a newer question.
        worker.request(ahead, 200, 8);
        worker.wait();
        const int newer = worker.request(behind, 3000, 8);
        ChanceEstimate answer;
        int question = 0;
        if (worker.take(&answer, &question)) {
            EXPECT_EQ(question, newer);
        }
        worker.wait();
        if (worker.take(&answer, &question)) {
            EXPECT_EQ(question, newer);
            EXPECT_EQ(answer.chances, expected);
        }
        EXPECT_FALSE(worker.busy());
    }
}

}  // namespace
