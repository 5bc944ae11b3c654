// The scoring variations dialog on the headless platform, driven by taps and the back key.

#include <string>
#include <vector>

#include "DialogSceneTest.h"
#include "frontend/VariationsDialog.h"
#include "settings/GameSettings.h"

namespace frontend::test {
namespace {

const char kWarning[] = "Warning: changing these settings will delete the saved game";

class VariationsDialogScene : public DialogSceneTest {
  protected:
    // Opens the dialog over the parent layer with the recording listener.
    VariationsDialog* openDialog() {
        VariationsDialog* dialog = VariationsDialog::create(parent);
        open(dialog);
        box = dialog ? dialog->getBox() : nullptr;
        return dialog;
    }
    // Row k's icon, at the row's place in the panel.
    void tapIcon(int row) { tapInBox(box, 70, 380 - 60 * row); }
    void saveAGame() {
        GameSettings::save(2, 1, 2, {{100, 200, 0, 0}, {300, -1, 0, 0}, {0, 0, 0, 0}});
        ASSERT_TRUE(GameSettings::haveSavedGame());
    }

    gfx::Node* box = nullptr;
};

TEST_F(VariationsDialogScene, FreshInstallShowsEveryRowsDefault) {
    openDialog();
    for (const char* text :
         {" Scoring Variations ", "Play To: 10000", "Min bank score: 0", "Three pairs score: 750",
          "Straight score: 1500", "4-6 Kind score: Adding", "3 Farkles Penalty: 500", kWarning})
        EXPECT_TRUE(shows(text)) << text;
}

struct Cycle {
    int row;
    std::vector<std::string> shown;  // after each tap, in order
    std::vector<int> stored;         // "KEY<row>" after each tap
};

// Every row walks its offered options in list order from its default and wraps to the first;
// each tap is flushed at once.
TEST_F(VariationsDialogScene, EveryRowCyclesThroughItsOptionsAndStoresEachTap) {
    const std::vector<Cycle> cycles = {
        {0,
         {"Play To: 20000", "Play To: 1000", "Play To: 3000", "Play To: 5000", "Play To: 10000"},
         {4, 0, 1, 2, 3}},
        {1, {"Min bank score: 100", "Min bank score: 300", "Min bank score: 0"}, {1, 2, 0}},
        {2,
         {"Three pairs score: 1000", "Three pairs score: 1500", "Three pairs score: 500",
          "Three pairs score: 600", "Three pairs score: 750"},
         {3, 4, 0, 1, 2}},
        {3,
         {"Straight score: 2500", "Straight score: 1000", "Straight score: 1200",
          "Straight score: 1500"},
         {3, 0, 1, 2}},
        {4, {"4-6 Kind score: Doubling", "4-6 Kind score: Adding"}, {1, 0}},
        {5,
         {"3 Farkles Penalty: 1000", "3 Farkles Penalty: 0", "3 Farkles Penalty: 500"},
         {2, 0, 1}},
    };
    openDialog();
    for (const Cycle& cycle : cycles) {
        const std::string key = "KEY" + std::to_string(cycle.row);
        for (size_t i = 0; i < cycle.shown.size(); ++i) {
            // Alternate between the row's icon and its text: both advance the row.
            if (i % 2 == 0)
                tapIcon(cycle.row);
            else
                tapText(cycle.shown[i - 1]);
            EXPECT_TRUE(shows(cycle.shown[i])) << "row " << cycle.row << " tap " << i + 1;
            EXPECT_EQ(storedInt(key, -1), cycle.stored[i]) << key << " tap " << i + 1;
            EXPECT_EQ(takeClicks(), 1);
        }
    }
    EXPECT_TRUE(listener.results.empty());
}

TEST_F(VariationsDialogScene, FourToSixOfAKindSwitchesDoubling) {
    openDialog();
    tapIcon(4);
    EXPECT_TRUE(GameSettings::isDoubling());
    tapIcon(4);
    EXPECT_FALSE(GameSettings::isDoubling());
}

TEST_F(VariationsDialogScene, EveryChangeDeletesTheSavedGameEvenWhenItWrapsBack) {
    openDialog();
    saveAGame();
    tapText("Min bank score: 0");
    EXPECT_FALSE(GameSettings::haveSavedGame());

    // Two taps bring "4-6 Kind score" back to Adding; the game saved between them still goes.
    tapIcon(4);
    saveAGame();
    tapIcon(4);
    EXPECT_TRUE(shows("4-6 Kind score: Adding"));
    EXPECT_FALSE(GameSettings::haveSavedGame());
}

TEST_F(VariationsDialogScene, CloseButtonAndBackKeyCloseWithZeroAndChangeNothing) {
    for (bool byBackKey : {false, true}) {
        listener.results.clear();
        saveAGame();
        VariationsDialog* dialog = openDialog();
        if (byBackKey)
            host->backKey();
        else
            tapInBox(box, 533 - 26, 470 - 28);
        settle();
        ASSERT_EQ(listener.results.size(), 1u) << (byBackKey ? "back key" : "close button");
        EXPECT_EQ(listener.results[0].first, dialog);
        EXPECT_EQ(listener.results[0].second, 0);
        EXPECT_TRUE(GameSettings::haveSavedGame());
        for (int k = 0; k < GameSettings::variationCount; ++k)
            EXPECT_EQ(storedInt("KEY" + std::to_string(k), -1), -1);
        EXPECT_FALSE(shows("Play To: 10000"));
    }
    EXPECT_EQ(takeClicks(), 1);  // the close button's; the back key makes no click
}

// The note at size 17 from x 52 is wider than the panel leaves it: it is scaled down to end
// as far inside the panel as it starts.
TEST_F(VariationsDialogScene, EveryTextStaysInsideThePanel) {
    openDialog();
    expectTextsInsidePanel(box, " Scoring Variations ");
    expectTextsApart(box);
    gfx::Node* warning = host->findLabel(kWarning);
    ASSERT_NE(warning, nullptr);
    gfx::Rect r = worldRect(warning);
    gfx::Rect panel = worldRect(box);
    EXPECT_NEAR(r.minX() - panel.minX(), 52, 0.5);
    EXPECT_NEAR(panel.maxX() - r.maxX(), 52, 0.5);
    EXPECT_NEAR(r.minY() - panel.minY(), 20, 0.5);
    saveScreenshot("VariationsDialog");
}

}  // namespace
}  // namespace frontend::test
