// The play table's turn flow driven as a player would: taps on Roll, Bank and the dice, the
// clock stepped by hand, chosen faces.

#include <gtest/gtest.h>

#include "TableFixture.h"
#include "gfx/Label.h"
#include "gfx/PushButton.h"
#include "rules/Player.h"
#include "table/Cube.h"

namespace table_test {
namespace {

class TurnFlow : public TableTest {};

TEST_F(TurnFlow, HumanHoldsBanksAndThePlayerPasses) {
    configure({false, false});
    open();
    EXPECT_EQ(table->getCurrentPlayer(), 0);
    EXPECT_EQ(table->getRound(), 0);
    EXPECT_FALSE(table->getBankButton()->isVisible());
    EXPECT_TRUE(table->getRollLight()->isVisible());

    rollWith({1, 5, 2, 3, 4, 6});
    EXPECT_EQ(table->getLine(), 0);
    EXPECT_FALSE(table->getRollLight()->isVisible());  // nothing held yet
    tapDie(0);
    EXPECT_EQ(table->getCube(0)->holdRow, 0);
    EXPECT_EQ(table->getTurnScore(), 100);
    EXPECT_TRUE(table->getBankButton()->isVisible());
    EXPECT_EQ(effectsPlayed("sounds/swoosh.wav"), 1);
    tapDie(1);
    EXPECT_EQ(table->getTurnScore(), 150);
    tapDie(1);  // released again
    EXPECT_EQ(table->getCube(1)->holdRow, -1);
    EXPECT_EQ(table->getTurnScore(), 100);

    rollWith({5, 5, 5, 2, 3});  // dice 1 to 5
    EXPECT_EQ(table->getLine(), 1);
    EXPECT_EQ(table->getBaseScore(), 100);
    holdFaces({5, 5, 5});
    EXPECT_EQ(table->getTurnScore(), 600);
    tapBank();
    EXPECT_EQ(effectsPlayed("sounds/coin_click.mp3"), 1);
    host->step(0.2f);
    EXPECT_EQ(table->getScores()[0][0], 600);
    EXPECT_EQ(table->getCurrentPlayer(), 1);
    EXPECT_EQ(tabTotal(0), "Total: 600");
    EXPECT_EQ(lineText(0), " 0 ");  // the sheet shows seat 1's column now
}

}  // namespace
}  // namespace table_test
