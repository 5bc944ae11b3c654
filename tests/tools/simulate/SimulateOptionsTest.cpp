/*
 * Calls parseSimulateOptions with ready-split word lists and checks both the filled
 * SimulateOptions and the error text. The first two tests cover accepted input, from the bare
 * minimum to a full line of options, and read the choices back through variationIndexes. The table
 * test pins the exact wording of each refusal. The last test shows that a help request succeeds
 * where the other words alone would be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimulateOptions.h"

namespace {

TEST(SimulateOptions, DefaultsAreTheVariationsDefaults) {
    SimulateOptions o;
    std::string error;
    // --games has no default, so it is the one option a line must give before the defaults can be
    // seen.
    ASSERT_TRUE(parseSimulateOptions({"--games", "20"}, &o, &error)) << error;
    EXPECT_EQ(o.games, 20);
    EXPECT_EQ(o.seats, 2);
    EXPECT_EQ(o.goal, 10000);
    EXPECT_EQ(o.minBank, 0);
    EXPECT_EQ(o.threePairs, 750);
    EXPECT_EQ(o.straight, 1500);
    EXPECT_FALSE(o.doubling);
    EXPECT_EQ(o.penalty, 500);
    EXPECT_FALSE(o.seedGiven);
    EXPECT_FALSE(o.json);
    // The indexes the store keeps are the variations' own defaults.
    EXPECT_EQ(o.variationIndexes(), (std::vector<int>{3, 0, 2, 2, 0, 1}));
}

TEST(SimulateOptions, EveryOptionSetsItsValueAndItsVariationIndex) {
    SimulateOptions o;
    std::string error;
    ASSERT_TRUE(
        parseSimulateOptions({"--json", "--seats", "4", "--goal", "3000", "--min-bank", "300",
                              "--penalty", "0", "--three-pairs", "1500", "--straight", "1000",
                              "--doubling", "--seed", "7", "--games", "3"},
                             &o, &error))
        << error;
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.games, 3);
    EXPECT_EQ(o.seats, 4);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 7);
    // Each number is a position in that option's list of choices, in the order goal, minimum bank,
    // three pairs, straight, doubling, penalty: 3000 is the second goal, so 1, and 1500 is the
    // fifth value for three pairs, so 4.
    EXPECT_EQ(o.variationIndexes(), (std::vector<int>{1, 2, 4, 0, 1, 0}));
}

TEST(SimulateOptions, BadInputIsRefusedWithOneLine) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{}, "simulate needs --games N"},
        {{"--seats", "2"}, "simulate needs --games N"},
        {{"--games"}, "missing value for --games"},
        {{"--games", ""}, "missing value for --games"},
        {{"--games", "0"}, "--games must be 1 to 100000000: 0"},
        {{"--games", "ten"}, "not a number for --games: 'ten'"},
        {{"--games", " 5"}, "not a number for --games: ' 5'"},
        {{"--games", "5x"}, "not a number for --games: '5x'"},
        {{"--games", "99999999999999999999"}, "not a number for --games: '99999999999999999999'"},
        {{"--games", "5", "--seats", "5"}, "--seats must be 1 to 4: 5"},
        {{"--games", "5", "--seats", "0"}, "--seats must be 1 to 4: 0"},
        {{"--games", "5", "--goal", "12345"},
         "--goal must be one of 1000, 3000, 5000, 10000, 20000: 12345"},
        {{"--games", "5", "--min-bank", "50"}, "--min-bank must be one of 0, 100, 300: 50"},
        // Listed for old stores but not a choice a player can make.
        {{"--games", "5", "--min-bank", "500"}, "--min-bank must be one of 0, 100, 300: 500"},
        {{"--games", "5", "--penalty", "-500"}, "--penalty must be one of 0, 500, 1000: -500"},
        {{"--games", "5", "--three-pairs", "700"},
         "--three-pairs must be one of 500, 600, 750, 1000, 1500: 700"},
        {{"--games", "5", "--straight", "2000"},
         "--straight must be one of 1000, 1200, 1500, 2500: 2000"},
        {{"--games", "5", "--seed", "-1"}, "--seed must be 0 to 2147483647: -1"},
        {{"--games", "5", "--fast"}, "unknown option '--fast' for simulate"},
        {{"--games", "5", "extra"}, "simulate takes no arguments: 'extra'"},
    };
    // Options and error start fresh for each row, so no row passes on what an earlier one left
    // behind.
    for (const Case& c : cases) {
        SimulateOptions o;
        std::string error;
        EXPECT_FALSE(parseSimulateOptions(c.words, &o, &error)) << c.error;
        EXPECT_EQ(error, c.error);
        // Holds the table itself to one line: an expected text with a line break would pass the
        // comparison above and fail here.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(SimulateOptions, HelpWinsOverEverythingElse) {
    SimulateOptions o;
    std::string error;
    // The bad seat count stands before --help and the unknown option after -h, so neither position
    // may turn help into an error; --games may be missing too.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--seats", "9", "--help"}, {"-h", "--bogus"}}) {
        ASSERT_TRUE(parseSimulateOptions(words, &o, &error)) << error;
        EXPECT_TRUE(o.help);
    }
}

}  // namespace
