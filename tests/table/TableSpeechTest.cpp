// The table spoken, through the recording speech backend: a whole game by keys against the
// computer and what is said at each step (whose turn and the round, each roll's faces left to
// right and which score, each die set aside or put back with the turn's points, the refusals,
// Bank, farkle, hot dice, the computer's turn in one line, the last-chance round, the end with
// every seat's total, and the dice, totals and points on request); then the lines of the
// situations a short game does not reach (the penalty, a computer's farkle chain).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "gfx/Keys.h"
#include "gfx/Speech.h"
#include "match/Match.h"
#include "settings/GameSettings.h"
#include "table/Cube.h"
#include "table/TableSpeech.h"

namespace table_test {
namespace {

using Lines = std::vector<std::string>;

class TableSpeech : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        GameSettings::setPlayerName(0, "Ann");
        gfx::Speech::instance().setEnabled(true);
        gfx::Speech::instance().clearRecorded();
    }
    void keys(const std::string& names) {
        pressKeys(names, [this] { host->step(0.3f); });  // the die settles in its row
    }
    // Enter rolls; the dice land 1.0 s later and are judged 0.5 s after that.
    void rollByKey(const std::vector<int>& f) {
        queueFaces(f);
        keys("return");
        host->step(1.3f);
    }
    // Right until the highlight is on a die showing `face`: free, or (`held`) set aside after
    // this roll.
    void pick(int face, bool held = false) {
        for (int i = 0; i < 7; ++i) {
            Cube* c = table->getHighlightedCube();
            if (c && c->value == face && c->isHolded() == held) return;
            keys("right");
        }
        ADD_FAILURE() << "no die shows " << face;
    }
    // The faces of the free dice as the keys walk them, left to right (with `only`, those
    // faces alone).
    std::string walkedFaces(const std::vector<int>& only = {}) const {
        std::string text;
        for (Cube* c : table->keyDice()) {
            const bool wanted =
                only.empty() || std::find(only.begin(), only.end(), c->value) != only.end();
            if (!c->isHolded() && wanted)
                text += (text.empty() ? "" : " ") + std::to_string(c->value);
        }
        return text;
    }
    // The free dice's faces left to right on the felt, whether they take keys or not.
    std::string feltFaces() const {
        std::vector<Cube*> free;
        for (int i = 0; i < 6; ++i)
            if (!table->getCube(i)->isHolded()) free.push_back(table->getCube(i));
        std::stable_sort(free.begin(), free.end(),
                         [](const Cube* a, const Cube* b) { return a->x() < b->x(); });
        std::string text;
        for (Cube* c : free) text += (text.empty() ? "" : " ") + std::to_string(c->value);
        return text;
    }
    // Every timed step until the human may act again (or the game ends).
    void untilHumanTurn() {
        ASSERT_TRUE(
            runSteps([this] { return !table->isDeviceTurn() && table->timeToNextStep() < 0; }));
    }
};

TEST_F(TableSpeech, AWholeGameByKeysIsSaidStepByStep) {
    configure({false, true}, Rules{0});  // play to 1000
    open();
    EXPECT_EQ(takeSaid(), Lines{"Round 1, Ann's turn. Enter rolls"});

    // Round 1: a roll, both refusals, a wrong die put back, the requests, Bank.
    rollByKey({1, 5, 2, 3, 4, 4});
    EXPECT_EQ(takeSaid(), Lines{"Rolled " + walkedFaces() + ", scoring " + walkedFaces({1, 5})});
    keys("return");
    EXPECT_EQ(takeSaid(), (Lines{"Select dice!", tablespeech::selectDice()}));
    keys("right");
    pick(1);
    takeSaid();
    keys("up");
    EXPECT_EQ(takeSaid(), Lines{"1 set aside, 100 points"});
    pick(2);
    EXPECT_EQ(takeSaid().back(), "2, die 4 of 6, on the table");
    keys("up");
    EXPECT_EQ(takeSaid(), Lines{"2 set aside, 100 points, not scoring: 2"});
    keys("return");
    EXPECT_EQ(takeSaid(), (Lines{"Wrong dice!", "Not scoring: 2; put them back to roll"}));
    keys("down");
    EXPECT_EQ(takeSaid(), Lines{"2 put back, 100 points"});
    pick(5);
    EXPECT_EQ(takeSaid().back(), "5, die 3 of 6, on the table, scores");
    keys("up");
    EXPECT_EQ(takeSaid(), Lines{"5 set aside, 150 points"});
    const std::string onTable = walkedFaces();
    keys("d t p");
    EXPECT_EQ(takeSaid(),
              (Lines{"On the table: " + onTable + "; set aside: 1 5",
                     "Ann 0, Superbot 0; goal 1000", "150 points set aside this turn"}));

    // Bank; the computer farkles: its turn in one line, then Ann's.
    queueFaces({2, 3, 4, 6, 2, 3});
    keys("b");
    untilHumanTurn();
    EXPECT_EQ(takeSaid(), (Lines{"Banked 150, total 150", "Round 1, Superbot's turn",
                                 "Superbot farkled on roll 1, total 0", "Round 2, Ann's turn"}));

    // Round 2: all six set aside are hot dice; the six fresh ones farkle.
    keys("d");
    EXPECT_EQ(takeSaid(), Lines{"No dice rolled yet this turn"});
    rollByKey({1, 1, 1, 5, 5, 5});
    takeSaid();
    for (int i = 0; i < 6; ++i) {
        pick(i < 3 ? 1 : 5);
        keys("up");
    }
    const Lines holds = takeSaid();
    ASSERT_GE(holds.size(), 2u);
    EXPECT_EQ(holds[holds.size() - 2], "5 set aside, 1500 points");
    EXPECT_EQ(holds.back(), "Hot dice! 1500 points so far; Enter rolls six fresh dice");
    queueFaces({2, 3, 4, 6, 2, 3});
    keys("return");  // 0.2 s to the six fresh dice, 1.0 s to the throw, 0.5 s to the judging
    host->step(1.5f);
    EXPECT_EQ(takeSaid(), Lines{"Rolled " + feltFaces() + ", farkle! 1500 points lost"});

    // The computer reaches the goal: the last-chance round; Ann's last turn farkles: the end.
    queueFaces({1, 1, 1, 1, 2, 3, 2, 3});
    untilHumanTurn();
    const Lines computer = takeSaid();
    ASSERT_EQ(computer.size(), 4u) << ::testing::PrintToString(computer);
    EXPECT_EQ(computer[0], "Round 2, Superbot's turn");
    EXPECT_EQ(computer[1].rfind("Superbot rolled ", 0), 0u) << computer[1];
    const int superbot = table->getMatch().totalScore(1);
    EXPECT_GE(superbot, 1000);
    EXPECT_NE(computer[1].find(" and banked " + std::to_string(superbot) + ", total " +
                               std::to_string(superbot)),
              std::string::npos)
        << computer[1];
    EXPECT_EQ(computer[2], "Superbot reached " + std::to_string(superbot) +
                               ": last-chance round, every other player has one more turn");
    EXPECT_EQ(computer[3], "Round 3, Ann's turn, last chance, " + std::to_string(superbot - 150) +
                               " points to win");
    keys("t");
    EXPECT_EQ(takeSaid(), Lines{"Ann 150, Superbot " + std::to_string(superbot) +
                                "; goal 1000, last-chance round"});

    rollByKey({2, 3, 4, 6, 2, 3});
    takeSaid();
    ASSERT_TRUE(runSteps([this] { return frontEnd.lastQuestion != nullptr; }));
    host->step(0.5f);
    EXPECT_EQ(takeSaid(),
              (Lines{"Player \"Superbot\" wins! Score: " + std::to_string(superbot) + " points",
                     "Final totals: Ann 150, Superbot " + std::to_string(superbot)}));
}

// The lines of situations the whole game above does not reach, from the game itself.
TEST_F(TableSpeech, PenaltiesComputerTurnsAndRequestsInEverySituation) {
    const bool devices[Match::kMaxSeats] = {false, true, false, false};
    MatchRules rules;
    rules.goal = 1000;
    Match match(rules, 2, devices);
    match.newGame();
    match.endTurn(false);
    const tablespeech::Names names = {"Ann", "Megabot"};
    const std::vector<int> order = {0, 1, 2, 3, 4, 5};
    auto rollFaces = [&](std::vector<int> f) {
        int faces[Match::kDice];
        for (int i = 0; i < Match::kDice; ++i) faces[i] = f[i];
        match.roll(faces);
    };

    struct Case {
        const char* situation;
        std::string said;
        std::string expected;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"turn", tablespeech::turnStart(match, names), "Round 1, Ann's turn. Enter rolls"});
    cases.push_back(
        {"points before a roll", tablespeech::points(match), "No points set aside yet this turn"});
    rollFaces({5, 5, 5, 2, 2, 6});
    cases.push_back({"three of a kind", tablespeech::roll(match, order, Match::kFarkle),
                     "Rolled 5 5 5 2 2 6, scoring 5 5 5"});
    match.judgeRoll();  // dice are set aside once the roll is judged
    match.hold(0);
    cases.push_back(
        {"one of three set aside", tablespeech::hold(match, 0), "5 set aside, 50 points"});
    match.hold(1);
    match.hold(2);
    cases.push_back(
        {"three of a kind set aside", tablespeech::hold(match, 2), "5 set aside, 500 points"});
    match.hold(3);
    cases.push_back(
        {"a wrong die", tablespeech::hold(match, 3), "2 set aside, 500 points, not scoring: 2"});
    cases.push_back(
        {"wrong dice", tablespeech::wrongDice(match), "Not scoring: 2; put them back to roll"});
    {
        Match firstOfThree = match;
        firstOfThree.release(3);
        firstOfThree.release(2);
        firstOfThree.release(1);
        firstOfThree.release(0);
        firstOfThree.hold(3);  // one of the two 2s: a 2 more is no three of a kind
        cases.push_back(
            {"a 2 that cannot score", tablespeech::notScoring(firstOfThree), "Not scoring: 2"});
    }
    {
        Match yet(rules, 2, devices);
        yet.newGame();
        yet.endTurn(false);
        const int twos[Match::kDice] = {2, 2, 2, 3, 4, 6};
        yet.roll(twos);
        yet.judgeRoll();
        yet.hold(0);  // the first of three 2s
        cases.push_back({"the first of three 2s", tablespeech::hold(yet, 0),
                         "2 set aside, 0 points, not scoring yet: 2"});
        cases.push_back({"wrong dice that more would mend", tablespeech::wrongDice(yet),
                         "Not scoring yet: 2; set aside the dice that make them score, or put "
                         "them back"});
    }
    cases.push_back({"a set-aside die highlighted", tablespeech::highlightedDie(match, 0, 1, 6),
                     "5, die 1 of 6, set aside"});
    cases.push_back({"a free die highlighted", tablespeech::highlightedDie(match, 5, 6, 6),
                     "6, die 6 of 6, on the table"});
    match.release(3);
    cases.push_back(
        {"dice", tablespeech::dice(match, order), "On the table: 2 2 6; set aside: 5 5 5"});
    cases.push_back({"bank", tablespeech::bank(match), "Banked 500, total 500"});
    cases.push_back({"penalty roll", tablespeech::roll(match, {3, 4, 5}, -500),
                     "Rolled 2 2 6, farkle! 500 points lost. Third farkle in a row: minus 500"});
    cases.push_back(
        {"no names", tablespeech::turnStart(match, {}), "Round 1, Player 1's turn. Enter rolls"});
    Match first(rules, 2, devices);
    first.newGame();
    first.endTurn(false);
    const int farkle[Match::kDice] = {2, 2, 3, 3, 4, 6};
    first.roll(farkle);
    cases.push_back({"a farkle on the first roll", tablespeech::roll(first, order, Match::kFarkle),
                     "Rolled 2 2 3 3 4 6, farkle! The turn ends"});
    for (const Case& c : cases) EXPECT_EQ(c.said, c.expected) << c.situation;
}

TEST_F(TableSpeech, ClosingTheRulesSaysWhereTheGameStands) {
    configure({false, true});
    open();
    keys("h");
    host->step(1.0f);
    takeSaid();
    host->backKey();
    host->step(1.0f);
    const Lines said = takeSaid();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "Rules closed. Round 1, Ann's turn. Enter rolls");
}

TEST_F(TableSpeech, TheCKeySaysTheCoachAndWhatEachSeatNeeds) {
    Rules rules;
    rules.goalIndex = 0;  // 1000
    configure({false, false}, rules);
    open();
    takeSaid();
    keys("c");
    EXPECT_EQ(takeSaid(), Lines{"No advice: the coach is off in the settings"});
    bankTurn({1, 1, 1, 2, 3, 4}, {1, 1, 1});
    takeSaid();
    keys("c");
    EXPECT_EQ(takeSaid(), Lines{"Player 2 Needs 1050 to win"});
}

TEST_F(TableSpeech, NothingIsSaidWhileSpeechIsOff) {
    gfx::Speech::instance().setEnabled(false);
    configure({false, true});
    open();
    rollByKey({1, 5, 2, 3, 4, 4});
    keys("right up d t p b");
    EXPECT_EQ(takeSaid(), Lines{});
}

// Whether each line interrupts what is being said or waits its turn, over a whole game by keys:
// an answer to the player's own key (a roll, a die, Bank, a request, a refusal) cuts in; what the
// game goes on to tell (whose turn, the computer's turn, hot dice, the last-chance round, why a
// press was refused, the standings) is queued behind it.
TEST_F(TableSpeech, AnswersToAKeyInterruptAndTheStoryIsQueued) {
    struct Kind {
        const char* name;
        bool (*matches)(const std::string&);
        bool interrupts;
    };
    static const Kind kinds[] = {
        {"turn start", [](const std::string& s) { return s.rfind("Round ", 0) == 0; }, false},
        {"roll", [](const std::string& s) { return s.rfind("Rolled ", 0) == 0; }, true},
        {"die set aside or back",
         [](const std::string& s) {
             return s.find(" set aside, ") != std::string::npos ||
                    s.find(" put back, ") != std::string::npos;
         },
         true},
        {"refusal", [](const std::string& s) { return s == "Select dice!" || s == "Wrong dice!"; },
         true},
        {"why refused",
         [](const std::string& s) {
             return s == tablespeech::selectDice() || s.rfind("Not scoring: ", 0) == 0;
         },
         false},
        {"hot dice", [](const std::string& s) { return s.rfind("Hot dice!", 0) == 0; }, false},
        {"bank", [](const std::string& s) { return s.rfind("Banked ", 0) == 0; }, true},
        {"request",
         [](const std::string& s) {
             return s.rfind("On the table: ", 0) == 0 || s.rfind("No dice rolled", 0) == 0 ||
                    s.rfind("Ann ", 0) == 0 ||
                    s.find("points set aside this turn") != std::string::npos;
         },
         true},
        {"highlighted die",
         [](const std::string& s) {
             return s.find(", on the table") != std::string::npos ||
                    (s.find(" of 6, set aside") != std::string::npos &&
                     s.find(", die ") != std::string::npos);
         },
         true},
        {"farkle warning",
         [](const std::string& s) { return s.rfind("One more farkle costs ", 0) == 0; }, false},
        {"computer's turn", [](const std::string& s) { return s.rfind("Superbot ", 0) == 0; },
         false},
        {"standings", [](const std::string& s) { return s.rfind("Final totals: ", 0) == 0; },
         false},
    };
    configure({false, true}, Rules{0});  // play to 1000
    open();
    rollByKey({1, 5, 2, 3, 4, 4});
    keys("return");  // Select dice!
    keys("right");
    pick(1);
    keys("up");
    pick(2);
    keys("up return down");  // a wrong die, refused, put back
    pick(5);
    keys("up d t p");
    queueFaces({2, 3, 4, 6, 2, 3});
    keys("b");
    untilHumanTurn();
    rollByKey({1, 1, 1, 5, 5, 5});
    for (int i = 0; i < 6; ++i) {
        pick(i < 3 ? 1 : 5);
        keys("up");
    }
    queueFaces({2, 3, 4, 6, 2, 3});
    keys("return");
    host->step(1.5f);
    queueFaces({1, 1, 1, 1, 2, 3, 2, 3});
    untilHumanTurn();
    rollByKey({2, 3, 4, 6, 2, 3});
    ASSERT_TRUE(runSteps([this] { return frontEnd.lastQuestion != nullptr; }));
    host->step(0.5f);

    std::vector<int> seen(std::size(kinds), 0);
    for (const gfx::Utterance& u : gfx::Speech::instance().recorded()) {
        if (u.text.rfind("Player \"", 0) == 0) continue;  // the end-of-game dialog's own line
        int kind = -1;
        for (size_t k = 0; k < std::size(kinds) && kind < 0; ++k)
            if (kinds[k].matches(u.text)) kind = int(k);
        if (kind < 0) {
            ADD_FAILURE() << "a line of no known kind: " << u.text;
            continue;
        }
        ++seen[size_t(kind)];
        EXPECT_EQ(u.interrupts, kinds[kind].interrupts) << kinds[kind].name << ": " << u.text;
    }
    for (size_t k = 0; k < std::size(kinds); ++k)
        EXPECT_GT(seen[k], 0) << "no " << kinds[k].name << " line was said";
}

}  // namespace
}  // namespace table_test
