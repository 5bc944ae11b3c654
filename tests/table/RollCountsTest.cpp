// The fair-dice record kept by the table: one count per judged roll, by dice rolled, for
// human and computer seats alike, flushed with the turn's save and kept over a restart.

#include <gtest/gtest.h>

#include <array>

#include "TableFixture.h"
#include "gfx/SettingsStore.h"
#include "settings/GameSettings.h"
#include "table/GameObserver.h"

namespace table_test {
namespace {

class RollCounts : public TableTest {
  protected:
    // {rolls, farkles} for 1 to 6 dice, as the settings hold them now.
    std::array<std::array<int, 2>, 6> counts() const {
        std::array<std::array<int, 2>, 6> out;
        auto c = GameSettings::getRollCounts();
        for (int n = 0; n < 6; ++n) out[n] = {c[n].rolls, c[n].farkles};
        return out;
    }
    // What another copy of the game reading the store's file sees for `dice` dice.
    int storedRolls(int dice) const {
        gfx::SettingsStore other(dataDir);
        return other.getInt("KEY_ROLLS_" + std::to_string(dice), 0);
    }
};

using Counts = std::array<std::array<int, 2>, 6>;

TEST_F(RollCounts, EachJudgedRollAddsOneForItsDiceAndSurvivesARestart) {
    configure({false, false});
    open();
    rollWith({1, 2, 3, 4, 6, 6});
    EXPECT_EQ(counts(), (Counts{{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}}}));
    holdFaces({1});
    rollWith({2, 3, 4, 6, 6});  // five dice, a farkle
    EXPECT_EQ(counts(), (Counts{{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 0}}}));
    EXPECT_EQ(storedRolls(5), 1);  // stored with the saved turn that holds the roll
    host->step(2.0f);              // the turn passes and the game is saved
    EXPECT_EQ(storedRolls(5), 1);
    EXPECT_EQ(storedRolls(6), 1);

    bankTurn({5, 2, 3, 4, 6, 6}, {5});  // seat 1
    ASSERT_EQ(table->getCurrentPlayer(), 0);

    // The program ends and starts again on the saved game.
    table->removeFromParent();
    table = nullptr;
    host->step(0.1f);
    gfx::SettingsStore::instance().close();
    open(true);
    EXPECT_EQ(counts(), (Counts{{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}, {2, 0}}}));
    farkleTurn();
    EXPECT_EQ(counts(), (Counts{{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}, {3, 1}}}));
    EXPECT_EQ(storedRolls(6), 3);
}

// Nothing written is dropped: the rolls of a turn that never reached its save are stored when
// the table is left, and whatever is still pending when the program ends.
TEST_F(RollCounts, RollsOfATurnLeftUnfinishedAreStoredWhenTheTableIsLeftOrTheProgramEnds) {
    configure({false, false});
    open();
    rollWith({1, 2, 3, 4, 6, 6});
    EXPECT_EQ(storedRolls(6), 1);        // with the saved turn
    GameSettings::recordRoll(6, false);  // a roll not saved with a turn
    ASSERT_EQ(storedRolls(6), 1);
    host->backKey();
    EXPECT_EQ(storedRolls(6), 2);

    GameSettings::recordRoll(2, false);  // as the turn of a table still running when it ends
    ASSERT_EQ(storedRolls(2), 0);
    host.reset();  // the program ends
    table = nullptr;
    EXPECT_EQ(storedRolls(2), 1);
}

struct Tally : GameObserver {
    void onRollJudged(int, int dice, bool farkle) override {
        ++rolls[dice - 1];
        farkles[dice - 1] += farkle;
    }
    void onGameOver(int, int, int) override { over = true; }
    int rolls[6] = {}, farkles[6] = {};
    bool over = false;
};

TEST_F(RollCounts, AComputerGameCountsEveryRollItJudges) {
    Rules rules;
    rules.goalIndex = 1;  // 3000
    rules.speed = 2;
    configure({true, true}, rules);
    srand48(7);
    Tally tally;
    open();
    table->setObserver(&tally);
    ASSERT_TRUE(runSteps([&] { return tally.over; }));
    int total = 0;
    auto c = GameSettings::getRollCounts();
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(c[n].rolls, tally.rolls[n]) << n + 1 << " dice";
        EXPECT_EQ(c[n].farkles, tally.farkles[n]) << n + 1 << " dice";
        total += c[n].rolls;
    }
    EXPECT_GT(total, 10);
    EXPECT_EQ(storedRolls(6), tally.rolls[5]);  // the end of the game flushed them too
}

}  // namespace
}  // namespace table_test
