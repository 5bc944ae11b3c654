// A headless script plays a human turn on the table through taps, as a reviewer's script or a
// bot would.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TableFixture.h"
#include "gfx/Log.h"
#include "settings/GameSettings.h"

namespace table_test {
namespace {

class ScriptedTurn : public TableTest {
  protected:
    // Runs the table script `name` on the fixture's host (with "screens/" made for its
    // shots); a failing run reports the log lines it wrote.
    void runTableScript(const std::string& name) {
        SCOPED_TRACE(name);
        std::filesystem::create_directories("screens");
        std::string failures;
        gfx::setLogSink([&](const std::string& line) { failures += line + "\n"; });
        const int status = gfx::runScriptFile(*host, std::string(TABLE_SCRIPTS_DIR) + "/" + name);
        gfx::setLogSink({});
        EXPECT_EQ(status, 0) << failures;
    }
};

TEST_F(ScriptedTurn, AHumanTurnPlaysThroughTaps) {
    configure({false, true});
    srand48(2024);
    queueFaces({1, 5, 2, 3, 4, 4, 5, 2, 3, 6});
    open();
    runTableScript("human-turn.script");
    EXPECT_EQ(table->getScores()[0][0], 200);
    EXPECT_EQ(savedGame(), "0 1 2\n200 0 0 0 \n");
}

TEST_F(ScriptedTurn, AWholeGameAgainstTheComputerPlaysThroughTapsToTheMenu) {
    Rules rules;
    rules.goalIndex = 0;  // 1000
    configure({false, true}, rules);
    srand48(77);
    queueFaces({1, 1, 1, 5, 2, 3});
    open();
    runTableScript("whole-game.script");
    EXPECT_EQ(frontEnd.menuScenes, 1);
    EXPECT_FALSE(haveSavedGame());
    int* human = GameSettings::getStats(false);
    EXPECT_EQ(human[1], 1);
    delete[] human;
}

TEST_F(ScriptedTurn, AWholeGameAgainstTheComputerEndsAtHome) {
    Rules rules;
    rules.goalIndex = 0;  // 1000
    configure({false, true}, rules);
    srand48(99);
    open();
    bankTurn({1, 1, 1, 5, 2, 3}, {1, 1, 1, 5});
    EXPECT_TRUE(table->isLastChance());
    // The computer's last chance plays itself out.
    ASSERT_TRUE(runSteps([&] { return !frontEnd.questions.empty(); }));
    host->step(0.5f);
    const int computer = table->getTotalScore(1);
    const bool humanWins = computer <= 1050;
    EXPECT_EQ(frontEnd.questions[0],
              humanWins
                  ? "Player \"Player 1\" wins!\nScore: 1050 points "
                  : "Player \"Superbot\" wins!\nScore: " + std::to_string(computer) + " points ");
    int* human = GameSettings::getStats(false);
    EXPECT_EQ(human[0], 1);
    EXPECT_EQ(human[1], humanWins ? 1 : 0);
    EXPECT_EQ(human[2], 1050);
    delete[] human;
    tapLabel("Home");
    host->step(1.0f);
    EXPECT_EQ(frontEnd.menuScenes, 1);
    EXPECT_FALSE(haveSavedGame());
}

}  // namespace
}  // namespace table_test
