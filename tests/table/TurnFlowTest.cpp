// The play table's turn flow driven as a player would: taps on Roll, Bank and the dice, the
// clock stepped by hand, chosen faces.

#include <gtest/gtest.h>

#include "TableFixture.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Label.h"
#include "gfx/Log.h"
#include "gfx/Menu.h"
#include "gfx/PushButton.h"
#include "gfx/Speech.h"
#include "rules/FarkleAI.h"
#include "rules/Player.h"
#include "settings/GameSettings.h"
#include "table/Cube.h"
#include "table/Placement.h"

namespace table_test {
namespace {

// Time moves only when a test or helper steps the host, so delays can be checked exactly: 1.0 s
// from Roll to the faces, 0.5 s more to the judgement, 2.0 s for a farkle to pass the turn.
class TurnFlow : public TableTest {};

// One full human turn over two rolls: hold, release, roll on, bank. A die's holdRow is the index
// of the roll it was held in, or -1 while it is free.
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

    // Die 1 was released, so it is rolled again and only die 0 stays out: five faces for five
    // dice.
    rollWith({5, 5, 5, 2, 3});  // dice 1 to 5
    EXPECT_EQ(table->getLine(), 1);
    EXPECT_EQ(table->getBaseScore(), 100);
    holdFaces({5, 5, 5});
    // 100 carried over from the first roll plus 500 for three fives.
    EXPECT_EQ(table->getTurnScore(), 600);
    tapBank();
    EXPECT_EQ(effectsPlayed("sounds/coin_click.mp3"), 1);
    host->step(0.2f);
    EXPECT_EQ(table->getScores()[0][0], 600);
    EXPECT_EQ(table->getCurrentPlayer(), 1);
    EXPECT_EQ(tabTotal(0), "Total: 600");
    EXPECT_EQ(lineText(0), " 0 ");  // the sheet shows seat 1's column now
}

// A farkle is stored as -1 but adds nothing to the total; the third in a row stores the penalty
// instead and restarts the count. With 500 that gives -500 in rounds 3 and 6, a total of -1000,
// and a plain -1 again in round 7.
TEST_F(TurnFlow, ThreeFarklesInARowCostThePenaltyOnTheThirdAndSixth) {
    struct Case {
        int penaltyIndex;
        std::vector<int> results;
        int total;
    } cases[] = {
        {1, {-1, -1, -500, -1, -1, -500, -1}, -1000},
        {2, {-1, -1, -1000, -1, -1, -1000, -1}, -2000},
        {0, {-1, -1, -1, -1, -1, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        Rules rules;
        rules.penaltyIndex = c.penaltyIndex;
        configure({false}, rules);
        // open only adds a table, so the one from the previous case is taken off the scene first;
        // otherwise both would lie under the same taps. The first case has none to remove.
        if (table) table->removeFromParent();
        open();
        for (size_t i = 0; i < c.results.size(); ++i) farkleTurn();
        // With one seat each turn is a round: seven finished rounds plus the one just begun.
        ASSERT_EQ(table->getScores().size(), c.results.size() + 1);
        for (size_t r = 0; r < c.results.size(); ++r)
            EXPECT_EQ(table->getScores()[r][0], c.results[r])
                << "penalty " << c.penaltyIndex << " round " << r + 1;
        EXPECT_EQ(table->getTotalScore(0), c.total);
        if (c.penaltyIndex == 1) {
            EXPECT_EQ(lineText(2), " -500 ");
            EXPECT_EQ(lineText(3), "FARKLE!");
            EXPECT_EQ(tabTotal(0), "Total: -1000");
        }
        // The recording runs on from case to case, so seven farkles each should bring the count to
        // 7, 14 and 21.
        EXPECT_EQ(effectsPlayed("sounds/lose.wav") % 7, 0);
    }
}

TEST_F(TurnFlow, FarkleIsJudgedOnTheFreeDiceOnly) {
    struct Case {
        std::vector<int> faces;
        bool farkle;
        unsigned lit;  // with hints on, the dice that score: bit per die
    } cases[] = {
        {{2, 2, 3, 3, 4, 4}, false, 0b111111},  // three pairs
        {{2, 2, 2, 3, 4, 6}, false, 0b000111},  // three of a kind
        {{4, 4, 6, 4, 4, 6}, false, 0b011011},  // four of a kind beside a pair, not three pairs
        {{2, 3, 4, 6, 6, 5}, false, 0b100000},  // a lone five
        {{2, 3, 4, 6, 6, 3}, true, 0},         {{6, 6, 4, 4, 2, 3}, true, 0},
        {{3, 4, 1, 6, 6, 2}, false, 0b000100},
    };
    for (const Case& c : cases) {
        configure({false, false});
        if (table) table->removeFromParent();
        open();
        rollWith(c.faces);
        for (int die = 0; die < 6; ++die)
            EXPECT_EQ(table->getCube(die)->light->isVisible(), bool(c.lit >> die & 1))
                << testing::PrintToString(c.faces) << " die " << die;
        EXPECT_EQ(table->getTurnScore() == -1, c.farkle) << c.faces[0] << c.faces[1] << c.faces[2];
        EXPECT_EQ(lineText(0) == "FARKLE!", c.farkle);
        if (c.farkle) {
            EXPECT_GT(table->getFarkleBanner()->opacity(), 0);
            EXPECT_FALSE(table->getBankButton()->isVisible());
            host->step(2.0f);
            EXPECT_EQ(table->getCurrentPlayer(), 1);
            EXPECT_EQ(table->getScores()[0][0], -1);
        }
    }
}

// Three pairs are worth 750 and use all six dice. Pressing Roll then clears the dice and keeps the
// 750 as the base, so a following 5 makes 800.
TEST_F(TurnFlow, HotDiceLetTheHumanRollSixAgainWithThePointsKept) {
    configure({false, false});
    open();
    rollWith({2, 2, 3, 3, 4, 4});
    for (int i = 0; i < 6; ++i) tapDie(i);
    EXPECT_FALSE(table->isWrongDice());
    EXPECT_EQ(table->getTurnScore(), 750);
    EXPECT_GT(table->getHotDiceBanner()->opacity(), 0);
    EXPECT_TRUE(table->getBankButton()->isVisible());

    // Queued by hand instead of through rollWith, because the continuation takes 0.2 s before the
    // second press starts its own 1.0 s wait.
    queueFaces({5, 2, 3, 4, 6, 6});
    tapRoll();
    host->step(0.2f);  // the continuation: all six cleared, Roll pressed again
    // The line index starts over at -1, as at the start of a turn, until the new roll lands.
    EXPECT_EQ(table->getLine(), -1);
    EXPECT_EQ(table->getTotalHoldCount(), 0);
    EXPECT_EQ(effectsPlayed("sounds/shakeroll.wav"), 2);
    host->step(1.0f);
    EXPECT_EQ(table->getCubeValues().size(), 6u);
    EXPECT_EQ(table->getBaseScore(), 750);
    host->step(0.5f);
    EXPECT_EQ(table->getCurrentPlayer(), 0);
    tapDie(0);
    EXPECT_EQ(table->getTurnScore(), 800);
    tapBank();
    host->step(0.2f);
    EXPECT_EQ(table->getScores()[0][0], 800);
}

TEST_F(TurnFlow, SixHeldDiceWithAWrongOneAreNotHotDice) {
    configure({false, false});
    open();
    rollWith({1, 5, 2, 2, 2, 6});
    for (int i = 0; i < 6; ++i) tapDie(i);
    EXPECT_TRUE(table->isWrongDice());
    EXPECT_EQ(table->getHotDiceBanner()->opacity(), 0);
    EXPECT_FALSE(table->getBankButton()->isVisible());
    tapRoll();
    EXPECT_EQ(table->getToastLabel()->text(), "Wrong dice!");
    host->step(0.3f);
    EXPECT_EQ(table->getLine(), 0);
    tapDie(5);  // the 6 released: the five left score
    EXPECT_FALSE(table->isWrongDice());
    EXPECT_EQ(table->getHotDiceBanner()->opacity(), 0);
    EXPECT_EQ(table->getTurnScore(), 350);
}

TEST_F(TurnFlow, BankPassesTheTurnTwoTenthsOfASecondLater) {
    configure({false, false});
    open();
    rollWith({5, 5, 5, 2, 3, 4});
    holdFaces({5, 5, 5});
    tapBank();
    host->step(0.15f);
    EXPECT_EQ(table->getCurrentPlayer(), 0);
    EXPECT_EQ(table->getScores()[0][0], 0);
    EXPECT_LT(table->getBankButton()->scale(), 1.0f);  // shrinking meanwhile
    host->step(0.05f);
    EXPECT_EQ(table->getCurrentPlayer(), 1);
    EXPECT_EQ(table->getScores()[0][0], 500);
}

// With six dice held the human may also stop: Bank takes the straight's 1500 and passes the turn,
// with no further roll.
TEST_F(TurnFlow, HotDiceBankedBankTheWholeTurn) {
    configure({false, false});
    open();
    rollWith({1, 2, 3, 4, 5, 6});  // a straight
    for (int i = 0; i < 6; ++i) tapDie(i);
    EXPECT_EQ(table->getTurnScore(), 1500);
    tapBank();
    host->step(0.2f);
    EXPECT_EQ(table->getScores()[0][0], 1500);
    EXPECT_EQ(table->getCurrentPlayer(), 1);
}

// Seat 0 farkles to hand over the turn. The computer holds three ones and three fives for 1000 +
// 500, must roll on, and loses all of it to a farkle.
TEST_F(TurnFlow, AComputerAlwaysGoesOnAfterHotDice) {
    configure({false, true});
    open();
    rollWith({2, 3, 4, 6, 6, 3});
    // The faces must be queued before the step, since the computer rolls within it.
    queueFaces({1, 1, 1, 5, 5, 5});
    host->step(2.0f);  // the computer's turn starts and it rolls at once
    EXPECT_EQ(table->getCurrentPlayer(), 1);
    EXPECT_EQ(table->getCubeValues().size(), 6u);
    EXPECT_FLOAT_EQ(table->timeToNextStep(), 0.5f);
    host->step(0.5f);  // judged; the decision is applied at once
    EXPECT_EQ(table->getTotalHoldCount(), 6);
    EXPECT_EQ(table->getTurnScore(), 1500);
    EXPECT_GT(table->getHotDiceBanner()->opacity(), 0);
    EXPECT_FALSE(table->getBankButton()->isVisible());
    // Again queued ahead: the 1.5 s decision delay ends in the next roll, inside the step below.
    queueFaces({2, 3, 4, 6, 6, 3});
    host->step(1.5f);  // hot-dice continuation: the same seat rolls all six again
    EXPECT_EQ(table->getCurrentPlayer(), 1);
    EXPECT_EQ(table->getLine(), 0);
    EXPECT_EQ(table->getBaseScore(), 1500);
    EXPECT_EQ(table->getCubeValues().size(), 6u);
    host->step(0.5f);
    EXPECT_EQ(table->getTurnScore(), -1);
    host->step(2.0f);
    // The 1500 was never banked, so the round holds just the farkle mark.
    EXPECT_EQ(table->getScores()[0][1], -1);
    // The one sound is seat 0's own roll.
    EXPECT_EQ(effectsPlayed("sounds/shakeroll.wav"), 1);  // computer rolls are silent
    EXPECT_EQ(effectsPlayed("sounds/swoosh.wav"), 0);
}

// The second roll holds a 5, so it is no farkle, but no die of it is held. Bank therefore stores
// the 100 from the first roll and ignores the loose 5.
TEST_F(TurnFlow, BankRightAfterARollBanksThePointsSecuredBeforeIt) {
    configure({false, false});
    open();
    rollWith({1, 2, 3, 4, 6, 6});
    tapDie(0);
    EXPECT_EQ(table->getTurnScore(), 100);
    rollWith({5, 2, 3, 4, 6});
    EXPECT_TRUE(table->getBankButton()->isVisible());
    EXPECT_TRUE(table->getBankButton()->isEnabled());
    tapBank();
    host->step(0.2f);
    EXPECT_EQ(table->getScores()[0][0], 100);
}

TEST_F(TurnFlow, BankShowsOnlyForAHumanWithEnoughPointsAndNoWrongDie) {
    Rules rules;
    rules.minBankIndex = 2;  // 300
    configure({false, true}, rules);
    open();
    rollWith({1, 1, 1, 2, 5, 6});
    auto bankShown = [&] {
        return table->getBankButton()->isVisible() && table->getBankButton()->scale() > 0.9f;
    };
    tapDie(0);
    EXPECT_EQ(table->getTurnScore(), 100);
    EXPECT_FALSE(bankShown());
    tapDie(1);
    EXPECT_FALSE(bankShown());
    tapDie(2);
    EXPECT_EQ(table->getTurnScore(), 1000);
    EXPECT_TRUE(bankShown());
    tapDie(3);  // a 2 scores nothing
    EXPECT_TRUE(table->isWrongDice());
    EXPECT_FALSE(bankShown());
    // Marked at once: a clear tint, and named on screen.
    EXPECT_EQ(table->getCube(3)->color().r, 255);
    EXPECT_LT(table->getCube(3)->color().g, 128);
    EXPECT_EQ(table->getToastLabel()->text(), "Not scoring: 2");
    EXPECT_GT(table->getToastLabel()->opacity(), 0);
    EXPECT_FALSE(table->getRollLight()->isVisible());
    tapDie(3);
    EXPECT_FALSE(table->isWrongDice());
    EXPECT_EQ(table->getCube(3)->color().g, 255);
    EXPECT_TRUE(bankShown());
    EXPECT_TRUE(table->getBankButton()->isEnabled());

    // During the computer's turn it never shows.
    tapBank();
    host->step(0.2f);
    ASSERT_EQ(table->getCurrentPlayer(), 1);
    for (int i = 0; i < 40 && table->getCurrentPlayer() == 1; ++i) {
        EXPECT_FALSE(table->getBankButton()->isVisible());
        host->step(0.25f);
    }
}

// A refused press shows a toast, plays the error sound and starts no roll: timeToNextStep stays at
// -1, meaning nothing is scheduled.
TEST_F(TurnFlow, RollIsRefusedWithoutAHeldDieOrWithAWrongOne) {
    configure({false, false});
    open();
    rollWith({1, 5, 2, 3, 4, 6});
    tapRoll();
    EXPECT_EQ(table->getToastLabel()->text(), "Select dice!");
    EXPECT_EQ(effectsPlayed("sounds/error.mp3"), 1);
    EXPECT_EQ(table->timeToNextStep(), -1);
    EXPECT_EQ(table->getLine(), 0);

    // The 1 scores, but one useless die among the held ones is enough for a refusal; releasing the
    // 2 makes the same press work.
    tapDie(2);  // a 2
    tapDie(0);  // and a 1
    tapRoll();
    EXPECT_EQ(table->getToastLabel()->text(), "Wrong dice!");
    EXPECT_EQ(effectsPlayed("sounds/error.mp3"), 2);
    EXPECT_EQ(table->timeToNextStep(), -1);

    tapDie(2);  // released
    tapRoll();
    // One for the opening roll and one for this press; the refused presses added none.
    EXPECT_EQ(effectsPlayed("sounds/shakeroll.wav"), 2);
    EXPECT_FLOAT_EQ(table->timeToNextStep(), 1.0f);
}

// Covers both waits of a roll: the 1.0 s before the faces change and the 0.5 s before they are
// judged. The steps are sized to stop inside each.
TEST_F(TurnFlow, WhileARollIsPendingBankIsOffAndDiceTakeNoTouches) {
    configure({false, false});
    open();
    rollWith({1, 5, 2, 3, 4, 6});
    tapDie(0);
    ASSERT_TRUE(table->getBankButton()->isEnabled());
    tapRoll();
    EXPECT_FALSE(table->getBankButton()->isEnabled());
    EXPECT_FALSE(table->getRollButton()->isEnabled());
    tapDie(0);  // the held die stays held
    EXPECT_EQ(table->getCube(0)->holdRow, 0);
    tapBank();
    EXPECT_EQ(effectsPlayed("sounds/coin_click.mp3"), 0);

    queueFaces({1, 2, 3, 4, 6});
    // tapDie above already used 0.25 s, so this completes the 1.0 s. The next tapDie and the 0.25
    // s after it make up the 0.5 s to the judgement.
    host->step(0.75f);  // rolled; landed after 0.3 s, not judged yet
    tapDie(1);
    EXPECT_EQ(table->getCube(1)->holdRow, -1);
    host->step(0.25f);  // judged
    EXPECT_TRUE(table->getBankButton()->isEnabled());
    tapDie(1);
    // Row 1, because the die is held in the second roll of the turn.
    EXPECT_EQ(table->getCube(1)->holdRow, 1);
}

// A die held while a farkle shows would make the sixth held die a hot-dice continuation of a
// lost turn; a die held while a bank is pending would change the points after Bank.
TEST_F(TurnFlow, DiceTakeNoTouchesWhileAFarkleShowsOrABankIsPending) {
    configure({false, false});
    open();
    rollWith({1, 1, 1, 5, 5, 2});
    holdFaces({1, 1, 1, 5, 5});
    // Five dice are held, so a single face is enough, and a lone 3 scores nothing.
    rollWith({3});  // the last die farkles
    ASSERT_EQ(table->getTurnScore(), -1);
    tapDie(5);
    EXPECT_EQ(table->getCube(5)->holdRow, -1);
    EXPECT_EQ(table->getTotalHoldCount(), 5);
    host->step(2.0f);
    EXPECT_EQ(table->getCurrentPlayer(), 1);
    EXPECT_EQ(table->getScores()[0][0], -1);

    rollWith({1, 5, 2, 3, 4, 6});
    tapDie(0);
    tapBank();
    // Tapped directly instead of with tapDie, whose 0.25 s of settling would let the bank finish
    // before the check. Had the 5 been taken, the score would be 150 instead of 100.
    const gfx::Vec2 five = table->getCube(1)->position();
    host->tap(five.x, five.y);
    EXPECT_EQ(table->getCube(1)->holdRow, -1);
    host->step(0.2f);
    EXPECT_EQ(table->getScores()[0][1], 100);
    EXPECT_EQ(table->getCurrentPlayer(), 0);
}

// A second finger (or a key) presses Roll or Bank while a finger rests on a die: lifting that
// finger afterwards must not hold a die that Roll has just cleared or change a banked turn.
TEST_F(TurnFlow, ATouchOnADieThatEndsAfterRollOrBankChangesNothing) {
    configure({false, false});
    open();
    rollWith({1, 5, 2, 3, 4, 6});
    tapDie(1);  // the 5
    const gfx::Vec2 one = table->getCube(0)->position();
    // Touch number 1 keeps this finger apart from the one that presses Roll, so it is still down
    // when the roll begins.
    host->touchBegin(one.x, one.y, 1);
    tapRoll();
    host->touchEnd(one.x, one.y, 1);
    EXPECT_FALSE(table->getCube(0)->isHolded());
    EXPECT_EQ(table->getTurnScore(), 50);
    // Five faces for dice 0, 2, 3, 4 and 5, as die 1 is held; the closing 1 lands on die 5, which
    // the next touch uses.
    queueFaces({2, 3, 4, 6, 1});
    host->step(1.0f);
    EXPECT_EQ(table->getCubeValues().size(), 5u);  // the cleared die is rolled again
    host->step(0.5f);

    const gfx::Vec2 last = table->getCube(5)->position();  // showing 1
    host->touchBegin(last.x, last.y, 1);
    tapBank();
    host->touchEnd(last.x, last.y, 1);
    host->step(0.2f);
    // Still 50: the 1 under the lifted finger would have made it 150. The single swoosh belongs to
    // the 5 held at the start.
    EXPECT_EQ(table->getScores()[0][0], 50);
    EXPECT_EQ(effectsPlayed("sounds/swoosh.wav"), 1);
}

TEST_F(TurnFlow, EachTableTakesTheStoredScoringRulesAndLogsThem) {
    std::vector<std::string> lines;
    gfx::setLogSink([&](const std::string& line) {
        if (line.rfind("SCORE", 0) == 0) lines.push_back(line);
    });
    configure({false, false});
    FarkleAI::setRules(1, 2, true);
    open();
    // A fresh install plays the defaults the strategy tables are computed under.
    EXPECT_EQ(FarkleAI::defaultThreePairsScore, FarkleAI::threePairsScore);
    EXPECT_EQ(FarkleAI::defaultStraightScore, FarkleAI::straightScore);
    EXPECT_FALSE(FarkleAI::doubling);
    GameSettings::nextVariation(2);
    GameSettings::nextVariation(3);
    GameSettings::nextVariation(3);
    GameSettings::nextVariation(4);
    // The rule values change only with the next table.
    EXPECT_EQ(750, FarkleAI::threePairsScore);
    table->removeFromParent();
    open();
    EXPECT_EQ(1000, FarkleAI::threePairsScore);
    EXPECT_EQ(1000, FarkleAI::straightScore);
    EXPECT_TRUE(FarkleAI::doubling);
    gfx::setLogSink(nullptr);
    EXPECT_EQ((std::vector<std::string>{"SCORE 750 1500 0", "SCORE 1000 1000 1"}), lines);
}

TEST_F(TurnFlow, ComputerPacingFollowsTheSpeed) {
    struct Case {
        int speed;
        float judge;
        float decision;
    } cases[] = {{0, 1.5f, 4.5f}, {1, 0.5f, 1.5f}, {2, 0.25f, 0.75f}};
    for (const Case& c : cases) {
        Rules rules;
        rules.speed = c.speed;
        configure({true, false}, rules);
        if (table) table->removeFromParent();
        queueFaces({1, 2, 3, 4, 6, 6});
        open();
        EXPECT_FLOAT_EQ(table->getAIDelay(), c.judge) << c.speed;
        // The computer rolled when its turn started; the roll is judged after the delay.
        EXPECT_NEAR(table->timeToNextStep(), c.judge - 1.0f / 60, 1e-4) << c.speed;
        host->advance(table->timeToNextStep());
        EXPECT_GE(table->getTotalHoldCount(), 1);
        EXPECT_NEAR(table->timeToNextStep(), c.decision, 1e-4) << c.speed;
    }
}

// Seat 0 farkles and seat 1 banks 1000, which starts the last chance. Names count from 1, so seat
// 2 is "Player 3". The cases cover a higher score from either remaining seat, a tie and no change.
TEST_F(TurnFlow, LastChanceRoundGivesEveryOtherSeatOneTurn) {
    // Seat 1 of 3 reaches the goal of 1000; seats 2 and 0 play once more.
    struct Case {
        std::vector<int> seat2Roll, seat2Keep, seat0Roll, seat0Keep;
        std::string text;
    } cases[] = {
        {{2, 3, 4, 6, 6, 3},
         {},
         {1, 1, 1, 5, 2, 3},
         {1, 1, 1, 5},
         "Player \"Player 1\" wins!\nScore: 1050 points "},  // overtaken by seat 0
        {{2, 3, 4, 6, 6, 3},
         {},
         {1, 1, 1, 2, 3, 4},
         {1, 1, 1},
         "Player \"Player 1\" wins!\nScore: 1000 points "},  // a tie: the lowest seat wins
        {{1, 1, 1, 5, 5, 3},
         {1, 1, 1, 5, 5},
         {2, 3, 4, 6, 6, 3},
         {},
         "Player \"Player 3\" wins!\nScore: 1100 points "},
        {{2, 3, 4, 6, 6, 3},
         {},
         {2, 3, 4, 6, 6, 3},
         {},
         "Player \"Player 2\" wins!\nScore: 1000 points "},
    };
    // An empty keep list stands for a farkle, in which case the roll argument is not used.
    auto play = [&](const std::vector<int>& roll, const std::vector<int>& keep) {
        if (keep.empty())
            farkleTurn();
        else
            bankTurn(roll, keep);
    };
    for (const Case& c : cases) {
        Rules rules;
        rules.goalIndex = 0;
        configure({false, false, false}, rules);
        if (table) table->removeFromParent();
        open();
        farkleTurn();
        bankTurn({1, 1, 1, 2, 3, 4}, {1, 1, 1});
        EXPECT_TRUE(table->isLastChance());
        EXPECT_GT(table->getLastChanceBanner()->opacity(), 0);
        EXPECT_EQ(table->getToastLabel()->text(), "Player 3\nLast Chance Turn");
        play(c.seat2Roll, c.seat2Keep);
        EXPECT_EQ(table->getCurrentPlayer(), 0);
        EXPECT_EQ(table->getToastLabel()->text(), "Player 1\nLast Chance Turn");
        // The front end keeps its list across the cases, so the check is for one more question
        // than before the final turn.
        const size_t questions = frontEnd.questions.size();
        play(c.seat0Roll, c.seat0Keep);
        ASSERT_EQ(frontEnd.questions.size(), questions + 1);
        EXPECT_EQ(frontEnd.questions.back(), c.text);
        // Once the winner is announced there must be no game left to resume.
        EXPECT_FALSE(haveSavedGame());
        EXPECT_EQ(effectsPlayed("sounds/wins.mp3"), int(questions + 1));
    }
}

}  // namespace
}  // namespace table_test

namespace table_test {
namespace {

TEST_F(TurnFlow, AnnouncementsShowOneAtATimeAndTheComputerRollsAfterThem) {
    // Seat 0 reaches the goal of 1000; the computer's last-chance turn farkles.
    Rules rules;
    rules.goalIndex = 0;
    configure({false, true}, rules);
    open();
    bankTurn({1, 1, 1, 2, 3, 4}, {1, 1, 1});
    ASSERT_TRUE(table->isLastChance());
    queueFaces({2, 3, 4, 6, 6, 3});
    const gfx::Node* announcements[] = {table->getLastChanceBanner(), table->getToastLabel(),
                                        table->getFarkleBanner(), table->getHotDiceBanner()};
    std::vector<const gfx::Node*> order;  // each announcement as it first shows
    float rolledAt = -1, toastSeenAt = -1, lastChanceSeenAt = -1;
    for (float t = 0; t < 12 && frontEnd.questions.empty(); t += 1.0f / 60) {
        int showing = 0;
        for (const gfx::Node* node : announcements) {
            if (node->opacity() == 0) continue;
            ++showing;
            if (order.empty() || order.back() != node) order.push_back(node);
        }
        EXPECT_LE(showing, 1) << "at " << t << " s";
        if (table->getLastChanceBanner()->opacity() > 0) lastChanceSeenAt = t;
        if (table->getToastLabel()->opacity() > 0) toastSeenAt = t;
        if (rolledAt < 0 && table->getMatch().phase() != Match::Phase::WaitingToRoll) rolledAt = t;
        if (table->getFarkleBanner()->opacity() == 255) {
            // At rest: clear of every spot a die may land on.
            const gfx::Rect banner = table->getFarkleBanner()->boundingBox();
            const gfx::Size die = table->getCube(0)->boundingBox().size;
            for (int k = 0; k < 2000; ++k) {
                const gfx::Vec2 spot = placement::freePoint({});
                const gfx::Rect box(spot.x - die.width / 2, spot.y - die.height / 2, die.width,
                                    die.height);
                ASSERT_FALSE(banner.intersects(box)) << spot.x << " " << spot.y;
            }
        }
        host->advance(1.0f / 60);
    }
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], table->getLastChanceBanner());
    EXPECT_EQ(order[1], table->getToastLabel());
    EXPECT_EQ(order[2], table->getFarkleBanner());
    EXPECT_EQ(table->getToastLabel()->text(), "Superbot\nLast Chance Turn");
    // Each for its whole time; the computer rolled only once both had gone.
    EXPECT_NEAR(lastChanceSeenAt, 2.4f, 0.05f);
    EXPECT_NEAR(toastSeenAt, 2.4f + 1.9f, 0.05f);
    EXPECT_GT(rolledAt, toastSeenAt);
    ASSERT_EQ(frontEnd.questions.size(), 1u);
}

}  // namespace
}  // namespace table_test

namespace table_test {
namespace {

TEST_F(TurnFlow, TheLastChanceRoundShowsWhatEachSeatNeedsAndAsksOnceBeforeABankThatCannotWin) {
    Rules rules;
    rules.goalIndex = 0;  // 1000
    configure({false, false}, rules);
    open();
    EXPECT_FALSE(table->getChanceLabel(0)->isVisible());
    bankTurn({1, 1, 1, 2, 3, 4}, {1, 1, 1});
    ASSERT_TRUE(table->isLastChance());
    EXPECT_FALSE(table->getChanceLabel(0)->isVisible());  // it reached the goal: no turn left
    EXPECT_TRUE(table->getChanceLabel(1)->isVisible());
    EXPECT_EQ(table->getChanceLabel(1)->text(), "Needs 1050 to win");

    // Left and resumed: the round is announced again, on screen and in speech.
    table->removeFromParent();
    gfx::Speech::instance().setEnabled(true);
    takeSaid();
    open(true);
    ASSERT_TRUE(table->isLastChance());
    EXPECT_GT(table->getLastChanceBanner()->opacity(), 0);
    EXPECT_EQ(table->getChanceLabel(1)->text(), "Needs 1050 to win");
    const std::vector<std::string> said = takeSaid();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(),
              "Round 1, Player 2's turn, last chance, 1050 points to win. Enter rolls");
    host->step(2.5f);
    EXPECT_EQ(table->getToastLabel()->text(), "Player 2\nLast Chance Turn");
    EXPECT_GT(table->getToastLabel()->opacity(), 0);
    host->step(2.0f);

    // 1000 ties with the earlier seat, which wins a tie: Bank asks first, once.
    rollWith({1, 1, 1, 2, 3, 4});
    holdFaces({1, 1, 1});
    tapBank();
    ASSERT_NE(table->getBankQuestion(), nullptr);
    EXPECT_EQ(frontEnd.questions.back(), "Bank 1000?\nIt cannot win");
    EXPECT_EQ(frontEnd.details.back(), "Needs 1050 to win");
    host->step(0.5f);
    tapLabel("Play on");
    host->step(0.5f);
    EXPECT_EQ(table->getBankQuestion(), nullptr);
    EXPECT_EQ(table->getMatch().phase(), Match::Phase::Holding);  // not banked
    const size_t asked = frontEnd.questions.size();
    tapBank();  // asked once: this one banks
    host->step(0.5f);
    EXPECT_EQ(frontEnd.questions.size(), asked + 1);  // the end of the game, not the question
    EXPECT_EQ(frontEnd.questions.back(), "Player \"Player 1\" wins!\nScore: 1000 points ");
    // The tie named, and how it was decided; a human's win celebrated; no notes left over.
    EXPECT_EQ(frontEnd.details.back(),
              "A tie at 1000: the tied player first in the turn order wins\n"
              "1. Player 1  1000\n2. Player 2  1000");
    EXPECT_TRUE(table->getTab(0)->hasRunningActions());
    EXPECT_FALSE(table->getTab(1)->hasRunningActions());
    for (int seat = 0; seat < 2; ++seat) EXPECT_FALSE(table->getChanceLabel(seat)->isVisible());
    host->step(1.5f);
    EXPECT_FALSE(table->getTab(0)->hasRunningActions());
    EXPECT_EQ(table->getTab(0)->position().y, 0);  // back in its place
}

}  // namespace
}  // namespace table_test

namespace table_test {
namespace {

TEST_F(TurnFlow, AHumansSecondFarkleInARowWarnsAndTheThirdTellsItsPenalty) {
    configure({false});  // penalty 500
    open();
    gfx::Speech::instance().setEnabled(true);
    farkleTurn();
    EXPECT_FALSE(table->getTurnLine()->isVisible());
    takeSaid();
    rollWith({2, 3, 4, 6, 6, 3});
    EXPECT_TRUE(table->getTurnLine()->isVisible());
    EXPECT_EQ(table->getTurnLine()->text(), "One more farkle costs 500");
    std::vector<std::string> said = takeSaid();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], "One more farkle costs 500");
    host->step(2.0f);
    // The next turn starts with it, on screen and in speech.
    EXPECT_EQ(table->getToastLabel()->text(), "Player 1\nOne more farkle costs 500");
    host->step(0.3f);  // at rest: all of it on the felt
    const gfx::Rect box = table->getToastLabel()->boundingBox();
    EXPECT_GE(box.origin.x, 250);
    EXPECT_LE(box.origin.x + box.size.width, 1024);
    said = takeSaid();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "Round 3, Player 1's turn. One more farkle costs 500");
    rollWith({2, 3, 4, 6, 6, 3});
    EXPECT_EQ(table->getTurnLine()->text(), "Player 1: three farkles, -500");
    EXPECT_EQ(lineText(2), " -500 ");
    host->step(2.0f);
    EXPECT_EQ(table->getToastLabel()->text(), "Player 1\n");  // the chain starts again
}

}  // namespace
}  // namespace table_test

namespace table_test {
namespace {

TEST_F(TurnFlow, SetAsideDiceLieInTheTrayAndBankStaysInOnePlace) {
    configure({false, false});
    open();
    rollWith({1, 2, 3, 4, 6, 6});
    tapBank();  // nothing to bank yet: no effect
    tapDie(0);
    const gfx::Vec2 bankAt = middleOf(table->getBankButton());
    rollWith({5, 2, 3, 4, 6});  // dice 1 to 5
    const gfx::Vec2 rolledAt = table->getCube(2)->position();
    tapDie(2);  // a 3: does not score, set aside for a moment
    tapDie(1);  // the 5
    host->step(0.5f);
    EXPECT_EQ(table->getCube(0)->position(), placement::holdSlot(0));  // the first roll's 1
    // This roll's: right of it, in face order (the 3 is refused or marked, but in the tray).
    for (int die : {1, 2}) EXPECT_EQ(table->getCube(die)->position().y, 108) << die;
    EXPECT_GT(table->getCube(1)->position().x, table->getCube(0)->position().x);
    tapDie(2);  // put back: where it was rolled to
    host->step(0.5f);
    EXPECT_EQ(table->getCube(2)->position(), rolledAt);
    EXPECT_EQ(table->getCube(1)->position(), placement::holdSlot(1));
    // Bank in the same place whatever the round.
    for (int round = 0; round < 4; ++round) {
        tapBank();
        host->step(0.3f);
        rollWith({1, 2, 3, 4, 6, 6});
        tapDie(0);
        EXPECT_EQ(middleOf(table->getBankButton()), bankAt) << "round " << round + 1;
    }
}

}  // namespace
}  // namespace table_test
