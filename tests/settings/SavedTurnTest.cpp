// The turn in progress in the saved game's text: written after the rounds, read back as it was,
// optional (files without it read as before), and ignored when damaged without losing the game.

#include <gtest/gtest.h>

#include <string>

#include "settings/SavedGameFormat.h"

namespace {

SavedGameData aGame() {
    SavedGameData game;
    game.round = 1;
    game.currentPlayer = 0;
    game.playersCount = 2;
    game.scores = {{300, -1, 0, 0}, {0, 0, 0, 0}};
    SavedRoll first;
    const int faces1[6] = {1, 5, 2, 3, 4, 6};
    const int faces2[6] = {1, 5, 5, 5, 5, 2};
    for (int die = 0; die < 6; ++die) first.faces[die] = faces1[die];
    first.held = 3;
    SavedRoll second;
    for (int die = 0; die < 6; ++die) second.faces[die] = faces2[die];
    second.held = 28;
    game.turn.rolls = {first, second};
    game.turn.points = 650;
    return game;
}

const char* const kText =
    "1 0 2\n300 -1 0 0 \n0 0 0 0 \n"
    "turn 2 650\n1 5 2 3 4 6 3\n1 5 5 5 5 2 28\n";

TEST(SavedTurn, IsWrittenAfterTheRoundsAndReadBackAsItWas) {
    EXPECT_EQ(formatSavedGame(aGame()), kText);
    SavedGameData read;
    ASSERT_TRUE(parseSavedGame(kText, &read));
    EXPECT_EQ(read.scores, aGame().scores);
    ASSERT_EQ(read.turn.rolls.size(), 2u);
    EXPECT_EQ(read.turn.points, 650);
    for (int roll = 0; roll < 2; ++roll)
        for (int die = 0; die < 6; ++die)
            EXPECT_EQ(read.turn.rolls[size_t(roll)].faces[die],
                      aGame().turn.rolls[size_t(roll)].faces[die]);
    EXPECT_EQ(read.turn.rolls[0].held, 3);
    EXPECT_EQ(read.turn.rolls[1].held, 28);
    // At a turn's start nothing of it is written: the file reads as it always did.
    SavedGameData start = aGame();
    start.turn = SavedTurn();
    EXPECT_EQ(formatSavedGame(start), "1 0 2\n300 -1 0 0 \n0 0 0 0 \n");
}

TEST(SavedTurn, AFileWithoutOneOrWithADamagedOneResumesAtTheTurnsStart) {
    const std::string rounds = "1 0 2\n300 -1 0 0 \n0 0 0 0 \n";
    for (const std::string tail : {
             "",                                              // written before turns were kept
             "9 9\n",                                         // other text after the rounds
             "turn\n",                                        // cut short
             "turn 2 650\n1 5 2 3 4 6 3\n",                   // a roll missing
             "turn 2 650\n1 5 2 3 4 6 3\n1 5 5 5 5 7 28\n",   // a face off the die
             "turn 2 650\n1 5 2 3 4 6 64\n1 5 5 5 5 2 28\n",  // held dice beyond six
             "turn 0 0\n",                                    // no roll
             "turn 1001 0\n",                                 // more rolls than any turn
             "turn 1 x\n1 1 1 1 1 1 0\n",                     // not a number
             "tur 1 0\n1 1 1 1 1 1 0\n",
         }) {
        SavedGameData read;
        ASSERT_TRUE(parseSavedGame(rounds + tail, &read)) << tail;
        EXPECT_EQ(read.round, 1) << tail;
        EXPECT_EQ(read.scores, aGame().scores) << tail;
        EXPECT_TRUE(read.turn.rolls.empty()) << tail;
        EXPECT_EQ(read.turn.points, 0) << tail;
    }
}

}  // namespace
