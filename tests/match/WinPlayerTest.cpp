// Two-seat play from the table of chances: the position a Match is in as the table sees it, and
// the move for a roll, a bank with every die held included.
#include <gtest/gtest.h>

#include <memory>

#include "match/Chances.h"
#include "match/GameRecord.h"
#include "match/Playout.h"
#include "match/WinPlayer.h"

namespace {

const WinTable& goal1000() {
    static const std::unique_ptr<WinTable> table = [] {
        WinRules rules;
        rules.goal = 1000;
        return WinTable::solve(rules, 4);
    }();
    return *table;
}

Match twoComputers() {
    MatchRules rules;
    rules.goal = 1000;
    const bool devices[Match::kMaxSeats] = {true, true, false, false};
    return Match(rules, 2, devices);
}

TEST(WinPlayerTest, ThePositionCountsEachSeatsFarklesInARow) {
    struct Case {
        const char* name;
        int round, seat;
        std::vector<std::vector<int>> scores;
        WinPosition expected;
    };
    const Case cases[] = {
        {"a fresh game", 0, 0, {{0, 0, 0, 0}}, {0, 0, 0, 0, 0}},
        {"two farkles each, seat 1 to play",
         2,
         1,
         {{-1, -1, 0, 0}, {-1, -1, 0, 0}, {300, 0, 0, 0}},
         {1, 0, 300, 2, 0}},
        {"seat 0 to play after seat 1's two farkles",
         2,
         0,
         {{100, -1, 0, 0}, {-1, -1, 0, 0}, {0, 0, 0, 0}},
         {0, 100, 0, 1, 2}},
        {"a penalty ends the run",
         3,
         0,
         {{-1, 50, 0, 0}, {-1, -1, 0, 0}, {-500, -1, 0, 0}, {0, 0, 0, 0}},
         {0, -500, 50, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match m = twoComputers();
        m.resume(c.round, c.seat, 2, c.scores);
        const WinPosition p = winPositionOf(m);
        EXPECT_EQ(c.expected.seat, p.seat);
        EXPECT_EQ(c.expected.own, p.own);
        EXPECT_EQ(c.expected.other, p.other);
        EXPECT_EQ(c.expected.ownFarkles, p.ownFarkles);
        EXPECT_EQ(c.expected.otherFarkles, p.otherFarkles);
    }
}

TEST(WinPlayerTest, OnItsLastTurnItBanksHotDiceThatWinRatherThanRollOn) {
    // Seat 0 has reached 1,000: seat 1's last turn needs more. A straight gives 1,500.
    Match m = twoComputers();
    m.resume(0, 1, 2, {{1000, 0, 0, 0}});
    const int faces[Match::kDice] = {1, 2, 3, 4, 5, 6};
    m.roll(faces);
    ASSERT_FALSE(m.judgeRoll().farkle);
    WinPlayer player(goal1000());
    const Match::ComputerMove move = player.move(m);
    EXPECT_EQ(6, move.count);
    EXPECT_TRUE(move.bank);
    EXPECT_TRUE(move.bankHotDice);
    ASSERT_TRUE(m.playComputerMove(move));
    EXPECT_TRUE(m.isBanked());
    const Match::TurnEnd end = m.endTurn();
    EXPECT_EQ(Match::Step::GameOver, end.step);
    EXPECT_EQ(1500, end.result);
    EXPECT_EQ(1, m.winner());

    // The computer player's move with all six held goes on with hot dice, as it always did.
    Match other = twoComputers();
    other.resume(0, 1, 2, {{1000, 0, 0, 0}});
    other.roll(faces);
    other.judgeRoll();
    const Match::ComputerMove computer = other.computerMove(ComputerMoves(other.rules().scoring));
    EXPECT_FALSE(computer.bankHotDice);
    ASSERT_TRUE(other.playComputerMove(computer));
    ASSERT_EQ(6, computer.count);
    EXPECT_EQ(Match::Step::HotDice, other.endTurn().step);
}

TEST(WinPlayerTest, ItsMovesAreTheTablesBestChoice) {
    Match m = twoComputers();
    m.newGame();
    m.endTurn(false);
    const int faces[Match::kDice] = {1, 1, 5, 3, 4, 6};
    m.roll(faces);
    m.judgeRoll();
    WinPlayer player(goal1000());
    std::vector<WinOption> options;
    const WinOption* best = player.bestOption(m, &options);
    ASSERT_TRUE(best);
    const WinOption expected =
        *WinTurn::best(goal1000().turn({0, 0, 0, 0, 0}).options({1, 1, 3, 4, 5, 6}, 0));
    EXPECT_EQ(expected.hold, best->hold);
    const Match::ComputerMove move = player.move(m);
    std::vector<int> held;
    for (int k = 0; k < move.count; ++k) held.push_back(m.face(move.dice[k]));
    std::sort(held.begin(), held.end());
    EXPECT_EQ(expected.hold, held);
    EXPECT_EQ(expected.banks(), move.bank);
    EXPECT_FALSE(move.bankHotDice);
}

// Winbot's games are recorded as the table records every game, and replay through the model to
// their results: its bank with every die held included, which the computer player never makes.
TEST(WinPlayerTest, ItsGamesReplayToTheirRecordedResults) {
    WinPlayer player(goal1000());
    const ComputerMoves moves(twoComputers().rules().scoring);
    int hotDiceBanks = 0;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Match m = twoComputers();
        m.newGame();
        m.endTurn(false);
        GameRecord record = GameRecord::startingAt(m, {{true, "Winbot"}, {true, "Megabot"}});
        RolloutDice dice(seed);
        playToTheEnd(
            m, [&dice] { return dice.face(); },
            [&](const Match& g) {
                if (g.currentPlayer() == 1) return g.computerMove(moves);
                const Match::ComputerMove move = player.move(g);
                hotDiceBanks += move.bankHotDice;
                return move;
            },
            [](const Match::Judgement&) {},
            [&](const Match::TurnEnd& end) { record.addTurn(m, end); });
        record.finish(m);
        std::string error;
        ASSERT_TRUE(checkGameRecord(record, &error)) << "seed " << seed << ": " << error;
    }
    // The case the replay must take: seen in these games.
    EXPECT_GT(hotDiceBanks, 0);
}

}  // namespace
