// The play table driven by the keyboard alone: Space and Enter roll through the Roll button's
// path, B banks, Left and Right move a highlight over the dice that can be held or released,
// Up and Down hold or release it as a touch does, H opens the help; no key acts while a
// dialog covers the table, during a computer turn or while a roll is pending.

#include <gtest/gtest.h>

#include <string>

#include "TableFixture.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/FocusChain.h"
#include "gfx/Keys.h"
#include "gfx/PushButton.h"
#include "table/Cube.h"

namespace table_test {
namespace {

class TableKeys : public TableTest {
  protected:
    bool key(const char* name) {
        gfx::KeyEvent e;
        EXPECT_TRUE(gfx::parseKeyName(name, &e)) << name;
        return host->key(e);
    }
    // Moves the highlight right until it is on a free die showing `face`; false if none is.
    bool highlightFree(int face) {
        for (int i = 0; i < 7; ++i) {
            Cube* c = table->getHighlightedCube();
            if (c && !c->isHolded() && c->value == face) return true;
            key("right");
        }
        return false;
    }
    int rollSounds() const { return effectsPlayed("sounds/shakeroll.wav"); }
};

TEST_F(TableKeys, AWholeHumanTurnByKeys) {
    configure({false, true});
    open();

    queueFaces({1, 5, 2, 3, 4, 4});
    EXPECT_TRUE(key("space"));
    EXPECT_FALSE(key("space"));  // the roll is pending: refused without a word
    host->step(1.0f);
    EXPECT_FALSE(key("right"));  // and while it is judged
    host->step(0.5f);
    ASSERT_EQ(table->getLine(), 0);

    // Rolling on before holding anything: the Roll button's refusal.
    key("return");
    EXPECT_EQ(table->getToastLabel()->text(), "Select dice!");
    EXPECT_EQ(table->getLine(), 0);

    // The highlight walks the six free dice left to right, wrapping.
    ASSERT_EQ(table->keyDice().size(), 6u);
    EXPECT_EQ(table->getHighlightedCube(), nullptr);
    key("up");  // the first key only shows the highlight
    EXPECT_EQ(table->getHighlightedCube(), table->keyDice().front());
    EXPECT_FALSE(table->getHighlightedCube()->isHolded());
    key("left");
    EXPECT_EQ(table->getHighlightedCube(), table->keyDice().back());
    for (size_t i = 1; i < table->keyDice().size(); ++i)
        EXPECT_LT(table->keyDice()[i - 1]->x(), table->keyDice()[i]->x());

    const int swooshes = effectsPlayed("sounds/swoosh.wav");
    ASSERT_TRUE(highlightFree(1));
    key("up");
    host->step(0.25f);
    EXPECT_EQ(table->getTurnScore(), 100);
    ASSERT_TRUE(highlightFree(5));
    key("down");
    host->step(0.25f);
    EXPECT_EQ(table->getTurnScore(), 150);
    EXPECT_EQ(effectsPlayed("sounds/swoosh.wav"), swooshes + 2);
    host->screenshot("TableKeys.highlight.png");

    // A held die of this roll can be released and held again by keys.
    Cube* five = table->getHighlightedCube();
    ASSERT_NE(five, nullptr);
    ASSERT_TRUE(five->isHolded());
    key("up");
    host->step(0.25f);
    EXPECT_EQ(table->getTurnScore(), 100);
    EXPECT_FALSE(five->isHolded());
    key("up");
    host->step(0.25f);
    EXPECT_EQ(table->getTurnScore(), 150);

    queueFaces({5, 2, 3, 4});
    const int rolled = rollSounds();
    key("return");
    EXPECT_EQ(rollSounds(), rolled + 1);
    host->step(1.5f);
    ASSERT_EQ(table->getLine(), 1);
    EXPECT_EQ(table->getHighlightedCube(), nullptr);  // a new roll starts afresh
    EXPECT_EQ(table->keyDice().size(), 4u);           // the dice held before stay held

    ASSERT_TRUE(highlightFree(5));
    key("down");
    host->step(0.25f);
    EXPECT_EQ(table->getTurnScore(), 200);
    EXPECT_TRUE(key("b"));
    EXPECT_EQ(effectsPlayed("sounds/coin_click.mp3"), 1);
    EXPECT_FALSE(key("space"));  // the turn is ending
    host->step(0.2f);
    EXPECT_EQ(table->getScores()[0][0], 200);
    ASSERT_EQ(table->getCurrentPlayer(), 1);

    // The computer's turn takes no keys.
    const int before = rollSounds();
    for (const char* k : {"space", "return", "b", "h", "left", "up"}) EXPECT_FALSE(key(k)) << k;
    EXPECT_EQ(rollSounds(), before);
    EXPECT_EQ(frontEnd.lastHelp.get(), nullptr);  // not even made
}

TEST_F(TableKeys, HelpOpensByKeyAndTakesTheKeysUntilItCloses) {
    configure({false, false});
    open();
    EXPECT_TRUE(key("h"));
    host->step(1.0f);
    ASSERT_NE(frontEnd.lastHelp.get(), nullptr);
    ASSERT_NE(frontEnd.lastHelp->parent(), nullptr);
    const int rolled = rollSounds();
    key("space");  // the help's own ring on its close button
    key("b");
    host->step(1.0f);
    EXPECT_EQ(rollSounds(), rolled);
    EXPECT_EQ(table->getLine(), -1);
    host->backKey();  // Escape closes the help
    host->step(1.0f);
    EXPECT_EQ(frontEnd.lastHelp->parent(), nullptr);
    key("space");
    EXPECT_EQ(rollSounds(), rolled + 1);
}

TEST_F(TableKeys, BankByKeyOnlyWhenTheBankButtonShows) {
    configure({false, false});
    open();
    EXPECT_FALSE(key("b"));  // before a roll: no Bank button
    rollWith({1, 2, 3, 4, 6, 6});
    EXPECT_FALSE(key("b"));
    ASSERT_TRUE(highlightFree(1));
    key("up");
    host->step(0.3f);
    ASSERT_TRUE(table->getBankButton()->isVisible());
    EXPECT_TRUE(key("b"));
    host->step(0.2f);
    EXPECT_EQ(table->getScores()[0][0], 100);
    EXPECT_EQ(table->getCurrentPlayer(), 1);
}

}  // namespace
}  // namespace table_test
