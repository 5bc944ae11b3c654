// Every option of `farkle-cli chances` pinned by a seeded figure (each one moves the figures it
// should, and only those), the text form agreeing with the JSON, and the inputs that would ask
// for hours of work bounded or shown in progress.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

using CliRun = test::ProgramRun;

CliRun cli(const std::string& args) {
    return test::runProgram(std::string(FARKLE_CLI) + " " + args);
}

const std::string kBase = "chances --scores 1000,500 --seat 2 --rollouts 2000 --seed 3";

TEST(FarkleCliChances, EveryOptionIsPinnedByASeededFigure) {
    const struct {
        const char* options;
        const char* json;
    } cases[] = {
        {"", "{\"chances\":[0.5505,0.4495],\"rollouts\":2000,\"unfinished\":0}\n"},
        {"--penalty 0", "{\"chances\":[0.5500,0.4500],\"rollouts\":2000,\"unfinished\":0}\n"},
        {"--penalty 1000", "{\"chances\":[0.5500,0.4500],\"rollouts\":2000,\"unfinished\":0}\n"},
        {"--goal 3000", "{\"chances\":[0.5830,0.4170],\"rollouts\":2000,\"unfinished\":0}\n"},
        {"--three-pairs 1500",
         "{\"chances\":[0.5565,0.4435],\"rollouts\":2000,\"unfinished\":0}\n"},
        {"--straight 2500", "{\"chances\":[0.5545,0.4455],\"rollouts\":2000,\"unfinished\":0}\n"},
        {"--doubling", "{\"chances\":[0.5480,0.4520],\"rollouts\":2000,\"unfinished\":0}\n"},
        {"--rollouts 500", "{\"chances\":[0.5760,0.4240],\"rollouts\":500,\"unfinished\":0}\n"},
        {"--seed 4", "{\"chances\":[0.5320,0.4680],\"rollouts\":2000,\"unfinished\":0}\n"},
        // The round only says which positions exist: the game from there is the same.
        {"--round 7", "{\"chances\":[0.5505,0.4495],\"rollouts\":2000,\"unfinished\":0}\n"},
    };
    for (const auto& c : cases) {
        const CliRun json = cli(kBase + " " + c.options + " --json");
        EXPECT_EQ(json.status, 0) << c.options << ": " << json.err;
        EXPECT_EQ(json.out, c.json) << c.options;
    }
    // Seats and the seat to play.
    EXPECT_EQ(cli("chances --scores 1000,500,0 --seat 3 --rollouts 2000 --seed 3 --json").out,
              "{\"chances\":[0.4460,0.2900,0.2640],\"rollouts\":2000,\"unfinished\":0}\n");
    EXPECT_EQ(
        cli("chances --scores 1000,500 --seat 1 --round 2 --rollouts 2000 --seed 3 --json").out,
        "{\"chances\":[0.5930,0.4070],\"rollouts\":2000,\"unfinished\":0}\n");
}

// The text form says what the JSON says: each seat's total and chance, in seat order, and the
// games behind them.
TEST(FarkleCliChances, TheTextFormAgreesWithTheJson) {
    for (const char* options : {"", "--penalty 100000", "--goal 1000 --doubling", "--seed 11"}) {
        const std::string args =
            "chances --scores 950,400,0 --seat 3 --rollouts 1500 " + std::string(options);
        const CliRun json = cli(args + " --json");
        const CliRun text = cli(args);
        ASSERT_EQ(json.status, 0) << json.err;
        ASSERT_EQ(text.status, 0) << text.err;
        double chances[3];
        int rollouts = 0, unfinished = 0;
        ASSERT_EQ(5, std::sscanf(json.out.c_str(),
                                 "{\"chances\":[%lf,%lf,%lf],\"rollouts\":%d,\"unfinished\":%d}",
                                 &chances[0], &chances[1], &chances[2], &rollouts, &unfinished))
            << json.out;
        const int totals[3] = {950, 400, 0};
        std::string expected;
        for (int s = 0; s < 3; ++s) {
            char line[80];
            std::snprintf(line, sizeof line, "seat %d  %6d  %5.1f%%%s\n", s + 1, totals[s],
                          100 * chances[s], s == 2 ? "  (to play)" : "");
            expected += line;
        }
        expected += "from " + std::to_string(rollouts) + " games played to their end\n";
        if (unfinished > 0)
            expected += std::to_string(unfinished) +
                        " of them still going after 500 rounds: won by the leader then\n";
        EXPECT_EQ(text.out, expected) << options;
    }
}

// A penalty far above any the game offers sinks some games for ever: they stop at the round
// bound (counted for the leader) instead of running until an int overflows. A minimum bank,
// which the computer's play in the rollouts never heeds, is refused rather than ignored.
TEST(FarkleCliChances, InputsThatWouldTakeHoursAreBoundedOrRefused) {
    const CliRun sinking =
        cli("chances --scores 0,0 --seat 1 --penalty 100000 --rollouts 1000 "
            "--json");
    EXPECT_EQ(sinking.status, 0) << sinking.err;
    EXPECT_EQ(sinking.out, "{\"chances\":[0.5630,0.4370],\"rollouts\":1000,\"unfinished\":3}\n");
    const CliRun behind =
        cli("chances --scores -1000000,-1000000 --seat 1 --rollouts 20 --seed 2 --json");
    EXPECT_EQ(behind.status, 0) << behind.err;
    EXPECT_NE(behind.out.find("\"rollouts\":20,\"unfinished\":20}"), std::string::npos)
        << behind.out;

    const CliRun minBank = cli("chances --scores 0,0 --seat 1 --min-bank 300");
    EXPECT_EQ(minBank.status, 2);
    EXPECT_EQ(minBank.out, "");
    EXPECT_NE(minBank.err.find("--min-bank is not an option of chances"), std::string::npos)
        << minBank.err;
    // The coach takes a minimum bank up to the solver's bound.
    EXPECT_EQ(cli("coach --turn 0 --min-bank 100000 1 4").status, 0);
    EXPECT_EQ(cli("coach --turn 0 --min-bank 100050 1 4").status, 2);
}

// On a terminal the games played so far are shown as they go, and cleared before the answer;
// elsewhere nothing but the answer is written.
TEST(FarkleCliChances, ATerminalSeesTheGamesGo) {
    const std::string args = "chances --scores 0,0 --seat 1 --rollouts 3000";
    const CliRun plain = cli(args);
    EXPECT_EQ(plain.err, "");
    if (std::system("command -v script >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no script(1) to give the program a terminal";
    const CliRun tty =
        test::runProgram("script -qec '" + std::string(FARKLE_CLI) + " " + args + "' /dev/null");
    EXPECT_NE(tty.out.find("farkle-cli chances: 1000 of 3000 games"), std::string::npos) << tty.out;
    EXPECT_NE(tty.out.find("farkle-cli chances: 3000 of 3000 games\r\033[K"), std::string::npos)
        << tty.out;
}

}  // namespace
