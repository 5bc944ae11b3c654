// farkle-cli run as a separate program: output, exit status and error lines.
#include <gtest/gtest.h>

#include <string>

#include "ProgramRun.h"

namespace {

using CliRun = test::ProgramRun;

CliRun cli(const std::string& args) {
    return test::runProgram(std::string(FARKLE_CLI) + " " + args);
}

}  // namespace

TEST(FarkleCli, ScoreJsonGivesPointsFlagsAndCounts) {
    struct Case {
        const char* args;
        const char* json;
    };
    const Case cases[] = {
        {"score --json 1 1 1 5 2 3",
         "{\"points\":1050,\"straight\":false,\"threePairs\":false,\"counts\":[0,3,1,1,0,1,0]}\n"},
        {"score --json 6 5 4 3 2 1",
         "{\"points\":1500,\"straight\":true,\"threePairs\":false,\"counts\":[0,1,1,1,1,1,1]}\n"},
        {"score --straight 2500 --json 6 5 4 3 2 1",
         "{\"points\":2500,\"straight\":true,\"threePairs\":false,\"counts\":[0,1,1,1,1,1,1]}\n"},
        {"score --three-pairs 500 --json 2 2 3 3 6 6",
         "{\"points\":500,\"straight\":false,\"threePairs\":true,\"counts\":[0,0,2,2,0,0,2]}\n"},
        {"score --doubling --json 5 5 5 5 5",
         "{\"points\":2000,\"straight\":false,\"threePairs\":false,\"counts\":[0,0,0,0,0,5,0]}\n"},
        {"score --json",
         "{\"points\":0,\"straight\":false,\"threePairs\":false,\"counts\":[0,0,0,0,0,0,0]}\n"},
    };
    for (const Case& c : cases) {
        CliRun r = cli(c.args);
        EXPECT_EQ(0, r.status) << c.args;
        EXPECT_EQ(c.json, r.out) << c.args;
        EXPECT_EQ("", r.err) << c.args;
    }
    EXPECT_EQ("1050 points\n", cli("score 1 1 1 5 2 3").out);
}

TEST(FarkleCli, CandidatesAndDecideAnswerAsTheComputerDoes) {
    EXPECT_EQ("{\"candidates\":[[5],[5,1,1,1],[1,1,1]]}\n", cli("candidates --json 1 1 1 5").out);
    EXPECT_EQ("{\"candidates\":[]}\n", cli("candidates --json 2 3 4 6").out);
    EXPECT_EQ("{\"hold\":[0],\"bank\":false}\n", cli("decide --json 0:1 1:5 2:2 3:2 4:3 5:4").out);
    EXPECT_EQ("{\"hold\":[2],\"bank\":true}\n", cli("decide --base 300 --json 2:1 4:3").out);
    EXPECT_EQ("{\"hold\":[2],\"bank\":false}\n",
              cli("decide --base 300 --deficit 2000 --json 2:1 4:3").out);
    EXPECT_EQ("{\"hold\":[3],\"bank\":true}\n", cli("decide --base 250 --json 3:5").out);
    CliRun human = cli("decide 0:1 1:5 2:2 3:2 4:3 5:4");
    EXPECT_EQ(0, human.status);
    EXPECT_EQ("hold die 0 (1); roll on\n", human.out);
}

TEST(FarkleCli, StrategyCsvListsEveryEntryInFlatOrder) {
    CliRun r = cli("strategy --csv");
    ASSERT_EQ(0, r.status);
    EXPECT_EQ(0u, r.out.rfind("prevFarkles,total,diceLeft,value,bank\n0,0,1,0,0\n", 0));
    size_t lines = 0;
    for (char ch : r.out) lines += ch == '\n';
    EXPECT_EQ(5923u, lines);
    EXPECT_NE(std::string::npos, r.out.find("\n0,0,6,20,0\n"));
    EXPECT_NE(std::string::npos, r.out.find("\n0,16400,6,724,1\n"));
    EXPECT_NE(std::string::npos, r.out.find("\n2,16400,6,724,1\n"));
}

TEST(FarkleCli, BadInputIsOneLineOnStandardErrorAndStatusTwo) {
    const char* bad[] = {
        "score 7",
        "score 0 1",
        "score 1 1 1 1 1 1 1",
        "score --bogus 1",
        "candidates x",
        "decide 0:1 0:5",
        "decide 6:1",
        "decide 1-5",
        "decide :5",
        "decide 2:",
        "decide 2:9",
        "decide",
        "decide --prev-farkles 3 0:1",
        "decide --base -5 0:1",
        "score --straight",
        "frobnicate",
        "",
        "strategy --json",
        "score --straight abc 1",
        // A number is an optional minus and digits only: no sign, no leading blank of any kind.
        "score --straight +1500 1",
        "score --straight ' 1500' 1",
        "score --straight '\t1500' 1",
        "score --straight 1500x 1",
        "score --straight '\n1500' 1",
        "score '1\n2'",
    };
    for (const char* args : bad) {
        CliRun r = cli(args);
        EXPECT_EQ(2, r.status) << args;
        EXPECT_EQ("", r.out) << args;
        ASSERT_FALSE(r.err.empty()) << args;
        EXPECT_EQ(r.err.size() - 1, r.err.find('\n')) << args;
    }
}

TEST(FarkleCli, HelpListsTheCommands) {
    CliRun r = cli("--help");
    EXPECT_EQ(0, r.status);
    for (const char* word :
         {"score", "candidates", "decide", "strategy", "--json", "--csv", "--doubling"})
        EXPECT_NE(std::string::npos, r.out.find(word)) << word;
}

// The program's own status and standard error, with standard output sent where it cannot be
// written; no pipeline in between, so nothing but the program decides the outcome.
TEST(FarkleCli, OutputThatCannotBeWrittenFailsWithAMessage) {
    struct Case {
        const char* redirect;
        const char* what;
    };
    for (Case c : {Case{">/dev/full", "a full disk"}, Case{">&-", "a closed standard output"}}) {
        for (const char* args : {"strategy --csv", "score --json 1 5", "--help"}) {
            const CliRun r = cli(std::string(args) + " " + c.redirect);
            EXPECT_EQ(r.status, 1) << c.what << ": " << args;
            EXPECT_EQ(r.err.rfind("farkle-cli: cannot write the output: ", 0), 0u)
                << c.what << ": " << args << ": " << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1)
                << c.what << ": " << args << ": " << r.err;
        }
    }
}

TEST(FarkleCli, NumbersPastTheirRangeAreRefused) {
    for (const char* args :
         {"decide --base 99999999999999999999 0:1", "decide --deficit -99999999999999999999 0:1",
          "score --straight 4294967296 1", "decide --prev-farkles 3 0:1"}) {
        CliRun r = cli(args);
        EXPECT_EQ(2, r.status) << args;
        EXPECT_EQ("", r.out) << args;
        EXPECT_NE(std::string::npos, r.err.find("farkle-cli: ")) << args;
    }
}
