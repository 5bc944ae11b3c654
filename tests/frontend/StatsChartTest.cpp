// The statistics dialog's fair-dice page: the farkle rate of the recorded rolls by dice
// rolled, drawn as bars beside the chance of fair dice, with the rolls behind each bar.

#include <regex>
#include <string>

#include "DialogSceneTest.h"
#include "frontend/StatsDialog.h"
#include "gfx/SettingsStore.h"
#include "settings/GameSettings.h"

namespace frontend::test {
namespace {

class StatsChartScene : public DialogSceneTest {
  protected:
    // For n dice: n * 10 rolls of which n farkled (rates 10%, 10%, ...), except 6 dice: 4 of 8.
    void recordRolls() {
        for (int n = 1; n <= 5; ++n)
            for (int i = 0; i < n * 10; ++i) GameSettings::recordRoll(n, i < n);
        for (int i = 0; i < 8; ++i) GameSettings::recordRoll(6, i < 4);
        gfx::SettingsStore::instance().flush();
    }
    // The height of the bar tagged `tag` as the scene dump gives it (size times scale).
    float dumpedHeight(int tag) const {
        const std::string dump = host->dump();
        const std::regex node("\"tag\":" + std::to_string(tag) +
                              ",.*?\"size\":\\{\"width\":[^,]+,\"height\":([^}]+)\\}"
                              ",\"scale\":\\{\"x\":[^,]+,\"y\":([^}]+)\\}");
        std::smatch m;
        if (!std::regex_search(dump, m, node)) return -1;
        return std::stof(m[1]) * std::stof(m[2]);
    }
};

TEST_F(StatsChartScene, BarsStandAtTheirRatesBesideFairDice) {
    recordRolls();
    auto* dialog = StatsDialog::create(parent);
    open(dialog);
    EXPECT_FALSE(shows("Fair dice"));
    tapText("Dice");
    ASSERT_EQ(dialog->page(), StatsDialog::Dice);
    EXPECT_FALSE(shows("Games Played"));

    const float h = StatsDialog::kChartHeight;
    const double rates[6] = {0.1, 0.1, 0.1, 0.1, 0.1, 0.5};
    const char* fair[6] = {"66.67%", "44.44%", "27.78%", "15.74%", "7.72%", "2.31%"};
    const char* rolls[6] = {"10", "20", "30", "40", "50", "8"};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(dumpedHeight(StatsDialog::kRateBarTag + n - 1), rates[n - 1] * h, 0.01);
        EXPECT_NEAR(dumpedHeight(StatsDialog::kFairBarTag + n - 1),
                    GameSettings::fairFarkleChance[n - 1] * h, 0.01);
        EXPECT_TRUE(shows(fair[n - 1]));
        EXPECT_TRUE(shows(rolls[n - 1]));
    }
    // Fewer than 100 rolls behind each bar: whole percentages.
    EXPECT_TRUE(shows("50%"));
    EXPECT_TRUE(shows("10%"));
    EXPECT_FALSE(shows("10.00%"));
    expectTextsInsidePanel(boxOf(dialog), " Statistics ");
    expectTextsApart(boxOf(dialog), 8);
    saveScreenshot("StatsDialogDicePage");

    tapText("Games");
    EXPECT_EQ(dialog->page(), StatsDialog::Figures);
    EXPECT_TRUE(shows("Games Played"));
}

TEST_F(StatsChartScene, RatesFromAHundredRollsShowHundredthsAndTheFiguresStayApart) {
    // From 100 rolls on, rates in hundredths, but an exact share (all farkles) stays whole.
    for (int i = 0; i < 100; ++i) GameSettings::recordRoll(1, true);
    for (int n = 2; n <= 6; ++n)
        for (int i = 0; i < 99 + n; ++i) GameSettings::recordRoll(n, i % 3 != 0);
    gfx::SettingsStore::instance().flush();
    auto* dialog = StatsDialog::create(parent);
    open(dialog);
    tapText("Dice");
    EXPECT_TRUE(shows("100%"));
    EXPECT_TRUE(shows("66.34%"));  // 67 of 101 rolls of two dice
    EXPECT_TRUE(shows("101"));
    expectTextsInsidePanel(boxOf(dialog), " Statistics ");
    expectTextsApart(boxOf(dialog), 8);
    saveScreenshot("StatsDialogDicePageHundredths");
}

TEST_F(StatsChartScene, ResetClearsTheRollCountsAndAnEmptyChartShowsNoRates) {
    recordRolls();
    auto* dialog = StatsDialog::create(parent);
    open(dialog);
    tapText("Dice");
    tapText("Reset");
    tapText("Yes");
    for (const auto& c : GameSettings::getRollCounts()) EXPECT_EQ(c.rolls + c.farkles, 0);
    EXPECT_EQ(storedInt("KEY_ROLLS_6", -1), 0);
    EXPECT_EQ(dialog->page(), StatsDialog::Dice);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(dumpedHeight(StatsDialog::kRateBarTag + n - 1), 0) << n;
    EXPECT_TRUE(shows("0"));
    EXPECT_TRUE(shows("-"));
    EXPECT_TRUE(shows("66.67%"));  // the fair chances stay
    saveScreenshot("StatsDialogDicePageEmpty");
}

TEST_F(StatsChartScene, TheTabsTakeTheFocusRing) {
    auto* dialog = StatsDialog::create(parent);
    open(dialog);
    gfx::KeyEvent e;
    for (const char* name : {"tab", "shift+tab", "shift+tab", "return"}) {
        ASSERT_TRUE(gfx::parseKeyName(name, &e));
        host->key(e);
        settle();
    }
    EXPECT_EQ(dialog->page(), StatsDialog::Dice);
    EXPECT_EQ(takeClicks(), 1);
}

}  // namespace
}  // namespace frontend::test
