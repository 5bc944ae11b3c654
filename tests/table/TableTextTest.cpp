// The lines the table writes about turns and the end of a game.
#include <gtest/gtest.h>

#include "table/TableText.h"

TEST(TableText, ATurnSaysWhatItCameTo) {
    EXPECT_EQ("Superbot banks 1050", turnSummary("Superbot", 1050));
    EXPECT_EQ("Superbot farkles", turnSummary("Superbot", -1));
    EXPECT_EQ("Superbot: three farkles, -500", turnSummary("Superbot", -500));
    EXPECT_EQ("Dreambot: three farkles, -1000", turnSummary("Dreambot", -1000));
}

TEST(TableText, StandingsRunFromTheWinnerDown) {
    EXPECT_EQ((std::vector<std::string>{"1. Dreambot  10250", "2. Ann  9800", "3. Superbot  -500"}),
              standings({"Ann", "Superbot", "Dreambot"}, {9800, -500, 10250}));
    // Equal totals: the lower seat first, as the winner is chosen.
    EXPECT_EQ((std::vector<std::string>{"1. Bo  5000", "2. Cy  5000", "3. Al  200"}),
              standings({"Al", "Bo", "Cy"}, {200, 5000, 5000}));
}
