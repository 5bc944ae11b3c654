// The table on saved games at the edges of what a game produces: one already over is never
// played on, and the longest game and the highest totals the file holds resume whole.

#include <gtest/gtest.h>

#include <string>

#include "TableFixture.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Paths.h"
#include "settings/GameSettings.h"
#include "settings/SavedGameFormat.h"

namespace table_test {
namespace {

class StoredGameLimits : public TableTest {};

// To the goal of 1000. A game is over once the turn comes back to a seat that has had its last
// chance: resuming it would let that seat play again (and take the win).
TEST_F(StoredGameLimits, ASavedGameAlreadyOverIsNotPlayedOn) {
    Rules rules;
    rules.goalIndex = 0;
    const struct {
        const char* file;
        bool over;
        int seat;  // whose turn the resumed game starts
    } cases[] = {
        {"1 1 2\n0 1000 0 0 \n-1 0 0 0 \n", true, 0},  // seat 1 reached it, seat 0 had its go
        {"1 0 1\n1000 0 0 0 \n0 0 0 0 \n", true, 0},   // alone at the table
        {"2 0 3\n0 0 1050 0 \n-1 -1 0 0 \n0 0 0 0 \n", true, 0},
        {"1 0 2\n0 1000 0 0 \n0 0 0 0 \n", false, 0},   // seat 0's last chance is still to come
        {"1 1 3\n0 0 1050 0 \n-1 0 0 0 \n", false, 1},  // seat 0 had its; seat 1 has not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        configure({false, false, false}, rules);
        ASSERT_TRUE(gfx::Paths::writeFileAtomically(getSavedGamePath(), c.file));
        if (table) table->removeFromParent();
        frontEnd.questions.clear();
        open(true);
        if (c.over) {
            // A new game of the stored seats, as for a file that cannot be read, and why.
            EXPECT_EQ(table->getRound(), 0);
            EXPECT_FALSE(table->isLastChance());
            EXPECT_EQ(table->getToastLabel()->text(), "Saved game\nwas already over");
            EXPECT_EQ(savedGame(), "0 0 3\n0 0 0 0 \n");
        } else {
            EXPECT_TRUE(table->isLastChance());
            EXPECT_EQ(table->getRound(), 1);
        }
        EXPECT_EQ(table->getCurrentPlayer(), c.seat);
        EXPECT_TRUE(frontEnd.questions.empty());
    }
}

// The highest totals a file holds, three humans at the end of a game: the statistics add up
// their sum without wrapping.
TEST_F(StoredGameLimits, TheHighestTotalsAFileHoldsAreCountedWhole) {
    Rules rules;
    rules.goalIndex = 4;  // 20000
    configure({false, false, false, true}, rules);
    const int top = maxSavedTotal;
    // Seat 0 reached the goal first and seats 1 and 2 have had their last chances: the game
    // ends after seat 3's (a computer's).
    const std::string file = "0 3 4\n" + std::to_string(top) + " " + std::to_string(top) + " " +
                             std::to_string(top) + " 0 \n";
    ASSERT_TRUE(gfx::Paths::writeFileAtomically(getSavedGamePath(), file));
    open(true);
    ASSERT_TRUE(table->isLastChance());
    queueFaces({2, 3, 4, 6, 2, 3});  // the computer farkles
    runSteps([&] { return !frontEnd.questions.empty(); });
    ASSERT_EQ(frontEnd.questions.size(), 1u);
    int* humans = GameSettings::getStats(false);
    EXPECT_EQ(humans[0], 3);
    EXPECT_EQ(humans[2], 3 * top);
    delete[] humans;
}

}  // namespace
}  // namespace table_test
