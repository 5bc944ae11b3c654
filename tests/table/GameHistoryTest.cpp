// Every finished game at the table goes into the games file, which keeps the last 100.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "gfx/Paths.h"
#include "table/GameHistory.h"
#include "table/GameObserver.h"

namespace table_test {
namespace {

// Checks the games file from both ends: one test plays a whole game at the table and compares the
// stored record with the table's own result, the other stores made-up records directly to reach
// the size limit and a torn file. Both read the file back through the same parser, so a record
// counts as kept only if it can be parsed again.
class GameHistory : public TableTest {
  protected:
    // A failed read or parse is reported but does not stop the test, so callers check the size
    // before they index the result.
    std::vector<GameRecord> stored() {
        std::string text, error;
        std::vector<GameRecord> games;
        EXPECT_TRUE(gfx::Paths::readFile(getGameRecordsPath(), &text));
        EXPECT_TRUE(parseGameRecords(text, &games, &error)) << error;
        return games;
    }
};

struct Over : GameObserver {
    void onGameOver(int w, int, int) override {
        winner = w;
        ++games;
    }
    int winner = -1, games = 0;
};

TEST_F(GameHistory, EachGameAtTheTableIsRecordedAndReplaysToItsResult) {
    Rules rules;
    rules.goalIndex = 0;
    rules.speed = 2;
    configure({true, false, true}, rules);
    srand48(11);
    Over over;
    open();
    table->setObserver(&over);
    // The human seat banks its first scoring dice; the computers play as they do.
    ASSERT_TRUE(runSteps([&] {
        // Stops at the first game over, while the table still shows the totals compared below.
        if (over.games == 1) return true;
        if (table->getCurrentPlayer() == 1 && table->timeToNextStep() < 0 && !table->isLeaving()) {
            // A 1 and a 5 bank 150 points, so this seat alone would need seven such turns to pass
            // 1000.
            bankTurn({1, 5, 2, 3, 4, 6}, {1, 5});
        }
        return false;
    }));
    const std::vector<GameRecord> games = stored();
    ASSERT_EQ(games.size(), 1u);
    const GameRecord& game = games[0];
    std::string error;
    EXPECT_TRUE(checkGameRecord(game, &error)) << error;
    EXPECT_EQ(game.winner, over.winner);
    ASSERT_EQ(game.seats.size(), 3u);
    EXPECT_TRUE(game.seats[0].computer);
    EXPECT_FALSE(game.seats[1].computer);
    EXPECT_EQ(game.seats[1].name, "Player 2");
    EXPECT_EQ(game.rules.goal, 1000);
    for (int seat = 0; seat < 3; ++seat)
        EXPECT_EQ(game.totals[size_t(seat)], table->getTotalScore(seat));
}

TEST_F(GameHistory, TheFileKeepsTheLastHundredGamesAndWhatReadsOfADamagedOne) {
    configure({false});
    GameRecord record;
    record.seats = {{false, "Ann"}};
    // The 7 is a bit mask of the dice set aside: bits 0 to 2, the three 1s worth 1000.
    record.turns = {{0, 0, 1000, {{{1, 1, 1, 2, 3, 4}, 7}}}};
    record.rules.goal = 1000;
    record.winner = 0;
    record.winnerTotal = 1000;
    record.rounds = 1;
    record.totals = {1000};
    // Stores games 0 to 101; with 100 kept, 0 and 1 fall out and "Ann 2" becomes the oldest.
    for (int g = 0; g < kKeptGameRecords + 2; ++g) {
        record.seats[0].name = "Ann " + std::to_string(g);
        ASSERT_TRUE(storeGameRecord(record));
    }
    std::vector<GameRecord> games = stored();
    ASSERT_EQ(int(games.size()), kKeptGameRecords);
    EXPECT_EQ(games.front().seats[0].name, "Ann 2");
    EXPECT_EQ(games.back().seats[0].name, "Ann 101");

    // A torn end is dropped; the games before it and the new one are kept.
    std::string text;
    ASSERT_TRUE(gfx::Paths::readFile(getGameRecordsPath(), &text));
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(getGameRecordsPath(), text + "game 1\nrules 10"));
    record.seats[0].name = "Bob";
    ASSERT_TRUE(storeGameRecord(record));
    games = stored();
    ASSERT_EQ(int(games.size()), kKeptGameRecords);
    EXPECT_EQ(games.back().seats[0].name, "Bob");
    // Bob takes the last place, index 99, so "Ann 101" moves to 98 and the oldest game drops out.
    EXPECT_EQ(games[size_t(kKeptGameRecords) - 2].seats[0].name, "Ann 101");
}

}  // namespace
}  // namespace table_test
