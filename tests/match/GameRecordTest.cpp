// The record of a finished game: written and read back, replayed through the model to the
// recorded results for thousands of games, and refused, with the place named, when damaged.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match/Chances.h"
#include "match/GameRecord.h"
#include "match/Playout.h"

namespace {

// A whole game of computer seats on the model, recorded as the table records it.
GameRecord recordedGame(const MatchRules& rules, int seats, uint64_t seed,
                        const ComputerMoves& moves) {
    // All entries are true whatever `seats` is, so no seat in play waits for a human to hold or
    // bank.
    const bool computers[Match::kMaxSeats] = {true, true, true, true};
    Match m(rules, seats, computers);
    m.newGame();
    // newGame() leaves the match in Phase::TurnOver, where a roll is refused. This call opens seat
    // 0's first turn, so it has to come before startingAt() and the playout.
    m.endTurn(false);
    std::vector<GameRecord::Seat> names;
    for (int s = 0; s < seats; ++s) names.push_back({true, "Bot " + std::to_string(s + 1)});
    GameRecord record = GameRecord::startingAt(m, names);
    RolloutDice dice(seed);
    // The playout reports each turn's end through the last callback, so turns enter the record in
    // the order played. Judgements are not needed here and are dropped.
    playComputersToTheEnd(
        m, moves, [&dice] { return dice.face(); }, [](const Match::Judgement&) {},
        [&](const Match::TurnEnd& end) { record.addTurn(m, end); });
    // Only after the playout has returned does the match hold its last turn.
    record.finish(m);
    return record;
}

TEST(GameRecords, ThousandsOfGamesReadBackAndReplayToTheirRecordedResults) {
    struct RuleSet {
        MatchRules rules;
        int seats;
    };
    MatchRules doubling;
    // Three pairs score 1000, a straight 2500, and the last flag doubles for each die past three
    // of a kind: four 4s make 800.
    doubling.scoring = {1000, 2500, true};
    doubling.goal = 5000;
    doubling.threeFarklesPenalty = 1000;
    MatchRules quick;
    quick.goal = 1000;
    // Without a penalty, a third farkle in a row costs nothing.
    quick.threeFarklesPenalty = 0;
    const RuleSet sets[] = {{MatchRules(), 2}, {doubling, 3}, {quick, 4}};
    int games = 0;
    for (const RuleSet& set : sets) {
        // The computer must weigh its dice by the same scoring the match counts with, so the moves
        // are built anew for each rule set.
        const ComputerMoves moves(set.rules.scoring);
        std::vector<GameRecord> records;
        for (uint64_t seed = 1; seed <= 1000; ++seed)
            records.push_back(recordedGame(set.rules, set.seats, seed, moves));
        std::vector<GameRecord> read;
        std::string error;
        ASSERT_TRUE(parseGameRecords(formatGameRecords(records), &read, &error)) << error;
        // The loop below indexes both vectors by g, so a differing size has to stop the test here.
        ASSERT_EQ(read.size(), records.size());
        for (size_t g = 0; g < read.size(); ++g) {
            ASSERT_TRUE(checkGameRecord(read[g], &error)) << "game " << g << ": " << error;
            // The check above only holds the read record against its own turns. Comparing with the
            // record from before formatting also catches text that changed the game consistently.
            EXPECT_EQ(read[g].totals, records[g].totals);
            EXPECT_EQ(read[g].winner, records[g].winner);
            ++games;
        }
    }
    EXPECT_EQ(games, 3000);
}

TEST(GameRecords, AGameThatDoesNotReplayAsRecordedIsRefusedWithWhereItGoesWrong) {
    const ComputerMoves moves{ScoringRules{}};
    // The damages below need at least three turns in this game and one turn of several rolls.
    // Another seed must still give both.
    const GameRecord good = recordedGame(MatchRules(), 2, 7, moves);
    std::string error;
    // The undamaged record has to pass first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(checkGameRecord(good, &error)) << error;
    struct Case {
        const char* name;
        void (*damage)(GameRecord&);
        // A part of the error message that ties the refusal to this damage.
        const char* says;
    } cases[] = {
        {"a set-aside die's face changed",
         [](GameRecord& g) {
             // Messages count turns from 1, so turns[0] is "turn 1".
             Match::TurnRoll& roll = g.turns[0].rolls[0];
             for (int die = 0; die < Match::kDice; ++die)
                 if (roll.held >> die & 1) {
                     // A 1 becomes a 5 and any other face a 1: always a different face and still
                     // one of a die, so only replaying the turn can find it.
                     roll.faces[die] = roll.faces[die] == 1 ? 5 : 1;
                     return;
                 }
         },
         "turn 1 "},
        {"another result", [](GameRecord& g) { g.turns[1].result += 50; }, "recorded"},
        {"another winner", [](GameRecord& g) { g.winner = 1 - g.winner; }, "recorded seat"},
        {"another total", [](GameRecord& g) { g.totals[0] += 50; }, "ends on"},
        {"a turn missing", [](GameRecord& g) { g.turns.erase(g.turns.begin() + 2); },
         "out of turn"},
        {"the last turn missing", [](GameRecord& g) { g.turns.pop_back(); }, "does not end"},
        {"a turn too many", [](GameRecord& g) { g.turns.push_back(g.turns.back()); }, "over"},
        {"a die set aside twice",
         [](GameRecord& g) {
             for (GameRecord::Turn& t : g.turns)
                 if (t.rolls.size() > 1) {
                     // With masks 0b000001 and 0b000010 the second becomes 0b000011, claiming die
                     // 0 again.
                     t.rolls[1].held |= t.rolls[0].held;
                     return;
                 }
         },
         "cannot be set aside"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damages from adding up.
        GameRecord damaged = good;
        c.damage(damaged);
        EXPECT_FALSE(checkGameRecord(damaged, &error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(GameRecords, TextThatDoesNotReadNamesItsLineAndKeepsTheGamesBeforeIt) {
    const ComputerMoves moves{ScoringRules{}};
    const std::string one = formatGameRecords({recordedGame(MatchRules(), 2, 3, moves)});
    std::vector<GameRecord> read;
    std::string error;
    ASSERT_TRUE(parseGameRecords("# a comment\n\n" + one + "\n" + one, &read, &error)) << error;
    EXPECT_EQ(read.size(), 2u);

    // The intact game fills this many lines, so an error in the tail must name a higher one.
    const int lines = int(std::count(one.begin(), one.end(), '\n'));
    for (const std::string& tail : {
             std::string("game 2\n"),  // another format
             std::string("game 1\nrules 10000 0 500 750 1500 2\n"),
             std::string("game 1\nrules 10000 0 500 750 1500 0\nseat robot X\n"),
             std::string("game 1\nrules 10000 0 500 750 1500 0\nstart 0 0\n"),  // no seat
             one.substr(0, one.size() / 2),                                     // cut short
             std::string("hello\n"),
         }) {
        EXPECT_FALSE(parseGameRecords(one + tail, &read, &error)) << tail;
        // `read` held two games after the call above, so a size of 1 also shows that parsing
        // replaces its contents.
        EXPECT_EQ(read.size(), 1u) << tail;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
        // Skips the five characters of "line "; stoi stops after the digits.
        EXPECT_GT(std::stoi(error.substr(5)), lines) << error;
    }
    // A roll line with a face off the die.
    std::string bad = one;
    const size_t roll = bad.find("roll ");
    // The first face follows the five characters of "roll ".
    bad.replace(roll + 5, 1, "7");
    EXPECT_FALSE(parseGameRecords(bad, &read, &error));
    EXPECT_NE(error.find("face"), std::string::npos) << error;
}

}  // namespace

namespace {

// Whatever a byte of a record is changed to, reading and replaying it answers (true or an
// error), never crashes or loops.
TEST(GameRecords, EveryDamagedByteIsReadOrRefused) {
    const ComputerMoves moves{ScoringRules{}};
    const std::string good = formatGameRecords({recordedGame(MatchRules(), 3, 5, moves)});
    int refused = 0;
    // Every third position is tried, each with six substitutes on a fresh copy.
    for (size_t at = 0; at < good.size(); at += 3)
        for (char c : {'0', '9', '-', ' ', '\n', 'x'}) {
            std::string damaged = good;
            damaged[at] = c;
            std::vector<GameRecord> games;
            std::string error;
            bool ok = parseGameRecords(damaged, &games, &error);
            // The check stands left of && so that it runs for every game read, even after a
            // refusal.
            for (const GameRecord& g : games) ok = checkGameRecord(g, &error) && ok;
            // A byte may be replaced by itself, so success is a valid answer; only a refusal owes
            // a message.
            if (!ok) {
                EXPECT_FALSE(error.empty());
                ++refused;
            }
        }
    // Without this, a reader that accepted everything would pass.
    EXPECT_GT(refused, 0);
}

}  // namespace
