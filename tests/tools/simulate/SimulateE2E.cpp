// `farkle-cli simulate` run as a player would: through farkle-cli, which hands the words to
// farkle-simulate beside it; the real table plays the games.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

using test::ProgramRun;
using test::runProgram;

// A private home for the run: the player's store must never be touched, so it stays empty.
struct PlayerHome {
    std::string env() const {
        return "FARKLE_HOME=" + dir + "/farkle XDG_DATA_HOME=" + dir + " HOME=" + dir + " ";
    }
    bool empty() const { return fs::is_empty(dir); }
    ::test::TempDir tmp{"simulate-home"};
    const std::string dir = tmp.pathWithoutSlash();
};

ProgramRun simulate(const PlayerHome& home, const std::string& args) {
    return runProgram(home.env() + FARKLE_CLI + " simulate " + args);
}

std::vector<double> numbers(const std::string& json, const std::string& key) {
    std::smatch m;
    const std::regex scalar("\"" + key + "\":(-?[0-9.]+)");
    const std::regex array("\"" + key + "\":\\[([-0-9.,]*)\\]");
    std::vector<double> out;
    if (std::regex_search(json, m, array)) {
        std::string list = m[1];
        size_t start = 0;
        while (start < list.size()) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            out.push_back(std::atof(list.substr(start, comma - start).c_str()));
            start = comma + 1;
        }
    } else if (std::regex_search(json, m, scalar)) {
        out.push_back(std::atof(m[1].str().c_str()));
    }
    return out;
}

TEST(Simulate, TwentyGamesReportEveryFigureAsOneJsonObject) {
    PlayerHome home;
    const ProgramRun r = simulate(home, "--games 20 --seed 11 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::regex shape(
        "\\{\"games\":20,\"wins\":\\[[0-9]+,[0-9]+\\],\"rounds\":[0-9.]+,\"pointsPerTurn\":"
        "-?[0-9.]+,\"farkleRate\":\\[([0-9.]+,){5}[0-9.]+\\],\"rolls\":\\[([0-9]+,){5}[0-9]+\\],"
        "\"gamesPerSecond\":[0-9.]+\\}\n");
    ASSERT_TRUE(std::regex_match(r.out, shape)) << r.out;

    const std::vector<double> wins = numbers(r.out, "wins");
    EXPECT_EQ(wins[0] + wins[1], 20);
    // A game to 10,000 takes a computer pair well over five rounds and under a hundred.
    const double rounds = numbers(r.out, "rounds")[0];
    EXPECT_GT(rounds, 5);
    EXPECT_LT(rounds, 100);
    // Turns average a few hundred points: well above the farkles, well below the goal.
    const double perTurn = numbers(r.out, "pointsPerTurn")[0];
    EXPECT_GT(perTurn, 200);
    EXPECT_LT(perTurn, 1500);
    const std::vector<double> rates = numbers(r.out, "farkleRate");
    const std::vector<double> rolls = numbers(r.out, "rolls");
    for (double rate : rates) {
        EXPECT_GE(rate, 0);
        EXPECT_LE(rate, 1);
    }
    // Every turn starts with six dice, and six dice farkle rarely (about 2 in 100).
    EXPECT_GE(rolls[5], 20 * rounds * 2 * 0.9);
    EXPECT_LT(rates[5], 0.1);
    EXPECT_GT(numbers(r.out, "gamesPerSecond")[0], 0);
    EXPECT_TRUE(home.empty());
}

// The long run of the table: every game must end (a stuck one is reported and makes the status
// 1) and leave no engine object behind, under the default rules and the harshest ones.
TEST(Simulate, ThousandsOfGamesOnTheTableEndWithNothingStuckOrLeftBehind) {
    PlayerHome home;
    for (const char* args :
         {"--table --games 1000 --seed 1 --json",
          "--table --games 300 --seats 4 --goal 20000 --min-bank 300 --penalty 1000 "
          "--three-pairs 500 --straight 1000 --doubling --seed 2 --json",
          "--table --games 300 --seats 1 --goal 1000 --penalty 0 --seed 3 --json"}) {
        const ProgramRun r = simulate(home, args);
        EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
        EXPECT_EQ(r.err.find("stuck"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("alive"), std::string::npos) << r.err;
        const std::vector<double> wins = numbers(r.out, "wins");
        double total = 0;
        for (double w : wins) total += w;
        EXPECT_EQ(total, numbers(r.out, "games")[0]) << args;
    }
    EXPECT_TRUE(home.empty());
}

std::string withoutSpeed(const std::string& json) {
    return std::regex_replace(json, std::regex(",\"gamesPerSecond\":[0-9.]+"), "");
}

// Every game rolls from its own seed: the figures are the same on one thread or many, and on
// the real table, which plays the same games one after the other.
TEST(Simulate, TheFiguresDependOnTheSeedNotOnTheThreadsNorOnTheTable) {
    PlayerHome home;
    for (const std::string rules : {"--games 300 --seed 9",
                                    "--games 100 --seats 3 --goal 3000 "
                                    "--min-bank 300 --doubling --seed 10"}) {
        const ProgramRun all = simulate(home, rules + " --json");
        ASSERT_EQ(all.status, 0) << all.err;
        EXPECT_EQ(all.err, "");  // no progress line when standard error is not a terminal
        for (const char* way : {"--jobs 1", "--jobs 3", "--jobs 64", "--table"}) {
            const ProgramRun r = simulate(home, rules + " --json " + way);
            ASSERT_EQ(r.status, 0) << way << "\n" << r.err;
            EXPECT_EQ(withoutSpeed(r.out), withoutSpeed(all.out)) << rules << " " << way;
        }
    }
    EXPECT_TRUE(home.empty());
}

// Twenty thousand games of two computers to 10,000: fair dice farkle as often as the exact
// chances say, the first seat wins a little more than half, and games and turns are as long
// as the computer's strategy makes them.
TEST(Simulate, TheFiguresOfManyGamesMatchTheDiceAndTheStrategy) {
    PlayerHome home;
    const ProgramRun r = simulate(home, "--games 20000 --seed 20 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<double> rates = numbers(r.out, "farkleRate");
    const std::vector<double> rolls = numbers(r.out, "rolls");
    const double exact[6] = {2.0 / 3,      4.0 / 9,      60.0 / 216,
                             204.0 / 1296, 600.0 / 7776, 1080.0 / 46656};
    ASSERT_EQ(rates.size(), 6u);
    for (int d = 0; d < 6; ++d) {
        const double sigma = std::sqrt(exact[d] * (1 - exact[d]) / rolls[d]);
        EXPECT_NEAR(rates[d], exact[d], 4 * sigma) << d + 1 << " dice";
    }
    const std::vector<double> wins = numbers(r.out, "wins");
    const double firstShare = wins[0] / (wins[0] + wins[1]);
    EXPECT_GT(firstShare, 0.5);
    EXPECT_LT(firstShare, 0.6);
    const double rounds = numbers(r.out, "rounds")[0];
    EXPECT_GT(rounds, 15);
    EXPECT_LT(rounds, 22);
    const double perTurn = numbers(r.out, "pointsPerTurn")[0];
    EXPECT_GT(perTurn, 450);
    EXPECT_LT(perTurn, 600);
}

TEST(Simulate, AProgressLineShowsOnlyOnATerminal) {
    PlayerHome home;
    // `script` gives the program a terminal and copies what it shows; the line is shown at
    // least once, at the end, however fast the games go.
    const ProgramRun r = runProgram(home.env() + "script -qec '" + FARKLE_CLI +
                                    " simulate --games 5000 --jobs 2 --seed 1 --json' /dev/null");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" of 5000 games, "), std::string::npos) << r.out.substr(0, 300);
    EXPECT_NE(r.out.find(" left"), std::string::npos);
    EXPECT_NE(r.out.find("{\"games\":5000"), std::string::npos);
}

// What cannot be written is an error with a message, never a silent success.
TEST(Simulate, OutputThatCannotBeWrittenFailsWithAMessage) {
    PlayerHome home;
    for (const char* redirect : {">/dev/full", ">&-"}) {
        for (const char* args : {"--games 20 --seed 1 --json", "--games 3 --seed 1",
                                 "--table --games 2 --seed 1 --json", "--help"}) {
            const ProgramRun r = simulate(home, std::string(args) + " " + redirect);
            EXPECT_EQ(r.status, 1) << args << " " << redirect << ": " << r.err;
            EXPECT_NE(r.err.find("farkle-cli simulate: cannot write the output: "),
                      std::string::npos)
                << args << " " << redirect << ": " << r.err;
        }
    }
}

TEST(Simulate, TheSameSeedPlaysTheSameGames) {
    PlayerHome home;
    const ProgramRun a = simulate(home, "--games 5 --seats 3 --goal 3000 --seed 4 --json");
    const ProgramRun b = simulate(home, "--games 5 --seats 3 --goal 3000 --seed 4 --json");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    const std::regex speed(",\"gamesPerSecond\":[0-9.]+");
    EXPECT_EQ(std::regex_replace(a.out, speed, ""), std::regex_replace(b.out, speed, ""));
    EXPECT_EQ(numbers(a.out, "wins").size(), 3u);
}

TEST(Simulate, TextReportNamesTheFiguresAndTheSeed) {
    PlayerHome home;
    const ProgramRun r = simulate(home, "--games 2 --seats 1 --goal 1000 --penalty 0 --seed 8");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line :
         {"games            2\n", "seat 1: 2 (100.0%)", "rounds per game", "points per turn",
          "6 dice", "games per second", "seed             8\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// Standard error carries warnings and errors only; the table's own lines come with --verbose.
TEST(Simulate, QuietOnStandardErrorUnlessVerbose) {
    PlayerHome home;
    const ProgramRun quiet = simulate(home, "--table --games 3 --seed 8 --json");
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    const ProgramRun verbose = simulate(home, "--table --games 3 --seed 8 --json --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("SCORE 750 1500 0\n"), std::string::npos) << verbose.err;
    EXPECT_EQ(verbose.out, quiet.out.substr(0, quiet.out.find("\"gamesPerSecond\"")) +
                               verbose.out.substr(verbose.out.find("\"gamesPerSecond\"")));
}

TEST(Simulate, TheWinbotAgainstItselfWinsAsOftenAsItsTableSays) {
    PlayerHome home;
    const ProgramRun r =
        simulate(home, "--games 20000 --goal 1000 --players winbot,winbot --seed 5 --json");
    ASSERT_EQ(0, r.status) << r.err;
    const std::vector<double> wins = numbers(r.out, "wins");
    ASSERT_EQ(2u, wins.size());
    // The table's first seat wins 0.585586 of games when both play to win; the standard error
    // of 20,000 games is 0.0035.
    EXPECT_NEAR(0.585586, wins[0] / 20000, 4 * 0.0035) << r.out;
    // The table was computed once and cached in the data folder.
    EXPECT_TRUE(fs::exists(home.dir + "/farkle/tables/win-1000-0-500-1000-750-1500-a.table"));
    // Against the computer player it wins more often from either seat than the computer player
    // does from that seat against itself (at this goal by 4 to 7 points; the standard error of
    // a difference is 0.005).
    auto share = [&](const std::string& players, int seat) {
        const ProgramRun p =
            simulate(home, "--games 20000 --goal 1000 --seed 6 --json --players " + players);
        const std::vector<double> w = numbers(p.out, "wins");
        return w.size() == 2 ? w[size_t(seat)] / 20000 : -1.0;
    };
    EXPECT_GT(share("winbot,megabot", 0), share("dreambot,megabot", 0) + 3 * 0.005);
    EXPECT_GT(share("spiderbot,winbot", 1), share("spiderbot,superbot", 1) + 3 * 0.005);
}

TEST(Simulate, BadOptionsExitTwoWithOneLine) {
    PlayerHome home;
    for (const char* args :
         {"", "--games 0", "--games 5 --seats 7", "--games 5 --goal 777", "--games 5 --bogus",
          "--games 5 --jobs -1", "--games 5 --jobs 2 --table", "--games 5 --players winbot",
          "--games 5 --players winbot,winbot,computer", "--games 5 --players robot,winbot",
          "--games 5 --players winbot,winbot --table", "--games 5 --players"}) {
        const ProgramRun r = simulate(home, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        ASSERT_FALSE(r.err.empty()) << args;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << args << ": " << r.err;
        EXPECT_EQ(r.err.rfind("farkle-cli simulate: ", 0), 0u) << r.err;
    }
    EXPECT_TRUE(home.empty());
}

TEST(Simulate, FarkleCliWithoutItsTournamentProgramSaysSo) {
    PlayerHome home;
    const std::string lonely = home.dir + "/farkle-cli";
    fs::copy_file(FARKLE_CLI, lonely);
    const ProgramRun r = runProgram(lonely + " simulate --table --games 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("farkle-simulate, which is missing"), std::string::npos) << r.err;
}

}  // namespace
