// What the table tells beyond the plain turn flow: whose turn it is (the lit tab, Roll dimmed
// for a computer), what a computer's turn came to, the standings at the end, and, with the
// coach on, the best choice after a human's roll and each seat's chance to win.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TableFixture.h"
#include "frontend/ConfirmDialog.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Label.h"
#include "gfx/Menu.h"
#include "gfx/PushButton.h"
#include "gfx/Speech.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "match/WinTables.h"
#include "rules/WinSolver.h"
#include "settings/GameSettings.h"
#include "table/CoachPanel.h"
#include "table/Cube.h"

namespace table_test {
namespace {

const gfx::Color3B kLit(255, 255, 255);
const gfx::Color3B kDimmed(110, 110, 110);

class TableStory : public TableTest {
  protected:
    void shot(const std::string& name) {
        std::filesystem::create_directories(TABLE_SCREENS_DIR);
        ASSERT_TRUE(host->screenshot(std::string(TABLE_SCREENS_DIR) + "/" + name + ".png"));
    }
    // Seat 0 a human, seat 1 the computer "Superbot", speed Medium (0.5 s pacing).
    void openHumanAndComputer(bool coach, Rules rules = Rules()) {
        configure({false, true}, rules);
        GameSettings::setCoachOn(coach);
        srand48(7);
        open();
        host->step(0.7f);
    }
    bool turnLineShows(const std::string& text) const {
        return table->getTurnLine()->isVisible() && table->getTurnLine()->text() == text;
    }
    // The human's farkle, then the computer's roll with `faces` judged and its choice made.
    void farkleThenComputerRolls(const std::vector<int>& faces) {
        queueFaces({2, 3, 4, 6, 6, 3});
        queueFaces(faces);
        tapRoll();
        host->step(1.0f);  // rolled
        host->step(0.5f);  // judged: a farkle
        host->step(2.0f);  // the computer's turn starts and it rolls at once
        host->step(0.5f);  // its roll judged and its choice made
    }
    static gfx::Rect worldRect(const gfx::Node* node) {
        const gfx::Size& s = node->contentSize();
        return node->nodeToWorld().applyToRect(gfx::Rect(0, 0, s.width, s.height));
    }
    std::string chanceText(int seat) const { return table->getChanceLabel(seat)->text(); }
};

TEST_F(TableStory, TheSeatWhoseTurnItIsHasItsTabLitAndRollIsDimmedForAComputer) {
    openHumanAndComputer(false);
    EXPECT_EQ(kLit, table->getTab(0)->color());
    EXPECT_EQ(kDimmed, table->getTab(1)->color());
    // Its name lighter than the tab, to stay readable (TableLook measures it).
    EXPECT_EQ(gfx::Color3B(160, 160, 160), table->getTab(1)->childByTag(170)->color());
    EXPECT_EQ(kLit, table->getRollButton()->color());
    shot("story-human-turn");

    farkleThenComputerRolls({5, 5, 5, 2, 3, 4});
    EXPECT_EQ(1, table->getCurrentPlayer());
    EXPECT_EQ(kDimmed, table->getTab(0)->color());
    EXPECT_EQ(kLit, table->getTab(1)->color());
    EXPECT_EQ(kLit, table->getTab(1)->childByTag(204)->color());  // its total
    EXPECT_EQ(kDimmed, table->getRollButton()->color());
    shot("story-computer-turn");

    host->step(1.5f);  // the computer banks; the human's turn
    EXPECT_EQ(0, table->getCurrentPlayer());
    EXPECT_EQ(kLit, table->getTab(0)->color());
    EXPECT_EQ(kDimmed, table->getTab(1)->color());
    EXPECT_EQ(kLit, table->getRollButton()->color());
}

TEST_F(TableStory, AComputersTurnIsSummedUpUntilTheNextRoll) {
    openHumanAndComputer(false);
    EXPECT_FALSE(table->getTurnLine()->isVisible());
    // Three 5s: it holds them and banks 500; the line shows from its choice on.
    farkleThenComputerRolls({5, 5, 5, 2, 3, 4});
    EXPECT_TRUE(turnLineShows("Superbot banks 500"));
    host->step(1.5f);
    ASSERT_EQ(0, table->getCurrentPlayer());
    host->step(3.0f);  // the human takes its time: the line stays
    EXPECT_TRUE(turnLineShows("Superbot banks 500"));
    shot("story-computer-banked");
    queueFaces({2, 3, 4, 6, 6, 3});
    queueFaces({2, 3, 4, 6, 6, 3});  // the computer's roll after it
    tapRoll();
    host->step(1.0f);  // the human's roll: the line goes
    EXPECT_FALSE(table->getTurnLine()->isVisible());
    host->step(0.5f);
    host->step(2.0f);  // the human farkled; the computer's turn

    // The computer farkles: said at once, and still there when the human's turn starts.
    host->step(0.5f);
    EXPECT_TRUE(turnLineShows("Superbot farkles"));
    host->step(2.0f);
    ASSERT_EQ(0, table->getCurrentPlayer());
    EXPECT_TRUE(turnLineShows("Superbot farkles"));
}

TEST_F(TableStory, AComputersThirdFarkleInARowSaysWhatItCost) {
    openHumanAndComputer(false);  // penalty 500
    for (int round = 0; round < 3; ++round) {
        queueFaces({2, 3, 4, 6, 6, 3});  // the human farkles
        queueFaces({2, 3, 4, 6, 6, 3});  // and the computer
        tapRoll();
        host->step(1.0f);
        host->step(0.5f);
        host->step(2.0f);
        host->step(0.5f);
        if (round < 2) host->step(2.0f);
    }
    EXPECT_TRUE(turnLineShows("Superbot: three farkles, -500"));
    host->step(2.0f);
    EXPECT_EQ(-500, table->getScores()[2][1]);
    EXPECT_TRUE(turnLineShows("Superbot: three farkles, -500"));
}

TEST_F(TableStory, TheEndOfTheGameListsEverySeatsTotalUnderTheWinnersLine) {
    Rules rules;
    rules.goalIndex = 0;  // 1000
    configure({false, true, true}, rules);
    srand48(7);
    open();
    host->step(0.7f);
    // The human banks 1000; both computers farkle their last chances.
    rollWith({1, 1, 1, 2, 3, 4});
    holdFaces({1, 1, 1});
    queueFaces({2, 3, 4, 6, 6, 3});
    queueFaces({2, 3, 4, 6, 6, 2});
    tapBank();
    ASSERT_TRUE(runSteps([&] { return !frontEnd.questions.empty(); }));
    EXPECT_EQ("Player \"Player 1\" wins!\nScore: 1000 points ", frontEnd.questions.back());
    EXPECT_EQ("1. Player 1  1000\n2. Superbot  0\n3. Dreambot  0", frontEnd.details.back());
    host->step(1.0f);
    EXPECT_TRUE(host->findLabelText("1. Player 1  1000\n2. Superbot  0\n3. Dreambot  0"));
    shot("story-standings");
}

TEST_F(TableStory, TheCoachSaysTheBestChoiceAndWhatThePlayersOwnIsWorth) {
    // Three seats: expected points (two seats play to win, below).
    configure({false, true, true});
    GameSettings::setCoachOn(true);
    srand48(7);
    open();
    host->step(0.7f);
    CoachPanel* panel = table->getCoachPanel();
    EXPECT_FALSE(panel->isShown());
    rollWith({1, 1, 5, 3, 4, 6});
    ASSERT_TRUE(panel->isShown());
    EXPECT_EQ("Set aside 1 and roll 5 dice: about 400", panel->bestLine()->text());
    EXPECT_EQ("", panel->yoursLine()->text());
    // Clear of every die, of the hold rows, of the buttons and of the tabs.
    const gfx::Rect area = worldRect(panel);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(worldRect(table->getCube(i)).intersects(area)) << "die " << i;
    for (int row = 0; row < 6; ++row)
        for (int slot = 0; slot < 6; ++slot) {
            // A held die: 110 units at scale 0.65 around its slot.
            const float x = 336 + 77 * slot, y = 108 + 78 * row, half = 110 * 0.65f / 2;
            EXPECT_FALSE(gfx::Rect(x - half, y - half, 2 * half, 2 * half).intersects(area));
        }
    // The highest a die can lie: a free spot below y 500, tilted by up to 20 degrees.
    EXPECT_GE(area.minY(), 500 + 110 * 0.75f / 2 * 1.29f);
    const std::vector<const gfx::Node*> others = {table->getRollButton(), table->getBankButton(),
                                                  table->getRoundLabel()};
    for (const gfx::Node* node : others) EXPECT_FALSE(worldRect(node).intersects(area));
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_FALSE(worldRect(table->getTab(seat)).intersects(area));
    shot("coach-after-roll");

    // The player's own choice, when it differs, with what it is worth.
    const int five = diceShowing(5).front();
    holdFaces({1});
    EXPECT_EQ("", panel->yoursLine()->text());  // the best itself
    tapDie(five);
    EXPECT_EQ("Set aside 1 and roll 5 dice: about 400", panel->bestLine()->text());
    EXPECT_EQ("Your choice, 1 5 and roll 4 dice: about 308", panel->yoursLine()->text());
    shot("coach-your-choice");
    // A die that scores nothing among them: no worth to say.
    const int three = diceShowing(3).front();
    tapDie(three);
    EXPECT_TRUE(table->isWrongDice());
    EXPECT_EQ("", panel->yoursLine()->text());
    tapDie(three);

    // It never chooses: the dice stay as the player set them; Roll takes them away.
    EXPECT_EQ(2, table->getHoldCount());
    tapRoll();
    EXPECT_FALSE(panel->isShown());
}

TEST_F(TableStory, WithTwoSeatsTheCoachSaysWhatWinsAloudAndTheTabsShowTheExactChance) {
    // The table of the default rules at goal 1,000, cached where the game looks for it and read
    // before the game starts.
    WinRules rules;
    rules.goal = 1000;
    const std::unique_ptr<WinTable> exact = WinTable::solve(rules, 4);
    std::filesystem::create_directories(dataDir + "tables");
    ASSERT_TRUE(exact->save(dataDir + "tables/" + WinTable::fileName(rules)));
    const std::unique_ptr<WinTable> stored =
        WinTable::load(dataDir + "tables/" + WinTable::fileName(rules), rules);
    ASSERT_TRUE(stored);
    WinTables::shared().table(rules, dataDir + "tables/");
    WinTables::shared().wait();
    ASSERT_TRUE(WinTables::shared().table(rules, dataDir + "tables/"));

    Rules goal1000;
    goal1000.goalIndex = 0;
    configure({false, false}, goal1000);
    GameSettings::setCoachOn(true);
    gfx::Speech::instance().setEnabled(true);
    gfx::Speech::instance().clearRecorded();
    srand48(7);
    open();
    host->step(0.7f);
    // The first seat's chance at the start, exact: 59% (the second's 41%).
    EXPECT_EQ("59% to win", chanceText(0));
    EXPECT_EQ("41% to win", chanceText(1));

    rollWith({1, 1, 5, 3, 4, 6});
    CoachPanel* panel = table->getCoachPanel();
    ASSERT_TRUE(panel->isShown());
    const std::vector<WinOption> options =
        stored->turn({0, 0, 0, 0, 0}).options({1, 1, 3, 4, 5, 6}, 0);
    const WinOption* best = WinTurn::best(options);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->advice(), panel->bestLine()->text());
    EXPECT_EQ("Set aside 1 and roll 5 dice: 55% to win", panel->bestLine()->text());
    EXPECT_EQ("", panel->yoursLine()->text());
    shot("coach-to-win");
    // Said aloud as well.
    bool said = false;
    for (const auto& u : gfx::Speech::instance().recorded())
        said = said || u.text == panel->bestLine()->text();
    EXPECT_TRUE(said);

    // The player's own choice, when it differs, with its chance.
    holdFaces({1, 5});
    EXPECT_EQ("Your choice, 1 5 and roll 4 dice: 52% to win", panel->yoursLine()->text());
    shot("coach-to-win-your-choice");
}

TEST_F(TableStory, WinbotHoldsTheTablesBestChoice) {
    WinRules rules;
    rules.goal = 1000;
    const std::unique_ptr<WinTable> exact = WinTable::solve(rules, 4);
    std::filesystem::create_directories(dataDir + "tables");
    ASSERT_TRUE(exact->save(dataDir + "tables/" + WinTable::fileName(rules)));
    const std::unique_ptr<WinTable> stored =
        WinTable::load(dataDir + "tables/" + WinTable::fileName(rules), rules);
    WinTables::shared().table(rules, dataDir + "tables/");
    WinTables::shared().wait();

    Rules goal1000;
    goal1000.goalIndex = 0;
    configure({false, true}, goal1000);
    GameSettings::setPlaysToWin(1, true);
    srand48(7);
    open();
    host->step(0.7f);
    // The human farkles; Winbot's first roll: 1 1 5 5 2 3.
    farkleThenComputerRolls({1, 1, 5, 5, 2, 3});
    EXPECT_EQ("Winbot", table->getPlayerLabel()->text());
    const WinOption* best = nullptr;
    const std::vector<WinOption> options =
        stored->turn({1, 0, 0, 0, 1}).options({1, 1, 2, 3, 5, 5}, 0);
    best = WinTurn::best(options);
    ASSERT_TRUE(best);
    EXPECT_EQ(int(best->hold.size()), table->getHoldCount());
    std::vector<int> held;
    for (int i = 0; i < 6; ++i)
        if (table->getCube(i)->isHolded()) held.push_back(table->getCube(i)->value);
    std::sort(held.begin(), held.end());
    EXPECT_EQ(best->hold, held);
    shot("winbot-turn");
}

TEST_F(TableStory, WinbotSaysSoWhileItsTableIsNotReady) {
    Rules goal3000;
    goal3000.goalIndex = 1;
    configure({false, true}, goal3000);
    GameSettings::setPlaysToWin(1, true);
    srand48(7);
    open();
    host->step(0.7f);
    farkleThenComputerRolls({1, 1, 5, 5, 2, 3});
    EXPECT_EQ("Winbot", table->getPlayerLabel()->text());
    EXPECT_GT(table->getHoldCount(), 0);  // the computer player's move
    EXPECT_NE(std::string::npos, table->getToastLabel()->text().find(
                                     "Winbot's table\nis not ready:\nit plays as\nSuperbot"));
    shot("winbot-table-not-ready");
}

TEST_F(TableStory, TheCoachNeverAdvisesALastChanceBankThatCannotPassTheLeader) {
    Rules rules;
    rules.goalIndex = 0;  // 1000
    // Three seats, priced in expected points (two play to win).
    configure({false, false, false}, rules);
    GameSettings::setCoachOn(true);
    srand48(7);
    open();
    host->step(0.7f);
    // The first player banks 1000: the second has one turn and needs more than 1000.
    rollWith({1, 1, 1, 2, 3, 4});
    holdFaces({1, 1, 1});
    tapBank();
    ASSERT_TRUE(runSteps([&] { return table->getCurrentPlayer() == 1; }));
    host->step(2.0f);
    CoachPanel* panel = table->getCoachPanel();
    // Banking 500 would end the game lost; rolling on is the only way to win.
    rollWith({5, 5, 5, 2, 3, 4});
    ASSERT_TRUE(panel->isShown());
    EXPECT_EQ("Set aside 5 5 5 and roll 3 dice: about 284", panel->bestLine()->text());
    holdFaces({5});
    EXPECT_EQ("Your choice, 5 and roll 5 dice: about 269", panel->yoursLine()->text());
}

TEST_F(TableStory, TheCoachSaysNothingDuringAComputersTurnNorWhenItIsOff) {
    openHumanAndComputer(true);
    queueFaces({2, 3, 4, 6, 6, 3});
    queueFaces({1, 1, 5, 3, 4, 6});  // the computer's first roll
    queueFaces({2, 3, 4, 6, 6, 3});  // and its second: a farkle
    tapRoll();
    host->step(1.0f);
    host->step(0.5f);
    EXPECT_FALSE(table->getCoachPanel()->isShown());  // the human's farkle
    host->step(2.0f);
    ASSERT_EQ(1, table->getCurrentPlayer());
    int steps = 0;
    for (; steps < 100 && table->getCurrentPlayer() == 1; ++steps) {
        host->step(0.1f);
        EXPECT_FALSE(table->getCoachPanel()->isShown()) << steps;
    }
    EXPECT_GT(steps, 20);  // its two rolls and their pauses were watched

    // Off: nothing after a human's roll.
    GameSettings::setCoachOn(false);
    table->removeFromParent();
    open();
    rollWith({1, 1, 5, 3, 4, 6});
    EXPECT_FALSE(table->getCoachPanel()->isShown());
    for (int seat = 0; seat < 2; ++seat) EXPECT_FALSE(table->getChanceLabel(seat)->isVisible());
}

TEST_F(TableStory, EachTabShowsItsSeatsChanceToWinAtEveryTurnStart) {
    openHumanAndComputer(true);
    int sum = 0;
    for (int seat = 0; seat < 2; ++seat) {
        ASSERT_TRUE(table->getChanceLabel(seat)->isVisible()) << seat;
        const std::string text = chanceText(seat);
        EXPECT_NE(std::string::npos, text.find("% to win")) << text;
        sum += std::atoi(text.c_str());
    }
    EXPECT_NEAR(100, sum, 1);
    EXPECT_FALSE(table->getChanceLabel(2)->isVisible());
    shot("chances-turn-start");

    // The human banks 1000 in its first turn: its chance goes up at the computer's turn start.
    const int before = std::atoi(chanceText(0).c_str());
    bankTurn({1, 1, 1, 2, 3, 4}, {1, 1, 1});
    host->step(1.0f / 60);
    EXPECT_GT(std::atoi(chanceText(0).c_str()), before);
}

TEST_F(TableStory, ASoloGameShowsNoChanceToWinButStillTheCoach) {
    configure({false});
    GameSettings::setCoachOn(true);
    srand48(7);
    open();
    host->step(0.7f);
    rollWith({1, 1, 5, 3, 4, 6});
    EXPECT_TRUE(table->getCoachPanel()->isShown());
    EXPECT_FALSE(table->getChanceLabel(0)->isVisible());  // one seat always wins: no news
}

TEST_F(TableStory, TheChancesNeverHoldUpAFrame) {
    // Frames that do not wait, as in a window: the table asks at its first turn start and the
    // frame goes on without the answer.
    gfx::TextureCache::instance().setFramesWaitForLoads(false);
    configure({false, true});
    GameSettings::setCoachOn(true);
    open();  // built, and one frame: 10,000 games take far longer than a frame
    EXPECT_FALSE(table->getChanceLabel(0)->isVisible());
    // The answer comes in a later frame.
    gfx::TextureCache::instance().setFramesWaitForLoads(true);
    host->step(1.0f / 60);
    EXPECT_TRUE(table->getChanceLabel(0)->isVisible());
}

}  // namespace
}  // namespace table_test
