// The table's coach under every rule input agrees with `farkle-cli coach` for the same position,
// and the computer's turn line keeps to what happened: no "banks" for hot dice, none left over
// after Replay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TableFixture.h"
#include "gfx/Label.h"
#include "gfx/Paths.h"
#include "gfx/Speech.h"
#include "settings/GameSettings.h"
#include "table/CoachPanel.h"

namespace table_test {
namespace {

std::string joined(const std::vector<int>& faces) {
    std::string text;
    for (int f : faces) text += " " + std::to_string(f);
    return text;
}

// The best line of `farkle-cli coach` for these options and faces, without "best: ".
std::string cliBest(const std::string& options, const std::vector<int>& faces) {
    const test::ProgramRun run =
        test::runProgram(std::string(FARKLE_CLI) + " coach " + options + joined(faces));
    const size_t at = run.out.find("best: ");
    if (run.status != 0 || at == std::string::npos) return "(" + run.out + run.err + ")";
    return run.out.substr(at + 6, run.out.find('\n', at) - at - 6);
}

class CoachAndLines : public TableTest {};

TEST_F(CoachAndLines, TheTablesCoachAgreesWithTheCommandLinesUnderEveryRule) {
    struct Case {
        const char* what;
        Rules rules;
        int threePairs = 2, straight = 2;  // option indexes: 750, 1500
        bool doubling = false;
        int farklesFirst = 0;  // human farkles before the roll (one seat)
        std::vector<int> faces;
        std::string options;  // farkle-cli's for the same position
    };
    Rules minBank300;
    minBank300.minBankIndex = 2;
    Rules minBank100;
    minBank100.minBankIndex = 1;
    Rules penalty1000;
    penalty1000.penaltyIndex = 2;
    Rules noPenalty;
    noPenalty.penaltyIndex = 0;
    const Case cases[] = {
        {"the defaults", Rules(), 2, 2, false, 0, {1, 5, 2, 3, 4, 6}, "--turn 0"},
        {"a minimum bank of 300",
         minBank300,
         2,
         2,
         false,
         0,
         {5, 5, 2, 3, 4, 6},
         "--turn 0 --min-bank 300"},
        {"a minimum bank of 100",
         minBank100,
         2,
         2,
         false,
         0,
         {1, 2, 3, 4, 6, 6},
         "--turn 0 --min-bank 100"},
        {"the penalty after two farkles",
         Rules(),
         2,
         2,
         false,
         2,
         {1, 5, 2, 3, 4, 6},
         "--turn 0 --prev-farkles 2 --penalty 500"},
        {"a penalty of 1000 after two farkles",
         penalty1000,
         2,
         2,
         false,
         2,
         {1, 1, 5, 2, 3, 4},
         "--turn 0 --prev-farkles 2 --penalty 1000"},
        {"no penalty after two farkles",
         noPenalty,
         2,
         2,
         false,
         2,
         {1, 5, 2, 3, 4, 6},
         "--turn 0 --prev-farkles 2 --penalty 0"},
        {"three pairs of 1500",
         Rules(),
         4,
         2,
         false,
         0,
         {2, 2, 3, 3, 6, 6},
         "--turn 0 --three-pairs 1500"},
        {"a straight of 2500",
         Rules(),
         2,
         3,
         false,
         0,
         {1, 2, 3, 4, 5, 6},
         "--turn 0 --straight 2500"},
        {"doubling", Rules(), 2, 2, true, 0, {4, 4, 4, 4, 1, 2}, "--turn 0 --doubling"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configure({false}, c.rules);
        GameSettings::setVariation(2, c.threePairs);
        GameSettings::setVariation(3, c.straight);
        GameSettings::setVariation(4, c.doubling ? 1 : 0);
        GameSettings::setCoachOn(true);
        if (table) table->removeFromParent();
        open();
        for (int i = 0; i < c.farklesFirst; ++i) farkleTurn();
        rollWith(c.faces);
        ASSERT_TRUE(table->getCoachPanel()->isShown());
        EXPECT_EQ(table->getCoachPanel()->bestLine()->text(), cliBest(c.options, c.faces));
    }
}

// In the last-chance round a bank must pass the leader: the coach takes the lowest such total as
// its minimum bank, as the command line does when given it.
TEST_F(CoachAndLines, TheLastChanceCoachBanksOnlyPastTheLeader) {
    Rules toThousand;
    toThousand.goalIndex = 0;
    configure({false, false}, toThousand);
    GameSettings::setCoachOn(true);
    open();
    bankTurn({1, 1, 1, 5, 2, 3}, {1, 1, 1, 5});  // seat 0: 1050, the last-chance round
    host->step(2.0f);
    ASSERT_TRUE(table->isLastChance());
    for (const std::vector<int>& faces :
         {std::vector<int>{1, 1, 1, 5, 5, 2}, std::vector<int>{1, 2, 3, 4, 6, 6}}) {
        rollWith(faces);
        ASSERT_TRUE(table->getCoachPanel()->isShown());
        const std::string advice = cliBest("--turn 0 --min-bank 1100", faces);
        EXPECT_EQ(table->getCoachPanel()->bestLine()->text(), advice);
        // Left and resumed: the same dice, and the same advice for them.
        table->removeFromParent();
        open(true);
        ASSERT_TRUE(table->getCoachPanel()->isShown());
        EXPECT_EQ(table->getCoachPanel()->bestLine()->text(), advice);
        // The file without its turn lines (as one written before they were kept) resumes the
        // same turn at its start, for the next roll.
        const std::string path = getSavedGamePath();
        std::string text;
        ASSERT_TRUE(gfx::Paths::readFile(path, &text));
        ASSERT_NE(text.find("turn"), std::string::npos);
        ASSERT_TRUE(gfx::Paths::writeFileAtomically(path, text.substr(0, text.find("turn"))));
        table->removeFromParent();
        open(true);
    }
}

// A computer that sets all six dice aside goes on with six fresh ones: its turn has not been
// banked, so no "banks" line shows until it has.
TEST_F(CoachAndLines, AComputersHotDiceShowNoBanksLine) {
    configure({false, true});
    open();
    host->step(0.7f);
    queueFaces({2, 3, 4, 6, 6, 3});  // the human farkles
    queueFaces({1, 1, 1, 1, 1, 1});  // the computer: hot dice
    queueFaces({2, 3, 4, 6, 6, 3});  // then a farkle with the six fresh dice
    tapRoll();
    host->step(1.0f);
    host->step(0.5f);
    host->step(2.0f);
    ASSERT_EQ(table->getCurrentPlayer(), 1);
    for (int step = 0; step < 40 && table->getCurrentPlayer() == 1; ++step) {
        host->step(0.1f);
        const std::string line =
            table->getTurnLine()->isVisible() ? table->getTurnLine()->text() : "";
        EXPECT_EQ(line.find("banks"), std::string::npos) << line;
    }
    EXPECT_TRUE(table->getTurnLine()->isVisible());
    EXPECT_EQ(table->getTurnLine()->text(), "Superbot farkles");
}

// The game ends on the computer's turn, its line still up under the end-of-game dialog; Replay
// starts a game in which nothing of the last one is said on the table.
TEST_F(CoachAndLines, ReplayClearsTheLastComputersLine) {
    Rules toThousand;
    toThousand.goalIndex = 0;
    configure({false, true}, toThousand);
    open();
    host->step(0.7f);
    bankTurn({1, 1, 1, 2, 3, 4}, {1, 1, 1});  // 1000: the computer's last chance
    queueFaces({2, 3, 4, 6, 6, 3});           // which farkles
    ASSERT_TRUE(runSteps([this] { return frontEnd.lastQuestion != nullptr; }));
    EXPECT_TRUE(table->getTurnLine()->isVisible());
    EXPECT_EQ(table->getTurnLine()->text(), "Superbot farkles");
    frontEnd.lastQuestion->dismiss(0);  // "Replay"
    host->step(0.5f);
    EXPECT_EQ(table->getRound(), 0);
    EXPECT_FALSE(table->getTurnLine()->isVisible());
}

// The totals said on request are the totals the tabs show, through banks, farkles and a penalty.
TEST_F(CoachAndLines, TheTotalsAreSaidAsTheTabsShowThem) {
    configure({false, false});
    GameSettings::setPlayerName(0, "Ann");
    GameSettings::setPlayerName(1, "Bo");
    gfx::Speech::instance().setEnabled(true);
    open();
    const auto check = [&](const char* when) {
        takeSaid();
        pressKeys("t", [this] { host->step(0.1f); });
        const std::vector<std::string> said = takeSaid();
        ASSERT_EQ(said.size(), 1u) << when;
        const std::string expected =
            "Ann " + tabTotal(0).substr(7) + ", Bo " + tabTotal(1).substr(7) + "; goal 10000";
        EXPECT_EQ(said[0], expected) << when;
    };
    check("a fresh game");
    bankTurn({1, 1, 1, 5, 2, 3}, {1, 1, 1, 5});
    host->step(2.0f);
    check("after a bank");
    for (int i = 0; i < 3; ++i) farkleTurn(), farkleTurn();
    check("after a penalty each");
    bankTurn({5, 5, 5, 2, 3, 4}, {5, 5, 5});
    host->step(2.0f);
    check("after another bank");
}

}  // namespace
}  // namespace table_test
