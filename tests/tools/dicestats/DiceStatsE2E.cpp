// `farkle-cli dice-stats` run as a player would, through farkle-cli and the program beside it,
// on data directories whose store the game's own settings code wrote.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
    // A count never rolled has a null rate, not 0, which would read as never having farkled. Three
    // dice give 2 / 2 = 1; the fair rate for one die is 4 / 6, since only a 1 or a 5 scores.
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
    // Identical output shows that both ways of naming the directory lead to the same store.
    EXPECT_EQ(home.out, json.out);
}

TEST_F(DiceStats, ADirectoryWithoutAGameReadsZeroAndStaysUntouched) {
    const ProgramRun r = diceStats("--data-dir " + data + " --json");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{\"dice\":6,\"rolls\":0,\"farkles\":0,\"rate\":null"), std::string::npos);
    // Reading must not create a store as a side effect.
    EXPECT_TRUE(fs::is_empty(data));
}

// Every file of a directory with its size and a hash of its bytes (a FIFO or a folder by its
// kind only).
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_fifo())
            files[name] = "<fifo>";
        else if (entry.is_directory())
            files[name] = "<directory>";
        else {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            files[name] = std::to_string(bytes.size()) + " bytes, hash " +
                          std::to_string(std::hash<std::string>()(bytes));
        }
    }
    return files;
}

// A report only reads: a store that is not a regular file or is damaged makes it fail with a
// message naming the file, and nothing in the directory is set aside, created or changed.
TEST_F(DiceStats, AStoreThatCannotBeReadFailsAndIsLeftAsItWas) {
    const std::string db = data + "settings.db";
    const struct {
        const char* kind;
        std::function<void()> make;
    } cases[] = {
        {"a directory", [&] { fs::create_directory(db); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(db.c_str(), 0600), 0); }},
        {"damaged", [&] { std::ofstream(db) << std::string(8192, 'x'); }},
        {"a settings table of another shape",
         [&] {
             sqlite3* handle = nullptr;
             ASSERT_EQ(SQLITE_OK, sqlite3_open(db.c_str(), &handle));
             EXPECT_EQ(SQLITE_OK, sqlite3_exec(handle,
                                               "CREATE TABLE settings(name TEXT, amount INTEGER);"
                                               "INSERT INTO settings VALUES('KEY_ROLLS_6', 5)",
                                               nullptr, nullptr, nullptr));
             sqlite3_close(handle);
         }},
    };
    for (const auto& c : cases) {
        fs::remove_all(data);
        fs::create_directories(data);
        c.make();
        const auto before = snapshot(data);
        const ProgramRun r = runProgram("timeout 20 " FARKLE_CLI " dice-stats --data-dir " + data);
        EXPECT_EQ(r.status, 1) << c.kind << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.kind;
        EXPECT_EQ(r.err.rfind("farkle-cli dice-stats: cannot read " + db, 0), 0u)
            << c.kind << ": " << r.err;
        EXPECT_EQ(snapshot(data), before) << c.kind;
    }
    // A healthy store is read and left byte for byte as it was.
    fs::remove_all(data);
    fs::create_directories(data);
    playSomeRolls();
    const auto before = snapshot(data);
    EXPECT_EQ(diceStats("--data-dir " + data).status, 0);
    EXPECT_EQ(snapshot(data), before);
}

// Output that cannot be written (a full disk, a closed standard output) is an error.
TEST_F(DiceStats, OutputThatCannotBeWrittenIsStatusOne) {
    playSomeRolls();
    for (const char* redirect : {" > /dev/full", " >&-"}) {
        for (const char* args : {"", " --json", " --help"}) {
            const ProgramRun r = runProgram(std::string(FARKLE_CLI) + " dice-stats --data-dir " +
                                            data + args + redirect);
            EXPECT_EQ(r.status, 1) << args << redirect;
            EXPECT_NE(r.err.find("farkle-cli dice-stats: cannot write the output"),
                      std::string::npos)
                << args << redirect << ": " << r.err;
        }
    }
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
    // The cases cover a directory that does not exist, an option missing its value and an unknown
    // option.
    for (const auto& c : cases) {
        const ProgramRun r = diceStats(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, "farkle-cli dice-stats: " + c.message + " (try --help)\n") << c.args;
        // Errors leave standard output empty, so a script reading the JSON never gets half a
        // report.
        EXPECT_EQ(r.out, "") << c.args;
    }
    const ProgramRun help = diceStats("--help");
    EXPECT_EQ(help.status, 0);
    // rfind() from position 0 can match only at the start, so the usage line must come first.
    EXPECT_EQ(help.out.rfind("usage: farkle-cli dice-stats [--data-dir DIR] [--json]\n", 0), 0u);
}

// A count the game could not have recorded (more farkles than rolls, a negative one) is reported
// as no rolls, with a warning naming it, never as a rate past 100% or below 0.
TEST_F(DiceStats, CountsNoGameCouldRecordReadAsNoneWithAWarning) {
    gfx::Paths::setWritableDir(data);
    gfx::SettingsStore& store = gfx::SettingsStore::instance();
    store.setInt("KEY_ROLLS_2", 10);
    store.setInt("KEY_ROLL_FARKLES_2", 20);
    store.setInt("KEY_ROLLS_5", -10);
    store.setInt("KEY_ROLL_FARKLES_5", 10);
    store.setInt("KEY_ROLLS_6", 8);
    store.setInt("KEY_ROLL_FARKLES_6", 2);
    ASSERT_TRUE(store.flush());
    store.close();
    const ProgramRun r = diceStats("--data-dir " + data + " --json");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{\"dice\":2,\"rolls\":0,\"farkles\":0,\"rate\":null"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("{\"dice\":5,\"rolls\":0,\"farkles\":0,\"rate\":null"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("{\"dice\":6,\"rolls\":8,\"farkles\":2,\"rate\":0.250000"),
              std::string::npos)
        << r.out;
    for (const char* key : {"KEY_ROLLS_2", "KEY_ROLLS_5"})
        EXPECT_NE(r.err.find("farkle-cli dice-stats: warning: stored " + std::string(key)),
                  std::string::npos)
            << r.err;
}

}  // namespace
