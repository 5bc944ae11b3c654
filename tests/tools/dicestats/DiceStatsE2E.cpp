// `farkle-cli dice-stats` run as a player would, through farkle-cli and the program beside it,
// on data directories whose store the game's own settings code wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ProgramRun.h"
#include "TempDir.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "settings/GameSettings.h"

namespace {

namespace fs = std::filesystem;

using test::ProgramRun;
using test::runProgram;

class DiceStats : public ::testing::Test {
  protected:
    void SetUp() override {
        data = root + "/data/";
        fs::create_directories(data);
    }
    // Rolls as the table records them: 6 dice 4 times (one farkle), 3 dice twice (both).
    void playSomeRolls() {
        gfx::Paths::setWritableDir(data);
        for (int i = 0; i < 4; ++i) GameSettings::recordRoll(6, i == 0);
        GameSettings::recordRoll(3, true);
        GameSettings::recordRoll(3, true);
        GameSettings::save(0, 0, 2, {{0, 0, 0, 0}});  // the turn's save flushes them
        gfx::SettingsStore::instance().close();
    }
    ProgramRun diceStats(const std::string& args, const std::string& env = "") {
        return runProgram(env + FARKLE_CLI + " dice-stats " + args);
    }
    ::test::TempDir tmp{"dice-stats"};
    const std::string root = tmp.pathWithoutSlash();
    std::string data;
};

TEST_F(DiceStats, PrintsTheRecordedRatesBesideFairDice) {
    playSomeRolls();
    const ProgramRun json = diceStats("--data-dir " + data + " --json");
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"dice\":[{\"dice\":1,\"rolls\":0,\"farkles\":0,\"rate\":null,\"fair\":0.666667},"
              "{\"dice\":2,\"rolls\":0,\"farkles\":0,\"rate\":null,\"fair\":0.444444},"
              "{\"dice\":3,\"rolls\":2,\"farkles\":2,\"rate\":1.000000,\"fair\":0.277778},"
              "{\"dice\":4,\"rolls\":0,\"farkles\":0,\"rate\":null,\"fair\":0.157407},"
              "{\"dice\":5,\"rolls\":0,\"farkles\":0,\"rate\":null,\"fair\":0.077160},"
              "{\"dice\":6,\"rolls\":4,\"farkles\":1,\"rate\":0.250000,\"fair\":0.023148}]}\n");

    const ProgramRun table = diceStats("--data-dir " + data);
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out,
              "dice    rolls  farkles    rate    fair\n"
              "   1        0        0       -  66.67%\n"
              "   2        0        0       -  44.44%\n"
              "   3        2        2 100.00%  27.78%\n"
              "   4        0        0       -  15.74%\n"
              "   5        0        0       -   7.72%\n"
              "   6        4        1  25.00%   2.31%\n");

    // Without --data-dir: the game's own directory, $FARKLE_HOME here.
    const ProgramRun home = diceStats("--json", "FARKLE_HOME=" + data + " ");
    EXPECT_EQ(home.out, json.out);
}

TEST_F(DiceStats, ADirectoryWithoutAGameReadsZeroAndStaysUntouched) {
    const ProgramRun r = diceStats("--data-dir " + data + " --json");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{\"dice\":6,\"rolls\":0,\"farkles\":0,\"rate\":null"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(DiceStats, BadInputIsOneLineAndStatusTwo) {
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--data-dir " + root + "/missing", "no data directory " + root + "/missing"},
        {"--data-dir", "--data-dir needs DIR"},
        {"--csv", "unknown option '--csv'"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = diceStats(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, "farkle-cli dice-stats: " + c.message + " (try --help)\n") << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
    const ProgramRun help = diceStats("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: farkle-cli dice-stats [--data-dir DIR] [--json]\n", 0), 0u);
}

}  // namespace
