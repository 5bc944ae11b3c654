// farkle-cli run as a separate program: output, exit status and error lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

using CliRun = test::ProgramRun;

CliRun cli(const std::string& args) {
    return test::runProgram(std::string(FARKLE_CLI) + " " + args);
}

// The numbers of the JSON array that follows `key` ("\"chances\":[").
std::vector<double> numbersAfter(const std::string& json, const std::string& key) {
    std::vector<double> numbers;
    size_t at = json.find(key);
    if (at == std::string::npos) return numbers;
    const char* p = json.c_str() + at + key.size();
    while (*p && *p != ']') {
        char* end = nullptr;
        numbers.push_back(std::strtod(p, &end));
        if (end == p) break;
        p = *end == ',' ? end + 1 : end;
    }
    return numbers;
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

TEST(FarkleCli, CoachPricesEverySetAsideOfTheRoll) {
    struct Case {
        const char* args;
        const char* json;
    };
    const Case cases[] = {
        // A first roll: one 1 and five dice to roll beats every other set-aside.
        {"coach --turn 0 --json 1 1 5 3 4 6",
         "{\"options\":[{\"hold\":[1],\"points\":100,\"bank\":100,\"roll\":399.91},"
         "{\"hold\":[5],\"points\":50,\"bank\":50,\"roll\":363.83},"
         "{\"hold\":[1,1],\"points\":200,\"bank\":200,\"roll\":343.80},"
         "{\"hold\":[1,5],\"points\":150,\"bank\":150,\"roll\":307.67},"
         "{\"hold\":[1,1,5],\"points\":250,\"bank\":250,\"roll\":293.40}],"
         "\"best\":{\"hold\":[1],\"then\":\"roll\",\"expected\":399.91}}\n"},
        // 800 with one die left banks.
        {"coach --turn 300 --json 5 5 5 2",
         "{\"options\":[{\"hold\":[5],\"points\":50,\"bank\":350,\"roll\":365.08},"
         "{\"hold\":[5,5],\"points\":100,\"bank\":400,\"roll\":324.76},"
         "{\"hold\":[5,5,5],\"points\":500,\"bank\":800,\"roll\":439.43}],"
         "\"best\":{\"hold\":[5,5,5],\"then\":\"bank\",\"expected\":800.00}}\n"},
        // Below the minimum bank there is no banking.
        {"coach --turn 0 --min-bank 300 --json 1 4",
         "{\"options\":[{\"hold\":[1],\"points\":100,\"bank\":null,\"roll\":231.02}],"
         "\"best\":{\"hold\":[1],\"then\":\"roll\",\"expected\":231.02}}\n"},
        // The last die set aside: hot dice, six to roll.
        {"coach --turn 250 --json 5",
         "{\"options\":[{\"hold\":[5],\"points\":50,\"bank\":300,\"roll\":802.00}],"
         "\"best\":{\"hold\":[5],\"then\":\"roll\",\"expected\":802.00}}\n"},
        // After two farkles a third costs the penalty: bank 150 rather than risk it.
        {"coach --turn 100 --prev-farkles 2 --json 5 2 3",
         "{\"options\":[{\"hold\":[5],\"points\":50,\"bank\":150,\"roll\":-38.94}],"
         "\"best\":{\"hold\":[5],\"then\":\"bank\",\"expected\":150.00}}\n"},
        {"coach --turn 0 --three-pairs 500 --json 2 2 3 3 6 6",
         "{\"options\":[{\"hold\":[2,2,3,3,6,6],\"points\":500,\"bank\":500,\"roll\":968.01}],"
         "\"best\":{\"hold\":[2,2,3,3,6,6],\"then\":\"roll\",\"expected\":968.01}}\n"},
        {"coach --turn 0 --json 2 3 4 6 6 3", "{\"options\":[],\"best\":null}\n"},
    };
    for (const Case& c : cases) {
        CliRun r = cli(c.args);
        EXPECT_EQ(0, r.status) << c.args;
        EXPECT_EQ(c.json, r.out) << c.args;
        EXPECT_EQ("", r.err) << c.args;
    }
    CliRun human = cli("coach --turn 0 1 1 5 3 4 6");
    EXPECT_EQ(0, human.status);
    EXPECT_NE(std::string::npos, human.out.find("\n1 1 5           250    250    293.40 3\n"))
        << human.out;
    EXPECT_NE(std::string::npos, human.out.find("\nbest: Set aside 1 and roll 5 dice: about 400\n"))
        << human.out;
    EXPECT_EQ("no scoring dice (farkle)\n", cli("coach --turn 0 2 3").out);
}

TEST(FarkleCli, ChancesAreOnePerSeatSummingToOneAndRiseWithAScore) {
    CliRun r = cli("chances --scores 0,0,0 --seat 1 --rollouts 3000 --json");
    ASSERT_EQ(0, r.status) << r.err;
    const std::vector<double> three = numbersAfter(r.out, "\"chances\":[");
    ASSERT_EQ(3u, three.size()) << r.out;
    EXPECT_NEAR(1.0, three[0] + three[1] + three[2], 1e-3);
    EXPECT_NE(std::string::npos, r.out.find("],\"rollouts\":3000,\"unfinished\":0}\n")) << r.out;
    double last = 0;
    for (const char* scores : {"0,3000", "2000,3000", "4000,3000", "8000,3000"}) {
        CliRun s = cli(std::string("chances --seat 1 --rollouts 4000 --json --scores ") + scores);
        ASSERT_EQ(0, s.status) << s.err;
        const double first = numbersAfter(s.out, "\"chances\":[").at(0);
        EXPECT_GT(first, last + 0.03) << scores;
        last = first;
    }
    // The same seed gives the same figures; the text form names the seat to play.
    EXPECT_EQ(cli("chances --scores 500,0 --seat 2 --rollouts 500 --seed 9 --json").out,
              cli("chances --scores 500,0 --seat 2 --rollouts 500 --seed 9 --json").out);
    CliRun text = cli("chances --scores 10500,9000 --seat 2 --rollouts 1000");
    EXPECT_EQ(0, text.status);
    EXPECT_NE(std::string::npos, text.out.find("seat 2    9000")) << text.out;
    EXPECT_NE(std::string::npos, text.out.find("(to play)")) << text.out;
}

// From a fresh two-seat game the first seat's chance is the first seat's share of a
// tournament of the same computer players under the same rules.
TEST(FarkleCli, ChancesOfAFreshGameAgreeWithTheTournamentsFirstSeatShare) {
    CliRun chances = cli("chances --scores 0,0 --seat 1 --rollouts 20000 --json");
    ASSERT_EQ(0, chances.status) << chances.err;
    const double first = numbersAfter(chances.out, "\"chances\":[").at(0);
    const int games = 50000;
    CliRun tournament = cli("simulate --games " + std::to_string(games) + " --seed 5 --json");
    ASSERT_EQ(0, tournament.status) << tournament.err;
    const std::vector<double> wins = numbersAfter(tournament.out, "\"wins\":[");
    ASSERT_EQ(2u, wins.size()) << tournament.out;
    // About five standard errors of the two estimates together.
    EXPECT_NEAR(wins[0] / games, first, 0.02) << tournament.out << chances.out;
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
        "coach 1 5",
        "coach --turn 25 1",
        "coach --turn 0",
        "coach --turn 0 1 1 1 1 1 1 1",
        "coach --turn 0 --three-pairs 725 1",
        "coach --turn 0 --prev-farkles 3 1",
        "coach --turn 0 --deficit 100 1",
        "score --turn 0 1",
        "chances --seat 1",
        "chances --scores 0,0",
        "chances --scores 0,0 --seat 3",
        "chances --scores 0,0 --seat 0",
        "chances --scores 0,25 --seat 1",
        "chances --scores 0,0,0,0,0 --seat 1",
        "chances --scores 0,,0 --seat 1",
        "chances --scores 10500,0 --seat 1",
        "chances --scores 0,500 --seat 2 --round 1",
        "chances --scores 0,0 --seat 1 --rollouts 0",
        "chances --scores 0,0 --seat 1 5",
        "coach --scores 0,0 --turn 0 1",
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
    for (const char* word : {"score", "candidates", "decide", "strategy", "coach", "chances",
                             "--json", "--csv", "--doubling"})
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
