// Pictures of the table at the moments a player sees most: turn start, held dice, a farkle,
// hot dice, game over. Saved under screens/ in the test's build directory for review; each
// also checks what must be on it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "TableFixture.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Director.h"
#include "gfx/Scene.h"
#include "gfx/Sprite.h"

namespace table_test {
namespace {

class TableScreens : public TableTest {
  protected:
    void shot(const std::string& name) {
        std::filesystem::create_directories(TABLE_SCREENS_DIR);
        ASSERT_TRUE(host->screenshot(std::string(TABLE_SCREENS_DIR) + "/" + name + ".png"));
    }
    // Pixels around (x, y) that are not the felt's green.
    int inkAround(float x, float y, float half) {
        host->drawFrame();
        return pixelsDifferentFrom(gfx::Rect(x - half, y - half, 2 * half, 2 * half),
                                   pixelAt(30, 520), 60);
    }
};

TEST_F(TableScreens, TurnStartHeldDiceFarkleHotDiceAndGameOver) {
    Rules rules;
    rules.goalIndex = 0;
    configure({false, true}, rules);
    srand48(3);
    open();
    host->step(0.7f);
    EXPECT_TRUE(host->findLabelText("Player 1"));
    EXPECT_TRUE(host->findLabelText("Round: 1        Goal: 1000"));
    shot("turn-start");

    rollWith({1, 5, 2, 3, 4, 4});
    tapDie(0);
    tapDie(1);
    host->step(0.3f);
    EXPECT_TRUE(host->findLabelText("Bank It!"));
    EXPECT_TRUE(host->findLabelText("150"));
    shot("held-dice");

    rollWith({2, 3, 4, 6});
    host->step(0.3f);
    EXPECT_GT(inkAround(512, 300, 60), 2000);
    shot("farkle");
    host->step(2.0f);  // the computer's turn
    runSteps([&] { return table->getCurrentPlayer() == 0; });
    host->step(0.5f);

    rollWith({2, 2, 3, 3, 6, 6});
    for (int i = 0; i < 6; ++i) tapDie(i);
    host->step(0.1f);
    EXPECT_TRUE(host->findLabelText("HOT DICE!"));
    shot("hot-dice");

    tapBank();
    host->step(0.2f);
    // The computer plays on; then seat 0 banks enough for the goal, and the computer's last
    // chance ends the game.
    runSteps([&] { return table->getCurrentPlayer() == 0 || !frontEnd.questions.empty(); });
    host->step(0.5f);
    if (frontEnd.questions.empty()) {
        bankTurn({1, 1, 1, 5, 5, 2}, {1, 1, 1, 5, 5});
        runSteps([&] { return !frontEnd.questions.empty(); });
    }
    ASSERT_FALSE(frontEnd.questions.empty());
    host->step(0.5f);
    EXPECT_TRUE(host->findLabelText("Home"));
    EXPECT_TRUE(host->findLabelText("Replay"));
    shot("game-over");
}

// Leaving during a turn and coming back shows the turn as it was left: the same dice, those
// set aside in their rows.
TEST_F(TableScreens, AResumedTurnShowsItsDiceAsTheyWereLeft) {
    configure({false, false});
    srand48(3);
    open();
    host->step(0.7f);
    rollWith({1, 5, 2, 3, 4, 4});
    tapDie(0);
    host->step(0.3f);
    rollWith({5, 5, 5, 2, 6});
    holdFaces({5, 5, 5});
    host->step(0.3f);
    shot("turn-left");
    host->backKey();
    host->step(0.6f);

    scene = gfx::Scene::create();
    gfx::Director::instance().replaceScene(scene);
    host->step(0.1f);
    open(true);
    host->step(0.7f);
    EXPECT_EQ(table->getTurnScore(), 600);
    EXPECT_TRUE(host->findLabelText("600"));
    EXPECT_TRUE(host->findLabelText("Bank It!"));
    shot("turn-resumed");
}

}  // namespace
}  // namespace table_test

namespace table_test {
namespace {

// WCAG relative luminance of an ARGB pixel, and the contrast ratio of two.
double luminance(uint32_t p) {
    auto channel = [](int c) {
        const double s = c / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(gfx::test::red(p)) + 0.7152 * channel(gfx::test::green(p)) +
           0.0722 * channel(gfx::test::blue(p));
}

class TableLook : public TableTest {};

TEST_F(TableLook, TheDimmedTabsTextReadsAtFourAndAHalfToOne) {
    configure({false, false});
    open();
    host->step(1.0f);
    host->drawFrame();
    // Seat 1's tab is dimmed: its name and total against the tab around them.
    const gfx::Sprite* tab = table->getTab(1);
    const gfx::Rect box = tab->boundingBox();
    std::vector<double> levels;  // the text's column of the tab, right of the check mark
    for (int y = int(box.minY()) + 6; y < int(box.maxY()) - 6; ++y)
        for (int x = int(box.minX()) + 40; x < int(box.maxX()) - 16; ++x)
            levels.push_back(luminance(pixelAt(float(x), float(y))));
    std::sort(levels.begin(), levels.end());
    const double text = levels.back(), ground = levels[levels.size() / 2];  // mostly ground
    const double contrast = (text + 0.05) / (ground + 0.05);
    EXPECT_GE(contrast, 4.5) << text << " " << ground;
}

}  // namespace
}  // namespace table_test
