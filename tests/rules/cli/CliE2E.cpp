// farkle-cli run as a separate program: output, exit status and error lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"

namespace {

using CliRun = test::ProgramRun;

// The arguments are pasted unquoted behind the program's path, so callers write shell syntax in
// them: quotes around a blank or a newline, or a redirection such as >/dev/full. An argument with
// characters special to the shell has to bring its own quotes.
CliRun cli(const std::string& args) {
    return test::runProgram(std::string(FARKLE_CLI) + " " + args);
}

// The numbers of the JSON array that follows `key` ("\"chances\":[").
std::vector<double> numbersAfter(const std::string& json, const std::string& key) {
    std::vector<double> numbers;
    size_t at = json.find(key);
    // A missing key gives an empty list. Callers check the size with ASSERT_EQ or read with at(0),
    // which throws on an empty vector, so a changed output fails the test instead of reading past
    // the end.
    if (at == std::string::npos) return numbers;
    const char* p = json.c_str() + at + key.size();
    // Reads up to the closing bracket or the end of the text, so "[0.5856,0.4144]" gives two
    // numbers and "[]" gives none.
    while (*p && *p != ']') {
        char* end = nullptr;
        numbers.push_back(std::strtod(p, &end));
        // strtod leaves end at p when it finds no number there; without this exit the loop could
        // stay on the same character for ever.
        if (end == p) break;
        // Steps over the comma after a number; at the closing bracket p stays on it, which ends
        // the loop.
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
    // The counts are indexed by face with slot 0 unused: 1 1 1 5 2 3 gives [0,3,1,1,0,1,0]. Its
    // 1050 points are 1000 for the triple and 50 for the 5; the 2 and the 3 add nothing. With
    // --doubling, five 5s double the triple's 500 twice, to 2000. No dice at all score 0 and are
    // not an error.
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
        // The whole output is compared, so the order of the keys, the spacing and the final
        // newline are pinned along with the figures.
        EXPECT_EQ(c.json, r.out) << c.args;
        EXPECT_EQ("", r.err) << c.args;
    }
    EXPECT_EQ("1050 points\n", cli("score 1 1 1 5 2 3").out);
}

// A die is given to decide as index:face, and "hold" in the answer lists indexes, not faces: for
// 2:1 4:3 the held 1 is die 2, hence [2]. The candidates, in contrast, are lists of faces.
TEST(FarkleCli, CandidatesAndDecideAnswerAsTheComputerDoes) {
    EXPECT_EQ("{\"candidates\":[[5],[5,1,1,1],[1,1,1]]}\n", cli("candidates --json 1 1 1 5").out);
    EXPECT_EQ("{\"candidates\":[]}\n", cli("candidates --json 2 3 4 6").out);
    EXPECT_EQ("{\"hold\":[0],\"bank\":false}\n", cli("decide --json 0:1 1:5 2:2 3:2 4:3 5:4").out);
    // The base is what the turn has already gathered: 300 and the held 1 make 400, which is
    // banked. The next call differs from this one only in its deficit of 2000, and that alone
    // turns the answer into rolling on.
    EXPECT_EQ("{\"hold\":[2],\"bank\":true}\n", cli("decide --base 300 --json 2:1 4:3").out);
    EXPECT_EQ("{\"hold\":[2],\"bank\":false}\n",
              cli("decide --base 300 --deficit 2000 --json 2:1 4:3").out);
    // The one die listed is held, so none is left over, and the answer is still to bank the 250 +
    // 50.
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
    // In each option "bank" is the turn's total with the set-aside added (300 + 500 = 800 for the
    // three 5s) and "roll" is the expected total from rolling on. The best option has the largest
    // figure of either kind: 399.91 for a single 1 beats banking 250, while 800 beats every roll
    // in its list. A negative roll, as in -38.94, comes from the penalty outweighing what the roll
    // may gain.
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
    // The line breaks at both ends pin a complete row of the table: hold, points, bank, roll and,
    // last, the three dice left to roll.
    EXPECT_NE(std::string::npos, human.out.find("\n1 1 5           250    250    293.40 3\n"))
        << human.out;
    // The sentence rounds the expected points to a whole number: the 399.91 of the JSON form reads
    // "about 400".
    EXPECT_NE(std::string::npos, human.out.find("\nbest: Set aside 1 and roll 5 dice: about 400\n"))
        << human.out;
    // A roll without scoring dice is an answer on standard output, the counterpart of the empty
    // options and the null best in the JSON form.
    EXPECT_EQ("no scoring dice (farkle)\n", cli("coach --turn 0 2 3").out);
}

// A data folder of its own for the tables of chances, and a two-seat table at goal 1,000.
class FarkleCliToWin : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the table is solved a single time and
    // shared. The tests read it through --table; the one that damages a table works on a copy.
    static void SetUpTestSuite() {
        // The process id in the name keeps test programs running at the same time out of each
        // other's folder.
        home_ = new std::string(::testing::TempDir() + "farkle-cli-towin-" +
                                std::to_string(static_cast<long>(getpid())));
        // Clears the folder before making it, since an earlier process with the same id may have
        // left one behind.
        std::system(("rm -rf '" + *home_ + "' && mkdir -p '" + *home_ + "'").c_str());
        table_ = new std::string(*home_ + "/goal1000.table");
        const CliRun solved = cli("solve --goal 1000 --threads 4 --out " + *table_);
        ASSERT_EQ(0, solved.status) << solved.err;
        // The count follows from the table's index: 2 seats, 40 totals for each of the two players
        // (-1000 to 950 in steps of 50) and 3 farkle counts for each, so 2 * 40 * 40 * 3 * 3 =
        // 28800.
        ASSERT_NE(std::string::npos, solved.out.find("28800 positions")) << solved.out;
        ASSERT_NE(std::string::npos, solved.out.find("seat 1's chance at the start 0.585586"))
            << solved.out;
    }
    // The folder goes first, because the command still reads the string that is deleted after it.
    static void TearDownTestSuite() {
        std::system(("rm -rf '" + *home_ + "'").c_str());
        delete home_;
        delete table_;
    }
    // Sets the data folder for this one run only. It is a subfolder beside goal1000.table, not the
    // folder holding it, so the table solved in the set-up does not count as cached and a test can
    // start with nothing there.
    static CliRun inHome(const std::string& args) {
        return test::runProgram("FARKLE_HOME='" + *home_ + "/data' " + FARKLE_CLI + " " + args);
    }
    static std::string* home_;
    static std::string* table_;
};
// Null until SetUpTestSuite fills them. Static members are needed because the set-up has no test
// object to store them in.
std::string* FarkleCliToWin::home_ = nullptr;
std::string* FarkleCliToWin::table_ = nullptr;

TEST_F(FarkleCliToWin, CoachPricesEveryOptionByTheChanceToWin) {
    struct Case {
        const char* args;
        const char* json;
    };
    // More points can be worth less here: from 900, banking the 5 leaves the game open at 950
    // (0.557748), while banking the 1 reaches 1,000 and gives seat 1 its last turn needing just
    // 500 to tie and win (0.430466). In the last-turn case, rolling two dice from 300 loses only
    // on a farkle, so the chance is 1 - (4/6)^2 = 0.555556, and with one die 2/6 = 0.333333. Both
    // options bank at 1.000000 there and the first one listed is the best.
    const Case cases[] = {
        // 900 to 500: the straight and six dice again beats banking it.
        {"--scores 500,900 --seat 2 --turn 0 1 5 2 3 4 6",
         "{\"options\":[{\"hold\":[1],\"points\":100,\"bank\":0.430466,\"roll\":0.628013},"
         "{\"hold\":[5],\"points\":50,\"bank\":0.557748,\"roll\":0.620823},"
         "{\"hold\":[1,5],\"points\":150,\"bank\":0.472612,\"roll\":0.603551},"
         "{\"hold\":[1,2,3,4,5,6],\"points\":1500,\"bank\":0.904549,\"roll\":0.929662}],"
         "\"best\":{\"hold\":[1,2,3,4,5,6],\"then\":\"roll\",\"chance\":0.929662}}\n"},
        // Three 1s reach the goal 1,950 ahead: bank, though rolling on scores more on average.
        {"--scores 0,950 --seat 2 --turn 0 1 1 1 2 3 4",
         "{\"options\":[{\"hold\":[1],\"points\":100,\"bank\":0.697721,\"roll\":0.801178},"
         "{\"hold\":[1,1],\"points\":200,\"bank\":0.754809,\"roll\":0.792570},"
         "{\"hold\":[1,1,1],\"points\":1000,\"bank\":0.910989,\"roll\":0.858642}],"
         "\"best\":{\"hold\":[1,1,1],\"then\":\"bank\",\"chance\":0.910989}}\n"},
        // The last turn of seat 1, which wins a tie: 300 of 300 needed wins for certain.
        {"--scores 700,1000 --seat 1 --turn 250 5 5 2",
         "{\"options\":[{\"hold\":[5],\"points\":50,\"bank\":1.000000,\"roll\":0.555556},"
         "{\"hold\":[5,5],\"points\":100,\"bank\":1.000000,\"roll\":0.333333}],"
         "\"best\":{\"hold\":[5],\"then\":\"bank\",\"chance\":1.000000}}\n"},
        // After two farkles in a row: bank 300 rather than risk the penalty.
        {"--scores 0,0 --seat 1 --farkles 2,0 --turn 200 1 3",
         "{\"options\":[{\"hold\":[1],\"points\":100,\"bank\":0.519738,\"roll\":0.427094}],"
         "\"best\":{\"hold\":[1],\"then\":\"bank\",\"chance\":0.519738}}\n"},
        {"--scores 0,0 --seat 1 --turn 0 2 3 4 6 6 3", "{\"options\":[],\"best\":null}\n"},
    };
    for (const Case& c : cases) {
        // Goal and table are the same for all the cases; only the position and the dice after
        // --json differ.
        const CliRun r =
            cli(std::string("coach --to-win --goal 1000 --table ") + *table_ + " --json " + c.args);
        EXPECT_EQ(0, r.status) << c.args << r.err;
        EXPECT_EQ(c.json, r.out) << c.args;
        EXPECT_EQ("", r.err) << c.args;
    }
    // The same position as the second case above, whose 0.910989 reads as 91% in the text form.
    const CliRun text = cli("coach --to-win --goal 1000 --scores 0,950 --seat 2 --turn 0 --table " +
                            *table_ + " 1 1 1 2 3 4");
    EXPECT_NE(std::string::npos, text.out.find("best: Set aside 1 1 1 and bank: 91% to win"))
        << text.out;
}

TEST_F(FarkleCliToWin, ADamagedOrForeignTableIsComputedAgainNeverTrusted) {
    const std::string copy = *home_ + "/damaged.table";
    // Overwrites two bytes at offset 5000. With conv=notrunc dd keeps the rest of the file and its
    // length, so it is the checksum that has to notice the change.
    std::system(("cp '" + *table_ + "' '" + copy + "' && printf 'xx' | dd of='" + copy +
                 "' bs=1 seek=5000 conv=notrunc 2>/dev/null")
                    .c_str());
    const std::string args = " --json --scores 500,900 --seat 2 --turn 0 1 5 2 3 4 6";
    // The undamaged table prices the same position first, as the reference for the run that
    // follows the rewrite.
    const CliRun sound = cli("coach --to-win --goal 1000 --table " + *table_ + args);
    const CliRun damaged = cli("coach --to-win --goal 1000 --table " + copy + args);
    EXPECT_EQ(0, damaged.status);
    // The damage is reported on standard error while the answer still comes with status 0: a bad
    // table costs time, not the result.
    EXPECT_NE(std::string::npos, damaged.err.find("the checksum does not match")) << damaged.err;
    // Rounded to 16 bits when stored, so the recomputed table prices to the last digit alike
    // only up to that rounding: the same best choice.
    EXPECT_NE(std::string::npos, damaged.out.find("\"best\":{\"hold\":[1,2,3,4,5,6]"))
        << damaged.out;
    // The file was written again, sound: read without complaint.
    const CliRun again = cli("coach --to-win --goal 1000 --table " + copy + args);
    // This run has to come after the damaged one, which is what replaced the copy; an empty
    // standard error shows that the replacement was accepted.
    EXPECT_EQ("", again.err);
    // The first 40 characters end inside the first option's "bank" key, so they cover its hold and
    // points but none of the chances.
    EXPECT_EQ(sound.out.substr(0, 40), again.out.substr(0, 40));
    // A table of other rules is not taken for these.
    const CliRun foreign = cli("coach --to-win --goal 1000 --min-bank 300 --table " + copy + args);
    // The copy holds a table for no minimum bank, so asking with --min-bank 300 names the mismatch
    // and still answers.
    EXPECT_NE(std::string::npos, foreign.err.find("other rules")) << foreign.err;
    EXPECT_EQ(0, foreign.status);
}

TEST_F(FarkleCliToWin, ChancesAreExactForTwoSeatsOnceTheTableIsCached) {
    // Nothing cached: the estimate.
    const CliRun estimate = inHome("chances --goal 1000 --scores 0,0 --seat 1 --json");
    // This has to run before the --exact call below, which fills the data folder; afterwards the
    // same command would answer from the table. Without --rollouts the estimate plays 10000 games.
    EXPECT_NE(std::string::npos, estimate.out.find("\"rollouts\":10000")) << estimate.out;
    // --exact computes the table and caches it in the data folder.
    const CliRun exact = inHome("chances --goal 1000 --scores 0,0 --seat 1 --exact --json");
    // The set-up's 0.585586 to four places, and its complement. No games are played, hence 0
    // rollouts.
    EXPECT_EQ("{\"chances\":[0.5856,0.4144],\"rollouts\":0,\"exact\":true}\n", exact.out)
        << exact.err;
    // There is no --exact here: the cached table is enough to make the answer exact, and for
    // another position than the one it was computed for.
    const CliRun cached = inHome("chances --goal 1000 --scores 300,650 --seat 2 --json");
    EXPECT_NE(std::string::npos, cached.out.find("\"exact\":true")) << cached.out;
    const std::vector<double> both = numbersAfter(cached.out, "\"chances\":[");
    ASSERT_EQ(2u, both.size());
    // Each chance is rounded to four places, so each can be off by 0.00005 and the two together by
    // 0.0001.
    EXPECT_NEAR(1.0, both[0] + both[1], 1e-4);
    // Seat 2 is ahead, 650 to 300, and also to play, so it must be the favourite.
    EXPECT_GT(both[1], 0.5);
    // --rollouts still asks for the estimate; three seats always get it.
    EXPECT_NE(std::string::npos,
              inHome("chances --goal 1000 --scores 0,0 --seat 1 --rollouts 500 --json")
                  .out.find("\"rollouts\":500"));
    EXPECT_NE(std::string::npos,
              inHome("chances --goal 1000 --scores 0,0,0 --seat 1 --rollouts 500 --json")
                  .out.find("\"rollouts\":500"));
}

TEST(FarkleCli, ChancesAreOnePerSeatSummingToOneAndRiseWithAScore) {
    CliRun r = cli("chances --scores 0,0,0 --seat 1 --rollouts 3000 --json");
    ASSERT_EQ(0, r.status) << r.err;
    const std::vector<double> three = numbersAfter(r.out, "\"chances\":[");
    ASSERT_EQ(3u, three.size()) << r.out;
    // Three figures rounded to four places can miss 1 by 0.00015 at most, well inside the
    // tolerance.
    EXPECT_NEAR(1.0, three[0] + three[1] + three[2], 1e-3);
    EXPECT_NE(std::string::npos, r.out.find("],\"rollouts\":3000,\"unfinished\":0}\n")) << r.out;
    double last = 0;
    // Only seat 1's score rises while the other stays at 3000. Each step must gain more than 0.03,
    // a margin meant to stand clear of the noise of 4000 games; the first score is compared with
    // 0.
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
    // Seat 1 already stands at 10500 and seat 2 is to play. The same total for the seat to play is
    // refused, as the list of bad input below shows.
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
    // With 20000 rollouts and 50000 games the standard errors near one half are about 0.0035 and
    // 0.0022, together 0.0042; five of them make the 0.02 allowed below.
    const int games = 50000;
    CliRun tournament = cli("simulate --games " + std::to_string(games) + " --seed 5 --json");
    ASSERT_EQ(0, tournament.status) << tournament.err;
    // The wins arrive as doubles, so dividing them by the int number of games gives a fraction and
    // not 0.
    const std::vector<double> wins = numbersAfter(tournament.out, "\"wins\":[");
    ASSERT_EQ(2u, wins.size()) << tournament.out;
    // About five standard errors of the two estimates together.
    EXPECT_NEAR(wins[0] / games, first, 0.02) << tournament.out << chances.out;
}

TEST(FarkleCli, StrategyCsvListsEveryEntryInFlatOrder) {
    CliRun r = cli("strategy --csv");
    ASSERT_EQ(0, r.status);
    // rfind with position 0 can match only at the very start, so this pins the header and the
    // first row as the beginning of the output.
    EXPECT_EQ(0u, r.out.rfind("prevFarkles,total,diceLeft,value,bank\n0,0,1,0,0\n", 0));
    size_t lines = 0;
    for (char ch : r.out) lines += ch == '\n';
    // One header and 5922 entries: 3 farkle counts, 6 numbers of dice and 329 totals, which fits 0
    // to 16400 in steps of 50 (3 * 6 * 329 = 5922).
    EXPECT_EQ(5923u, lines);
    EXPECT_NE(std::string::npos, r.out.find("\n0,0,6,20,0\n"));
    EXPECT_NE(std::string::npos, r.out.find("\n0,16400,6,724,1\n"));
    EXPECT_NE(std::string::npos, r.out.find("\n2,16400,6,724,1\n"));
}

TEST(FarkleCli, BadInputIsOneLineOnStandardErrorAndStatusTwo) {
    // Many entries are wrong in a single detail: "decide 0:1 0:5" names die 0 twice, "coach --turn
    // 0" has no dice, and in "chances --scores 0,500 --seat 2 --round 1" seat 2 has points before
    // its first turn. The empty string runs the program without a command.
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
        "chances --scores 0,0 --seat 1 --exact --rollouts 10",
        "chances --scores 0,0,0 --seat 1 --exact",
        "coach --to-win --turn 0 1",
        "coach --to-win --scores 0,0,0 --turn 0 1",
        "coach --to-win --scores 0,0 --farkles 3,0 --turn 0 1",
        "coach --to-win --scores 0,0 --farkles 1 --turn 0 1",
        "coach --to-win --scores 0,0 --seat 3 --turn 0 1",
        "coach --to-win --scores 10000,0 --seat 1 --turn 0 1",
        "coach --to-win --scores 0,0 --goal 1025 --turn 0 1",
        "coach --scores 0,0 --turn 0 1",
        "solve --goal 1000",
        "solve --goal 1025 --out x",
        "solve --penalty 30 --out x",
        "coach --scores 0,0 --turn 0 1",
    };
    for (const char* args : bad) {
        CliRun r = cli(args);
        EXPECT_EQ(2, r.status) << args;
        EXPECT_EQ("", r.out) << args;
        // Must stop here when nothing was written: size() - 1 on an empty string wraps round to
        // npos, which is also what find returns, so the next check would pass.
        ASSERT_FALSE(r.err.empty()) << args;
        // The first line break is the last character, which means exactly one line.
        EXPECT_EQ(r.err.size() - 1, r.err.find('\n')) << args;
    }
}

TEST(FarkleCli, HelpListsTheCommands) {
    // Asking for help succeeds with status 0 on standard output, while running without any command
    // is bad input.
    CliRun r = cli("--help");
    EXPECT_EQ(0, r.status);
    for (const char* word : {"score", "candidates", "decide", "strategy", "coach", "chances",
                             "solve", "--to-win", "--json", "--csv", "--doubling"})
        EXPECT_NE(std::string::npos, r.out.find(word)) << word;
}

// The program's own status and standard error, with standard output sent where it cannot be
// written; no pipeline in between, so nothing but the program decides the outcome.
TEST(FarkleCli, OutputThatCannotBeWrittenFailsWithAMessage) {
    struct Case {
        const char* redirect;
        const char* what;
    };
    // Writing to /dev/full fails with "no space left", and >&- makes the shell start the program
    // with standard output closed.
    for (Case c : {Case{">/dev/full", "a full disk"}, Case{">&-", "a closed standard output"}}) {
        // One long output and shorter ones: a short text may sit in the output buffer, so its
        // failure may not show until the buffer is flushed at the end.
        for (const char* args : {"strategy --csv", "score --json 1 5", "--help"}) {
            const CliRun r = cli(std::string(args) + " " + c.redirect);
            // Status 1 is for a command that was understood but failed; 2 stays reserved for bad
            // input.
            EXPECT_EQ(r.status, 1) << c.what << ": " << args;
            EXPECT_EQ(r.err.rfind("farkle-cli: cannot write the output: ", 0), 0u)
                << c.what << ": " << args << ": " << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1)
                << c.what << ": " << args << ": " << r.err;
        }
    }
}

TEST(FarkleCli, NumbersPastTheirRangeAreRefused) {
    // The twenty-digit numbers do not fit in 64 bits. 4294967296 is 2^32, which would become 0 if
    // it were cut to 32 bits, so it has to be refused before any narrowing.
    for (const char* args :
         {"decide --base 99999999999999999999 0:1", "decide --deficit -99999999999999999999 0:1",
          "score --straight 4294967296 1", "decide --prev-farkles 3 0:1"}) {
        CliRun r = cli(args);
        EXPECT_EQ(2, r.status) << args;
        EXPECT_EQ("", r.out) << args;
        EXPECT_NE(std::string::npos, r.err.find("farkle-cli: ")) << args;
    }
}

// A game the table recorded (the whole first game of the table's scripted tests).
TEST(FarkleCli, ReplayPrintsARecordedGameTurnByTurnCheckedThroughTheGame) {
    const std::string file = GAMES_FILE;
    CliRun text = cli("replay " + file);
    EXPECT_EQ(0, text.status) << text.err;
    EXPECT_EQ("", text.err);
    EXPECT_NE(text.out.find("Game 1 of 1: Player 1 (human), Superbot (computer)\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Round 2\n"), std::string::npos);
    EXPECT_NE(text.out.find("  Player 1: rolls 1 1 2 3 6 6, sets aside 1 1 (200); banks 200; "
                            "total 200\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("hot dice"), std::string::npos);
    EXPECT_NE(text.out.find("Superbot wins with 2600 points after 3 rounds."), std::string::npos);

    CliRun json = cli("replay --json --game 1 " + file);
    EXPECT_EQ(0, json.status) << json.err;
    EXPECT_EQ(json.out.rfind("{\"game\":1,\"games\":1,", 0), 0u) << json.out;
    // The array must hold exactly these two totals in seat order; the 2600 is the winning score
    // named in the text form.
    EXPECT_EQ(numbersAfter(json.out, "\"totals\":["), (std::vector<double>{300, 2600}));
    EXPECT_NE(json.out.find("\"replayed\":true}\n"), std::string::npos);

    // The file holds one game, so asking for the second is a wrong argument with status 2, unlike
    // a damaged record, which gives 1.
    EXPECT_EQ(2, cli("replay --game 2 " + file).status);  // no such game
    EXPECT_EQ(2, cli("replay").status);
    EXPECT_EQ(2, cli("replay --game x " + file).status);
}

TEST(FarkleCli, ReplayOfADamagedRecordIsAClearErrorWithStatusOne) {
    std::ifstream in(GAMES_FILE);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    test::TempDir dir("cli-replay");
    struct Case {
        std::string from, to, says;
    } cases[] = {
        {"turn 0 0 200 1", "turn 0 0 250 1",
         "does not replay: turn 1 (round 1, seat 1): enters 200, recorded 250"},
        {"totals 300 2600", "totals 300 2650",
         "does not replay: seat 2 ends on 2600, recorded 2650"},
        {"roll 1 1 2 3 6 6 3", "roll 1 1 2 3 6 9 3", "line 8: roll: a face is 1 to 6"},
        {"end\n", "", "\"end\" expected"},
    };
    for (const Case& c : cases) {
        std::string damaged = good;
        // Replaces the first occurrence. If the recorded game changes and no longer contains the
        // text, find gives npos and replace throws, so a case cannot pass on an undamaged file.
        damaged.replace(damaged.find(c.from), c.from.size(), c.to);
        const std::string file = dir.path() + "games.txt";
        // The temporary stream closes at the end of this statement, so the whole text is in the
        // file before the program opens it.
        std::ofstream(file, std::ios::trunc) << damaged;
        CliRun r = cli("replay " + file);
        EXPECT_EQ(1, r.status) << c.says;
        EXPECT_EQ("", r.out) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // A file that does not exist counts as a failure to read, status 1, and not as bad input.
    EXPECT_EQ(1, cli("replay " + dir.path() + "missing.txt").status);
}
