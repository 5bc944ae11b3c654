// The lines the table writes about turns and the end of a game, shown and said.
#include <gtest/gtest.h>

#include "table/TableText.h"

// Checks three free functions that turn plain numbers into text, so no table or game is set up.
// Cases pair inputs with the exact string expected, which makes a changed space or comma fail.
// Where a call returns both a shown and a said form, both are compared from that one result.
TEST(TableText, AComputersTurnShownAndSaidFromTheSameFacts) {
    struct Case {
        // A result of -1 marks a farkle without penalty, not a lost point; -500 and -1000 are the
        // penalty itself. The total already includes the result.
        int result, rolls, total;
        const char* shown;
        const char* said;
    } cases[] = {
        {1050, 3, 2450, "Superbot banks 1050",
         "Superbot rolled 3 times and banked 1050, total 2450"},
        {300, 1, 300, "Superbot banks 300", "Superbot rolled once and banked 300, total 300"},
        {-1, 2, 2000, "Superbot farkles", "Superbot farkled on roll 2, total 2000"},
        {-500, 2, 1500, "Superbot: three farkles, -500",
         "Superbot farkled on roll 2, a third farkle in a row: minus 500, total 1500"},
        {-1000, 1, -1000, "Superbot: three farkles, -1000",
         "Superbot farkled on roll 1, a third farkle in a row: minus 1000, total -1000"},
    };
    for (const Case& c : cases) {
        const ComputerTurnLines lines = computerTurnLines("Superbot", c.result, c.rolls, c.total);
        EXPECT_EQ(lines.shown, c.shown) << c.result;
        EXPECT_EQ(lines.said, c.said) << c.result;
    }
}

TEST(TableText, StandingsShownFromTheWinnerDownAndSaidInSeatOrder) {
    // Names and totals match by position, which is the seat.
    StandingsLines lines = standingsLines({"Ann", "Superbot", "Dreambot"}, {9800, -500, 10250});
    EXPECT_EQ((std::vector<std::string>{"1. Dreambot  10250", "2. Ann  9800", "3. Superbot  -500"}),
              lines.shown);
    EXPECT_EQ("Final totals: Ann 9800, Superbot -500, Dreambot 10250", lines.said);
    // Equal totals: the lower seat first, as the winner is chosen.
    lines = standingsLines({"Al", "Bo", "Cy"}, {200, 5000, 5000});
    // Tied seats still get separate ranks, 1 and 2.
    EXPECT_EQ((std::vector<std::string>{"1. Bo  5000", "2. Cy  5000", "3. Al  200"}), lines.shown);
}

// Only a chance of exactly 0 or 1 shows 0% or 100%: one that rounds to either shows "<1%" or
// ">99%".
TEST(TableText, AChanceLabelShowsNoCertaintyThatIsNotThere) {
    const struct {
        // A fraction from 0 to 1. The cases sit around the rounding edges: 0.005 still gives "<1%"
        // but 0.0051 gives "1%", and 0.994 gives "99%" but 0.995 gives ">99%".
        double chance;
        const char* shown;
    } cases[] = {
        {0.0, "0% to win"},     {1e-9, "<1% to win"},       {0.0049, "<1% to win"},
        {0.005, "<1% to win"},  {0.0051, "1% to win"},      {0.014, "1% to win"},
        {0.015, "2% to win"},   {0.5, "50% to win"},        {0.37, "37% to win"},
        {0.9849, "98% to win"}, {0.9851, "99% to win"},     {0.994, "99% to win"},
        {0.995, ">99% to win"}, {0.9999999, ">99% to win"}, {1.0, "100% to win"},
    };
    for (const auto& c : cases) EXPECT_EQ(chanceLabel(c.chance), c.shown) << c.chance;
}
