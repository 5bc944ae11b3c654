// The dialogs over values a damaged or edited store holds: a name no player could type, figures
// no games could give. Each shows the default in its place, inside its box, and says it so.

#include <climits>
#include <regex>
#include <string>

#include "DialogSceneTest.h"
#include "frontend/PlayersDialog.h"
#include "frontend/StatsDialog.h"
#include "gfx/SettingsStore.h"
#include "gfx/Speech.h"
#include "settings/GameSettings.h"

namespace frontend::test {
namespace {

class StoredValuesDialogs : public DialogSceneTest {
  protected:
    gfx::SettingsStore& store() { return gfx::SettingsStore::instance(); }
    // Height of the bar tagged `tag` in the scene dump (size times scale).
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

// A stored name of a million characters would make a label texture millions of pixels wide;
// one with a line break would spill out of its box.
TEST_F(StoredValuesDialogs, ANameNoPlayerCouldTypeShowsAsNoName) {
    GameSettings::storeDeviceNames();
    GameSettings::setPlayersCount(3);
    store().setString("KEY_PLAYER_0", std::string(1000000, 'W'));
    store().setString("KEY_PLAYER_2", "Ann\nBob");
    store().flush();
    PlayersDialog* dialog = PlayersDialog::create(parent);
    open(dialog);
    for (int seat : {0, 2}) {
        EXPECT_EQ(dialog->nameLabel(seat)->text(), "Enter Name") << seat;
        EXPECT_EQ(dialog->nameField(seat)->text(), "") << seat;
        EXPECT_LT(worldRect(dialog->nameLabel(seat)).maxX(),
                  worldRect(dialog->clearButton(seat)).minX())
            << seat;
    }
    expectTextsInsidePanel(dialog->getBox(), " New Game ");
}

// Games -1 with a total of INT_MIN (INT_MIN / -1 ends a program), more farkles than rolls, a
// negative count: the dialog shows none of them, and no bar leaves the chart.
TEST_F(StoredValuesDialogs, FiguresNoGamesCouldGiveShowAsNone) {
    store().setInt("KEY_GAMES_PLAYED_PLAYER", -1);
    store().setInt("KEY_TOTAL_SCORE_PLAYER", INT_MIN);
    store().setInt("KEY_GAMES_PLAYED_DEVICE", 2);
    store().setInt("KEY_WINS_DEVICE", 1);
    store().setInt("KEY_TOTAL_SCORE_DEVICE", 12000);
    store().setInt("KEY_ROLLS_3", 10);
    store().setInt("KEY_ROLL_FARKLES_3", 20);
    store().setInt("KEY_ROLLS_4", 10);
    store().setInt("KEY_ROLL_FARKLES_4", -10);
    store().flush();
    auto& recorder = gfx::Speech::startRecorder();
    gfx::Speech::instance().setEnabled(true);
    StatsDialog* dialog = StatsDialog::create(parent);
    open(dialog);
    EXPECT_NE(dialog->spokenIntro().find("Players: 0 games played, 0 wins, total score 0, average "
                                         "score 0; Bots: 2 games played, 1 win, total score "
                                         "12000, average score 6000"),
              std::string::npos)
        << dialog->spokenIntro();
    tapText("Dice");
    for (int n : {3, 4}) {
        EXPECT_NEAR(dumpedHeight(StatsDialog::kRateBarTag + n - 1), 0, 0.01) << n;
    }
    EXPECT_FALSE(shows("200%"));
    EXPECT_FALSE(shows("-100%"));
    expectTextsInsidePanel(boxOf(dialog), " Statistics ");
    (void)recorder;
    gfx::Speech::shutdown();
}

}  // namespace
}  // namespace frontend::test
