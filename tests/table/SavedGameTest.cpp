// The table's use of the saved game: what it writes at every change of turn, resuming, a
// file that cannot be read, "Replay" and leaving the table.

#include <gtest/gtest.h>

#include <string>

#include "DamagedSavedGames.h"
#include "TableFixture.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/PushButton.h"
#include "gfx/Scene.h"
#include "gfx/Sprite.h"
#include "gfx/TextNode.h"
#include "settings/GameSettings.h"
#include "table/Cube.h"

namespace table_test {
namespace {

class SavedGame : public TableTest {};

TEST_F(SavedGame, EveryChangeOfTurnWritesTheStartOfTheTurn) {
    configure({false, false});
    open();
    EXPECT_EQ(savedGame(), "0 0 2\n0 0 0 0 \n");
    bankTurn({4, 4, 4, 5, 2, 3}, {4, 4, 4, 5});
    EXPECT_EQ(savedGame(), "0 1 2\n450 0 0 0 \n");
    farkleTurn();
    EXPECT_EQ(savedGame(), "1 0 2\n450 -1 0 0 \n0 0 0 0 \n");
}

TEST_F(SavedGame, ThreeSeatsInTheSecondRound) {
    configure({false, false, false});
    open();
    bankTurn({3, 3, 3, 2, 4, 6}, {3, 3, 3});
    farkleTurn();
    bankTurn({5, 5, 5, 2, 4, 6}, {5, 5, 5});
    bankTurn({3, 3, 3, 5, 4, 6}, {3, 3, 3, 5});
    EXPECT_EQ(savedGame(), "1 1 3\n300 -1 500 0 \n350 0 0 0 \n");
}

TEST_F(SavedGame, APenaltyFarkleIsStoredAndCountsAfterResuming) {
    configure({false});
    open();
    for (int i = 0; i < 3; ++i) farkleTurn();
    // Seats beyond the count are written too: every round holds four entries.
    EXPECT_EQ(savedGame(), "3 0 1\n-1 0 0 0 \n-1 0 0 0 \n-500 0 0 0 \n0 0 0 0 \n");
    table->removeFromParent();
    open(true);
    EXPECT_EQ(table->getTotalScore(0), -500);
    EXPECT_EQ(tabTotal(0), "Total: -500");
    EXPECT_EQ(lineText(2), " -500 ");
    // After a penalty the count starts again.
    farkleTurn();
    EXPECT_EQ(table->getScores()[3][0], -1);
}

TEST_F(SavedGame, AFileWithoutATurnResumesAtItsStartAndALeftTurnComesBackAsItWas) {
    configure({false, false, false});
    GameSettings::save(1, 1, 3, {{300, -1, 500, 0}, {350, 0, 0, 0}});
    std::vector<std::string> lines;
    gfx::setLogSink([&](const std::string& l) { lines.push_back(l); });
    open(true);
    gfx::setLogSink({});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RESUME 1 1 1 3 2 4"), lines.end());
    EXPECT_EQ(table->getRound(), 1);
    EXPECT_EQ(table->getCurrentPlayer(), 1);
    EXPECT_EQ(table->getTurnScore(), 0);
    EXPECT_EQ(table->getLine(), -1);
    ASSERT_EQ(table->getScoreLines().size(), 2u);
    EXPECT_EQ(lineText(0), "FARKLE!");  // seat 1's column
    EXPECT_EQ(lineText(1), " 0 ");
    EXPECT_EQ(tabTotal(0), "Total: 650");
    EXPECT_EQ(tabTotal(2), "Total: 500");
    EXPECT_EQ(table->getToastLabel()->opacity(), 0);               // no toast for the resumed turn
    EXPECT_EQ(savedGame(), "1 1 3\n300 -1 500 0 \n350 0 0 0 \n");  // not rewritten

    // Half a turn, then the table is left: the file holds the turn as it stands.
    rollWith({1, 1, 5, 2, 3, 4});
    holdFaces({1, 1});
    EXPECT_EQ(table->getTurnScore(), 200);
    host->backKey();
    host->step(0.6f);
    EXPECT_EQ(frontEnd.menuScenes, 1);
    EXPECT_EQ(savedGame(), "1 1 3\n300 -1 500 0 \n350 0 0 0 \nturn 1 200\n1 1 5 2 3 4 3\n");

    // Resumed: the same dice, the two 1s set aside, no new roll.
    scene = gfx::Scene::create();
    gfx::Director::instance().replaceScene(scene);
    host->step(0.1f);
    open(true);
    host->step(0.5f);
    EXPECT_EQ(table->getCurrentPlayer(), 1);
    EXPECT_EQ(table->getTurnScore(), 200);
    EXPECT_EQ(table->getLine(), 0);
    const int faces[] = {1, 1, 5, 2, 3, 4};
    for (int die = 0; die < 6; ++die) {
        EXPECT_EQ(table->getCube(die)->value, faces[die]) << die;
        EXPECT_EQ(table->getCube(die)->isVisible(), true) << die;
        EXPECT_EQ(table->getCube(die)->holdRow, die < 2 ? 0 : -1) << die;
    }
    EXPECT_EQ(lineText(1), " 200 ");
    tapBank();
    host->step(0.3f);
    EXPECT_EQ(savedGame(), "1 2 3\n300 -1 500 0 \n350 200 0 0 \n");
}

TEST_F(SavedGame, ADamagedTurnRecordResumesAtTheTurnsStart) {
    configure({false, false});
    // The points do not follow from the rolls.
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(getSavedGamePath(),
                                                "0 1 2\n150 0 0 0 \nturn 1 900\n1 5 2 3 4 6 1\n"));
    open(true);
    host->step(0.5f);
    EXPECT_EQ(table->getCurrentPlayer(), 1);
    EXPECT_EQ(table->getTurnScore(), 0);
    EXPECT_EQ(table->getLine(), -1);
    EXPECT_EQ(table->getToastLabel()->opacity(), 0);  // the game itself reads: no toast
    bankTurn({5, 2, 3, 4, 6, 6}, {5});
    EXPECT_EQ(savedGame(), "1 0 2\n150 50 0 0 \n0 0 0 0 \n");
}

// A computer's turn left after a roll goes on from that roll: its choice is made again.
TEST_F(SavedGame, AComputersTurnLeftAfterARollPlaysOnFromThatRoll) {
    configure({false, true});
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(getSavedGamePath(),
                                                "0 1 2\n150 0 0 0 \nturn 1 0\n1 1 1 5 2 3 0\n"));
    open(true);
    host->step(0.1f);
    EXPECT_EQ(table->getLine(), 0);
    EXPECT_EQ(table->getMatch().totalHoldCount(), 4) << "1 1 1 5 set aside at once";
    runSteps([&] { return table->getCurrentPlayer() == 0; });
    // It played on from 1050 with two dice; whatever came, the turn began with that roll.
    const int entry = table->getScores()[0][1];
    EXPECT_TRUE(entry == -1 || entry >= 1050) << entry;
}

TEST_F(SavedGame, AFileThatCannotBeReadStartsANewGameWithTheStoredSeats) {
    for (const char* bytes : test::kDamagedSavedGames) {
        configure({false, true});
        ASSERT_TRUE(gfx::Paths::writeFileAtomically(getSavedGamePath(), bytes));
        if (table) table->removeFromParent();
        open(true);
        EXPECT_EQ(table->getPlayersCount(), 2) << bytes;
        EXPECT_EQ(table->getRound(), 0) << bytes;
        EXPECT_EQ(table->getCurrentPlayer(), 0) << bytes;
        EXPECT_EQ(table->getToastLabel()->text(), "Saved game\ncould not be read") << bytes;
        host->step(0.3f);  // the toast at rest, scale 1.5: all of it on the screen
        const gfx::Rect box = table->getToastLabel()->boundingBox();
        EXPECT_GE(box.origin.x, 0) << bytes;
        EXPECT_LE(box.origin.x + box.size.width, 1024) << bytes;
        // The new game's first turn is saved in place of the unreadable file.
        EXPECT_EQ(savedGame(), "0 0 2\n0 0 0 0 \n") << bytes;
    }
}

// Seat 1 of 3 reaches the goal; the table is left at the start of a later turn and resumed:
// the same seats play their last chances and the game ends where it would have.
TEST_F(SavedGame, LeavingDuringTheLastChanceRoundAndResumingEndsTheGameAsWithoutLeaving) {
    Rules rules;
    rules.goalIndex = 0;              // 1000
    for (int leaveAt : {-1, 0, 1}) {  // -1: never; else before seat 2's or seat 0's last chance
        SCOPED_TRACE(leaveAt);
        configure({false, false, false}, rules);
        if (table) table->removeFromParent();
        frontEnd.questions.clear();
        open();
        farkleTurn();
        bankTurn({1, 1, 1, 2, 3, 4}, {1, 1, 1});
        std::vector<int> seats;
        for (int turn = 0; turn < 3 && frontEnd.questions.empty(); ++turn) {
            if (turn == leaveAt) {
                table->removeFromParent();
                configure({false, false}, rules);  // the stored seats changed meanwhile
                open(true);
            }
            EXPECT_TRUE(table->isLastChance());
            seats.push_back(table->getCurrentPlayer());
            farkleTurn();
        }
        EXPECT_EQ(seats, (std::vector<int>{2, 0}));
        ASSERT_EQ(frontEnd.questions.size(), 1u);
        EXPECT_EQ(frontEnd.questions[0], "Player \"Player 2\" wins!\nScore: 1000 points ");
        EXPECT_EQ(table->getRound(), 1);
    }
}

TEST_F(SavedGame, ResumingTakesTheFilesSeatsAndRebuildsEveryRoundsLine) {
    configure({false, false, false});
    open();
    for (int turn = 0; turn < 7; ++turn) bankTurn({5, 2, 3, 4, 6, 6}, {5});
    ASSERT_EQ(savedGame().substr(0, 6), "2 1 3\n");
    // The new-game dialog stores a count the moment it changes, even when it is cancelled.
    GameSettings::setPlayersCount(2);
    table->removeFromParent();
    open(true);
    EXPECT_EQ(table->getPlayersCount(), 3);
    EXPECT_TRUE(table->getTab(2)->isVisible());
    EXPECT_EQ(tabTotal(2), "Total: 100");
    ASSERT_EQ(table->getScoreLines().size(), 3u);
    for (int r = 0; r < 3; ++r) {
        bool numbered = false;
        for (gfx::Node* child : table->getScoreLines()[r]->children())
            if (auto* label = dynamic_cast<gfx::TextNode*>(child))
                numbered |=
                    child->tag() != 170 && label->text() == " " + std::to_string(r + 1) + " ";
        EXPECT_TRUE(numbered) << "round " << r + 1;
    }
    EXPECT_EQ(table->getCurrentPlayer(), 1);
    bankTurn({5, 2, 3, 4, 6, 6}, {5});
    EXPECT_EQ(table->getCurrentPlayer(), 2);
    bankTurn({5, 2, 3, 4, 6, 6}, {5});
    EXPECT_EQ(table->getCurrentPlayer(), 0);
    EXPECT_EQ(table->getRound(), 3);
}

// A Replay after a game with three seats gives every seat its last chance again.
TEST_F(SavedGame, AReplayWithThreeSeatsPlaysAWholeSecondGame) {
    Rules rules;
    rules.goalIndex = 0;
    configure({false, false, false}, rules);
    open();
    farkleTurn();
    bankTurn({1, 1, 1, 2, 3, 4}, {1, 1, 1});
    farkleTurn();
    farkleTurn();
    ASSERT_EQ(frontEnd.questions.size(), 1u);
    host->step(0.5f);
    tapLabel("Replay");
    host->step(0.5f);
    bankTurn({1, 1, 1, 2, 3, 4}, {1, 1, 1});  // seat 0 reaches the goal this time
    std::vector<int> seats;
    for (int turn = 0; turn < 3 && frontEnd.questions.size() == 1; ++turn) {
        seats.push_back(table->getCurrentPlayer());
        farkleTurn();
    }
    EXPECT_EQ(seats, (std::vector<int>{1, 2}));
    ASSERT_EQ(frontEnd.questions.size(), 2u);
    EXPECT_EQ(frontEnd.questions[1], "Player \"Player 1\" wins!\nScore: 1000 points ");
}

TEST_F(SavedGame, ReplayWritesNoFileUntilTheNextChangeOfPlayer) {
    Rules rules;
    rules.goalIndex = 0;
    configure({false, false}, rules);
    open();
    bankTurn({1, 1, 1, 2, 3, 4}, {1, 1, 1});
    farkleTurn();  // seat 1's last chance
    ASSERT_NE(frontEnd.lastQuestion, nullptr);
    EXPECT_FALSE(haveSavedGame());
    host->step(0.5f);  // the dialog is shown
    tapLabel("Replay");
    host->step(0.5f);
    EXPECT_EQ(table->getRound(), 0);
    EXPECT_EQ(table->getCurrentPlayer(), 0);
    EXPECT_EQ(table->getTotalScore(0), 0);
    EXPECT_EQ(table->getTotalScore(1), 0);
    EXPECT_FALSE(table->isLastChance());
    ASSERT_EQ(table->getScoreLines().size(), 1u);
    EXPECT_FALSE(haveSavedGame());
    bankTurn({5, 2, 3, 4, 6, 6}, {5});
    EXPECT_EQ(savedGame(), "0 1 2\n50 0 0 0 \n");
}

TEST_F(SavedGame, LeavingDuringAPendingBankRecordsAndSavesNothing) {
    configure({false, false});
    open();
    rollWith({1, 5, 2, 3, 4, 6});
    tapDie(0);
    tapBank();
    host->backKey();
    host->step(1.0f);
    EXPECT_EQ(frontEnd.menuScenes, 1);
    // The roll and its set-aside are kept; the bank is not.
    EXPECT_EQ(savedGame(), "0 0 2\n0 0 0 0 \nturn 1 100\n1 5 2 3 4 6 1\n");
    EXPECT_NE(gfx::Director::instance().runningScene(), scene);
}

TEST_F(SavedGame, TheBackButtonLeavesThroughTheFade) {
    configure({false, false});
    open();
    host->tap(65, 562);
    EXPECT_TRUE(table->isLeaving());
    EXPECT_EQ(effectsPlayed("sounds/click.wav"), 1);
    EXPECT_TRUE(gfx::Director::instance().isTransitionRunning() ||
                gfx::Director::instance().nextScene());
    host->step(0.6f);
    EXPECT_EQ(frontEnd.menuScenes, 1);
    EXPECT_TRUE(haveSavedGame());
}

}  // namespace
}  // namespace table_test
