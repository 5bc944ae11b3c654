// What the table shows: the score sheet's lines and scrolling, the tabs, the labels, the toast.

#include <gtest/gtest.h>

#include "TableFixture.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Label.h"
#include "gfx/Layer.h"
#include "gfx/PushButton.h"
#include "gfx/ScrollView.h"
#include "gfx/Sprite.h"
#include "settings/GameSettings.h"
#include "table/Cube.h"

namespace table_test {
namespace {

class TableScreen : public TableTest {
  protected:
    // A saved game of one human seat at the start of round `rounds`, every earlier round a
    // farkle: resuming builds all the lines at once.
    void resumeAtRound(int rounds) {
        std::vector<std::vector<int>> scores(rounds, std::vector<int>{-1, 0, 0, 0});
        scores.back()[0] = 0;
        GameSettings::save(rounds - 1, 0, 1, scores);
        open(true);
        host->step(0.5f);
    }
};

TEST_F(TableScreen, AFreshGameShowsRoundOneAndTheSeats) {
    configure({false, true});
    GameSettings::setPlayerName(0, "WWWWWWWWWW");  // the widest name a player can type
    open();
    ASSERT_EQ(table->getScoreLines().size(), 1u);
    EXPECT_EQ(lineText(0), " 0 ");
    EXPECT_EQ(table->getRoundLabel()->text(), "Round: 1        Goal: 10000");
    EXPECT_FALSE(table->getBankButton()->isVisible());
    EXPECT_EQ(table->getToastLabel()->text(), "WWWWWWWWWW\n");
    host->step(0.7f);
    EXPECT_EQ(table->getPlayerLabel()->text(), "WWWWWWWWWW");
    // Too wide for its box at full size, so it shrinks to the box.
    gfx::Node* player = table->getPlayerLabel();
    EXPECT_NEAR(player->contentSize().width * player->scale(), 205, 0.5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table->getTab(i)->isVisible(), i < 2) << i;
    auto* name0 = table->getTab(0)->childByTag(170);
    auto* name1 = table->getTab(1)->childByTag(170);
    EXPECT_NEAR(name0->contentSize().width * name0->scale(), 90, 0.5);
    EXPECT_EQ(static_cast<gfx::Label*>(name1)->text(), "Superbot");
    EXPECT_LE(name1->contentSize().width * name1->scale(), 90.5);
    EXPECT_EQ(table->getTab(0)->childByTag(187)->opacity(), 255);
    EXPECT_EQ(table->getTab(1)->childByTag(187)->opacity(), 30);
    EXPECT_EQ(tabTotal(3), "Total: 0");
}

TEST_F(TableScreen, TheSheetStaysFixedThroughRoundNineAndScrollsFromRoundTen) {
    configure({false});
    resumeAtRound(9);
    gfx::ScrollView* sheet = table->getScoreSheet();
    EXPECT_FLOAT_EQ(table->getScoreContainer()->contentSize().height, 420);
    EXPECT_FALSE(sheet->isTouchEnabled());
    EXPECT_FLOAT_EQ(sheet->contentOffset().y, 24);  // round 1 at the top of the view
    EXPECT_EQ(table->getRoundLabel()->text(), "Round: 9        Goal: 10000");

    farkleTurn();
    host->step(0.3f);
    ASSERT_EQ(table->getScoreLines().size(), 10u);
    EXPECT_FLOAT_EQ(table->getScoreContainer()->contentSize().height, 462);
    EXPECT_TRUE(sheet->isTouchEnabled());
    EXPECT_FLOAT_EQ(sheet->contentOffset().y, 0);  // the newest line and Bank in view
    // Line i sits with its top at 42 (n - i + 1); the newest is lowest.
    EXPECT_FLOAT_EQ(table->getScoreLines()[0]->y(), 42 * 11);
    EXPECT_FLOAT_EQ(table->getScoreLines()[9]->y(), 84);

    // The player can drag back to the first rounds.
    host->drag(120, 200, 120, 100, 0.3f);
    host->step(1.0f);
    EXPECT_FLOAT_EQ(sheet->contentOffset().y, sheet->minContainerOffset().y);
}

TEST_F(TableScreen, ADragThatStartsOnBankScrollsTheSheetAndDoesNotBank) {
    configure({false});
    resumeAtRound(10);
    gfx::ScrollView* sheet = table->getScoreSheet();
    ASSERT_TRUE(sheet->isTouchEnabled());
    rollWith({1, 2, 3, 4, 6, 6});
    tapDie(0);
    ASSERT_TRUE(table->getBankButton()->isVisible());
    const gfx::Vec2 p = middleOf(table->getBankButton());
    host->drag(p.x, p.y, p.x, p.y - 100, 0.3f);
    host->step(0.5f);
    EXPECT_FLOAT_EQ(sheet->contentOffset().y, sheet->minContainerOffset().y);
    EXPECT_EQ(effectsPlayed("sounds/coin_click.mp3"), 0);
    EXPECT_EQ(table->getRound(), 9);
    tapBank();  // a plain tap still banks
    EXPECT_EQ(effectsPlayed("sounds/coin_click.mp3"), 1);
    host->step(0.2f);
    EXPECT_EQ(table->getScores()[9][0], 100) << table->getRound() << " " << table->getTurnScore();
}

TEST_F(TableScreen, EveryLineFollowsThePlayerWhoseTurnItIs) {
    configure({false, false});
    open();
    bankTurn({1, 5, 2, 3, 4, 6}, {1, 5});
    EXPECT_EQ(lineText(0), " 0 ");
    farkleTurn();  // seat 1
    EXPECT_EQ(lineText(0), " 150 ");
    EXPECT_EQ(lineText(1), " 0 ");
    farkleTurn();  // seat 0
    EXPECT_EQ(lineText(0), "FARKLE!");
    EXPECT_EQ(table->getTab(1)->childByTag(187)->opacity(), 255);
    EXPECT_EQ(table->getTab(0)->childByTag(187)->opacity(), 30);
}

TEST_F(TableScreen, ANewToastCutsTheRunningOneShort) {
    configure({false, false});
    open();
    host->step(0.5f);
    EXPECT_EQ(table->getToastLabel()->opacity(), 255);
    rollWith({1, 5, 2, 3, 4, 6});
    tapRoll();
    EXPECT_EQ(table->getToastLabel()->text(), "Select dice!");
    EXPECT_FLOAT_EQ(table->getToastLabel()->scale(), 2.0f);
    host->step(0.2f);
    EXPECT_EQ(table->getToastLabel()->opacity(), 255);
    EXPECT_FLOAT_EQ(table->getToastLabel()->scale(), 1.5f);
    host->step(1.7f);
    EXPECT_EQ(table->getToastLabel()->opacity(), 0);
}

TEST_F(TableScreen, HelpPausesTheTablesStepsUntilItCloses) {
    configure({true, false});
    open();
    ASSERT_GT(table->timeToNextStep(), 0);
    host->tap(125, 562);
    ASSERT_NE(frontEnd.lastHelp.get(), nullptr);
    EXPECT_TRUE(frontEnd.lastHelp->isShowing());
    const int line = table->getLine();
    host->step(5.0f);
    EXPECT_EQ(table->getLine(), line);
    EXPECT_EQ(table->timeToNextStep(), -1);
    host->backKey();  // closes the help
    host->step(0.5f);
    EXPECT_FALSE(frontEnd.lastHelp->isShowing());
    EXPECT_GE(table->timeToNextStep(), 0);
    host->step(3.0f);
    EXPECT_TRUE(table->getLine() != line || table->getCurrentPlayer() != 0);
}

// A tap on a dialog's panel where it has no button (here the help's title) is not meant for a
// die lying beneath: the dice answer again once the dialog has gone.
TEST_F(TableScreen, DiceUnderADialogsPanelIgnoreTaps) {
    configure({false, false});
    open();
    rollWith({1, 5, 2, 3, 4, 6});
    Cube* die = table->getCube(0);
    const gfx::Vec2 underTitle(400,
                               505);  // on the help panel, above its rules and left of its close
    die->setPosition(underTitle);
    host->tap(125, 562);
    host->step(0.5f);
    ASSERT_NE(frontEnd.lastHelp.get(), nullptr);
    ASSERT_TRUE(frontEnd.lastHelp->isShown());
    ASSERT_TRUE(frontEnd.lastHelp->getBox()->boundingBox().contains(underTitle));
    host->tap(underTitle.x, underTitle.y);
    host->step(0.5f);
    EXPECT_FALSE(die->isHolded());
    EXPECT_TRUE(frontEnd.lastHelp->isShown());

    host->backKey();
    host->step(0.5f);
    ASSERT_FALSE(frontEnd.lastHelp->isShowing());
    tapDie(0);
    EXPECT_TRUE(die->isHolded());
}

}  // namespace
}  // namespace table_test
