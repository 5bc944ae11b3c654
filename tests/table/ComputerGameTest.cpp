// Whole games of computer seats through the real table, the clock stepped straight from one
// timed step to the next.

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

#include "TableFixture.h"
#include "settings/GameSettings.h"
#include "table/GameObserver.h"

namespace table_test {
namespace {

// Plays whole games with computer seats alone and compares what the table reports with an
// observer's own count. The rules and seats are configured and the generator seeded before the
// table opens, and the observer is attached before the first timed step, so its sums cover the
// game from the first roll. Stepping stops when the observer has seen the wanted number of
// finished games.
class ComputerGame : public TableTest {};

struct Tally : GameObserver {
    void onRollJudged(int seat, int dice, bool farkle) override {
        ++rolls;
        farkles += farkle;
        EXPECT_GE(dice, 1);
        EXPECT_LE(dice, 6);
    }
    void onTurnRecorded(int seat, int round, int result) override {
        ++turns;
        // A result of -1 is a farkle worth nothing; a penalty such as -500 is added as it stands,
        // so the sum matches the table's totals.
        points += result == -1 ? 0 : result;
    }
    void onGameOver(int w, int total, int r) override {
        ++games;
        winner = w;
        winnerTotal = total;
        rounds = r;
    }
    int rolls = 0, farkles = 0, turns = 0, points = 0, games = 0;
    int winner = -1, winnerTotal = 0, rounds = 0;
};

TEST_F(ComputerGame, AGameOfComputersEndsInStatisticsAndARemovedSavedGame) {
    Rules rules;
    rules.speed = 2;
    configure({true, true, true}, rules);
    srand48(20261223);
    Tally tally;
    open();
    table->setObserver(&tally);
    ASSERT_TRUE(runSteps([&] { return tally.games == 1; }));

    EXPECT_FALSE(haveSavedGame());
    int totals[3];
    for (int s = 0; s < 3; ++s) totals[s] = table->getTotalScore(s);
    const int best = *std::max_element(totals, totals + 3);
    EXPECT_GE(best, 10000);
    EXPECT_EQ(tally.winnerTotal, best);
    EXPECT_EQ(totals[tally.winner], best);
    for (int s = 0; s < tally.winner; ++s) EXPECT_LT(totals[s], best);  // lowest seat on a tie
    // The table counts rounds from 0, the observer gets how many were played: a game ending in
    // round 11 reports 12.
    EXPECT_EQ(tally.rounds, table->getRound() + 1);
    EXPECT_EQ(tally.points, totals[0] + totals[1] + totals[2]);
    EXPECT_GT(tally.rolls, tally.turns);

    int* device = GameSettings::getStats(true);
    int* human = GameSettings::getStats(false);
    // Statistics count seats, not games: three computers in one game make 3 games played, 1 win
    // and the points of all three together.
    EXPECT_EQ(device[0], 3);
    EXPECT_EQ(device[1], 1);
    EXPECT_EQ(device[2], totals[0] + totals[1] + totals[2]);
    EXPECT_EQ(human[0], 0);
    EXPECT_EQ(human[1], 0);
    delete[] device;
    delete[] human;

    static const char* names[] = {"Megabot", "Superbot", "Dreambot"};
    ASSERT_EQ(frontEnd.questions.size(), 1u);
    EXPECT_EQ(frontEnd.questions[0], "Player \"" + std::string(names[tally.winner]) +
                                         "\" wins!\nScore: " + std::to_string(best) + " points ");
}

TEST_F(ComputerGame, ReplayedGamesOneAfterAnotherAllEnd) {
    Rules rules;
    rules.goalIndex = 2;  // 5000
    configure({true, true}, rules);
    srand48(7);
    Tally tally;
    open();
    table->setObserver(&tally);
    for (int game = 1; game <= 20; ++game) {
        // The observer stays attached through every replay and its count is never reset, so the
        // target rises with the game number.
        ASSERT_TRUE(runSteps([&] { return tally.games == game; }, 5000)) << "game " << game;
        ASSERT_NE(frontEnd.lastQuestion, nullptr);
        host->step(0.5f);
        frontEnd.lastQuestion->dismiss(0);  // "Replay"
        host->step(0.5f);
        EXPECT_EQ(table->getRound(), 0);
    }
    int* device = GameSettings::getStats(true);
    // Two seats in each of 20 games give 40 games played, with one win per game.
    EXPECT_EQ(device[0], 40);
    EXPECT_EQ(device[1], 20);
    delete[] device;
}

}  // namespace
}  // namespace table_test
