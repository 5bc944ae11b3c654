/*
 * Feeds TournamentStats small hand-made tournaments and compares its rates, JSON and text with
 * values worked out by hand. Nothing is timed: the tests set the seconds themselves, which keeps
 * the speed figures exact. Rates whose divisor is still zero are expected to read as 0.
 */
#include <gtest/gtest.h>

#include "TournamentStats.h"

namespace {

TEST(TournamentStats, PointsPerTurnCountPlainFarklesAsZeroAndPenaltiesAsLosses) {
    TournamentStats s(2);
    // -1 is a farkle without penalty: it adds 0 but still counts as a turn, while -500 is
    // subtracted. 1350 points over 6 turns give 225.
    for (int result : {500, -1, 350, -500, 0, 1000}) s.turnRecorded(result);
    EXPECT_EQ(s.turns(), 6);
    EXPECT_DOUBLE_EQ(s.pointsPerTurn(), (500 + 0 + 350 - 500 + 0 + 1000) / 6.0);
}

TEST(TournamentStats, FarkleRateIsPerNumberOfDiceRolled) {
    TournamentStats s(2);
    s.rollJudged(6, false);
    s.rollJudged(6, true);
    s.rollJudged(6, false);
    s.rollJudged(6, false);
    s.rollJudged(1, true);
    s.rollJudged(1, true);
    s.rollJudged(1, false);
    EXPECT_EQ(s.rolls(6), 4);
    EXPECT_DOUBLE_EQ(s.farkleRate(6), 0.25);
    EXPECT_EQ(s.rolls(1), 3);
    EXPECT_DOUBLE_EQ(s.farkleRate(1), 2.0 / 3);
    EXPECT_EQ(s.rolls(3), 0);
    EXPECT_EQ(s.farkleRate(3), 0);  // no rolls: no rate, not a division by zero
}

TEST(TournamentStats, WinsRoundsAndGamesPerSecond) {
    TournamentStats s(3);
    s.gameOver(0, 20);
    s.gameOver(2, 25);
    s.gameOver(2, 30);
    s.setSeconds(0.5);
    EXPECT_EQ(s.games(), 3);
    EXPECT_EQ(s.wins(), (std::vector<long>{1, 0, 2}));
    EXPECT_DOUBLE_EQ(s.roundsPerGame(), 25);
    EXPECT_DOUBLE_EQ(s.gamesPerSecond(), 6);
}

TEST(TournamentStats, JsonHasTheFixedKeysInOrder) {
    TournamentStats s(2);
    s.gameOver(1, 12);
    s.turnRecorded(400);
    s.turnRecorded(-1);
    s.rollJudged(6, false);
    s.rollJudged(2, true);
    s.rollJudged(2, false);
    s.setSeconds(0.25);
    // Entry n - 1 of both arrays belongs to rolls of n dice, so the two rolls of 2 dice, one a
    // farkle, show as 2 and 0.500000 in second place.
    EXPECT_EQ(s.json(),
              "{\"games\":1,\"wins\":[0,1],\"rounds\":12.000,\"pointsPerTurn\":200.000,"
              "\"farkleRate\":[0.000000,0.500000,0.000000,0.000000,0.000000,0.000000],"
              "\"rolls\":[0,2,0,0,0,1],\"gamesPerSecond\":4.0}");
}

TEST(TournamentStats, EmptyTournamentReportsZerosInText) {
    TournamentStats s(1);
    const std::string text = s.text();
    EXPECT_NE(text.find("games            0\n"), std::string::npos) << text;
    // Seats are numbered from 0 in gameOver and from 1 in the text.
    EXPECT_NE(text.find("seat 1: 0 (0.0%)"), std::string::npos) << text;
    EXPECT_NE(text.find("6 dice    0.0% of 0 rolls"), std::string::npos) << text;
    EXPECT_NE(text.find("games per second 0.0"), std::string::npos) << text;
}

}  // namespace
