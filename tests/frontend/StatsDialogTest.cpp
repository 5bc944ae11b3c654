// The statistics dialog on the headless platform: both groups' figures in their columns, the
// reset asked through a confirmation, and the ways it closes.

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "DialogSceneTest.h"
#include "frontend/ConfirmDialog.h"
#include "frontend/StatsDialog.h"
#include "settings/GameSettings.h"

namespace frontend::test {
namespace {

// Centre lines of the two value columns and the heights of the four rows, in box units.
const float kPlayersX = 325;
const float kBotsX = 445;
const float kRowY[] = {320, 260, 200, 140};

class StatsDialogScene : public DialogSceneTest {
  protected:
    StatsDialog* openDialog() {
        StatsDialog* dialog = StatsDialog::create(parent);
        open(dialog);
        box = dialog ? dialog->getBox() : nullptr;
        return dialog;
    }
    // Humans: 6 games, 2 wins, 50000 points (average 8333); computers: 4 games, 1 win, 18000
    // points (average 4500). Seat 0 is human and seat 1 a computer on a fresh install.
    void playSomeGames() {
        GameSettings::setStats(3, 0, 25000, 0, 0);
        GameSettings::setStats(3, 0, 25000, 0, 0);
        GameSettings::setStats(0, 4, 0, 18000, 1);
    }
    // The text of the label centred at (x, y) of the panel ("" when none is).
    std::string textAt(float x, float y) {
        std::string found;
        std::function<void(gfx::Node*)> visit = [&](gfx::Node* node) {
            std::string text;
            if (node != box && node->textContent(&text)) {
                gfx::Rect r = worldRect(node);
                gfx::Vec2 centre = box->toLocal(gfx::Vec2(r.midX(), r.midY()));
                if (std::abs(centre.x - x) < 0.5f && std::abs(centre.y - y) < 0.5f) found = text;
            }
            for (gfx::Node* child : node->children()) visit(child);
        };
        visit(box);
        return found;
    }
    void expectFigures(const std::vector<std::string>& players,
                       const std::vector<std::string>& bots) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(textAt(kPlayersX, kRowY[k]), players[k]) << "players, row " << k;
            EXPECT_EQ(textAt(kBotsX, kRowY[k]), bots[k]) << "bots, row " << k;
        }
    }
    // The confirmation opened over this dialog, if it shows.
    bool asks() const { return shows("Reset Statistics?"); }

    gfx::Node* box = nullptr;
};

TEST_F(StatsDialogScene, FreshInstallShowsZeroEverywhere) {
    openDialog();
    for (const char* text : {" Statistics ", "Players", "Bots", "Games Played ", "Wins ",
                             "Total Score ", "Average Score "})
        EXPECT_TRUE(shows(text)) << text;
    expectFigures({" 0 ", " 0 ", " 0 ", " 0 "}, {" 0 ", " 0 ", " 0 ", " 0 "});
}

TEST_F(StatsDialogScene, HumansAndComputersSitInTheirColumns) {
    playSomeGames();
    openDialog();
    expectFigures({" 6 ", " 2 ", " 50000 ", " 8333 "}, {" 4 ", " 1 ", " 18000 ", " 4500 "});
}

// The column header is two words, each centred over its column of figures.
TEST_F(StatsDialogScene, HeaderWordsSitOverTheirColumns) {
    openDialog();
    EXPECT_EQ(textAt(kPlayersX, 375), "Players");
    EXPECT_EQ(textAt(kBotsX, 375), "Bots");
}

TEST_F(StatsDialogScene, ResetHappensOnlyWhenConfirmed) {
    playSomeGames();
    openDialog();
    const std::vector<std::string> players = {" 6 ", " 2 ", " 50000 ", " 8333 "};
    const std::vector<std::string> bots = {" 4 ", " 1 ", " 18000 ", " 4500 "};

    tapText("Reset");
    ASSERT_TRUE(asks());
    EXPECT_TRUE(shows("Yes"));
    saveScreenshot("ResetQuestionOverStats");
    tapText("Cancel");
    EXPECT_FALSE(asks());
    expectFigures(players, bots);
    EXPECT_EQ(storedInt("KEY_GAMES_PLAYED_PLAYER", -1), 6);

    tapText("Reset");
    ASSERT_TRUE(asks());
    host->backKey();  // closes the confirmation only
    settle();
    EXPECT_FALSE(asks());
    expectFigures(players, bots);
    EXPECT_TRUE(shows(" Statistics "));

    tapText("Reset");
    tapText("Yes");
    EXPECT_FALSE(asks());
    EXPECT_TRUE(shows(" Statistics "));
    expectFigures({" 0 ", " 0 ", " 0 ", " 0 "}, {" 0 ", " 0 ", " 0 ", " 0 "});
    for (const char* key : {"KEY_GAMES_PLAYED_PLAYER", "KEY_GAMES_PLAYED_DEVICE", "KEY_WINS_PLAYER",
                            "KEY_WINS_DEVICE", "KEY_TOTAL_SCORE_PLAYER", "KEY_TOTAL_SCORE_DEVICE"})
        EXPECT_EQ(storedInt(key, -1), 0) << key;
    EXPECT_TRUE(listener.results.empty()) << "the statistics dialog stayed open throughout";
    EXPECT_EQ(takeClicks(), 5);  // three Resets, Cancel and Yes; the back key makes none
}

// The question's panel reaches over the tops of "Reset" and "Close" beneath it. A tap there,
// where the question has no button, must not press them: the statistics stay inert.
TEST_F(StatsDialogScene, ItsButtonsStayInertUnderTheResetQuestion) {
    playSomeGames();
    StatsDialog* dialog = openDialog();
    tapText("Reset");
    ConfirmDialog* question = nullptr;
    for (gfx::Node* child : dialog->children())
        if (auto* found = dynamic_cast<ConfirmDialog*>(child)) question = found;
    ASSERT_NE(question, nullptr);
    takeClicks();

    for (const char* caption : {"Close", "Reset"}) {
        gfx::Node* label = host->findLabel(caption);
        ASSERT_NE(label, nullptr) << caption;
        gfx::Rect overlap = worldRect(label->parent()).intersection(worldRect(question->getBox()));
        ASSERT_GT(overlap.size.height, 0) << caption;
        host->tap(overlap.midX(), overlap.midY());
        settle();
        ASSERT_TRUE(listener.results.empty()) << caption;
        EXPECT_TRUE(question->isShown()) << caption;
        int questions = 0;
        for (gfx::Node* child : dialog->children())
            if (dynamic_cast<ConfirmDialog*>(child)) ++questions;
        EXPECT_EQ(questions, 1) << caption;
    }
    EXPECT_EQ(takeClicks(), 0);

    tapText("Yes");
    expectFigures({" 0 ", " 0 ", " 0 ", " 0 "}, {" 0 ", " 0 ", " 0 ", " 0 "});
    tapText("Close");  // live again once the question has gone
    ASSERT_EQ(listener.results.size(), 1u);
    EXPECT_EQ(listener.results[0].second, 0);
}

TEST_F(StatsDialogScene, BothCloseButtonsAndTheBackKeyCloseWithZero) {
    const struct {
        const char* how;
        float x, y;  // in the panel; the back key when negative
    } ways[] = {{"Close", 533 / 2.0f + 123, 56}, {"corner", 507, 442}, {"back key", -1, -1}};
    for (const auto& way : ways) {
        listener.results.clear();
        StatsDialog* dialog = openDialog();
        if (way.x < 0)
            host->backKey();
        else
            tapInBox(box, way.x, way.y);
        settle();
        ASSERT_EQ(listener.results.size(), 1u) << way.how;
        EXPECT_EQ(listener.results[0].first, dialog) << way.how;
        EXPECT_EQ(listener.results[0].second, 0) << way.how;
        EXPECT_FALSE(shows(" Statistics ")) << way.how;
    }
}

TEST_F(StatsDialogScene, EveryTextStaysInsideThePanel) {
    // Figures of a long life: eight-digit totals must still stay apart.
    GameSettings::setStats(9999, 9999, 99999999, 99999999, 0);
    openDialog();
    expectTextsInsidePanel(box, " Statistics ");
    expectTextsApart(box);
    saveScreenshot("StatsDialog");
}

// What the dialog says is what it shows: every figure said, in the order said, is the text of
// the label in its place, on both pages, for figures that tell their rows apart.
TEST_F(StatsDialogScene, EveryFigureIsSaidAsItIsShown) {
    // Seven human seat-games, one won; three computer seat-games, one won: no two rows alike.
    GameSettings::setStats(4, 3, 23456, 31000, 0);
    GameSettings::setStats(3, 0, 9100, 0, 1);
    for (int i = 0; i < 150; ++i) GameSettings::recordRoll(6, i < 4);
    for (int i = 0; i < 9; ++i) GameSettings::recordRoll(2, i < 5);
    GameSettings::recordRoll(1, true);
    StatsDialog* dialog = openDialog();
    std::vector<std::string> shown;
    for (int k = 0; k < 4; ++k) shown.push_back(textAt(kPlayersX, kRowY[k]));
    for (int k = 0; k < 4; ++k) shown.push_back(textAt(kBotsX, kRowY[k]));
    std::vector<std::string> said;
    const std::string intro = dialog->spokenIntro();
    const std::regex number("-?[0-9]+");
    for (auto it = std::sregex_iterator(intro.begin(), intro.end(), number);
         it != std::sregex_iterator(); ++it)
        said.push_back(" " + it->str() + " ");
    EXPECT_EQ(said, shown) << intro;
    EXPECT_EQ(shown[3], " " + std::to_string(32556 / 7) + " ");

    // The dice page: rolls, the rate and the fair chance of each column, as its labels show them.
    tapText("Dice");
    const std::string dice = StatsDialog::spokenDice();
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const float middle = 112 + 66 * (n - 1) + 23;
        const std::string rolls = textAt(middle, 126), rate = textAt(middle, 174),
                          fair = textAt(middle, 150);
        const std::string column = std::to_string(n) + (n == 1 ? " die: " : " dice: ");
        const size_t at = dice.find(column);
        ASSERT_NE(at, std::string::npos) << dice;
        const std::string part = dice.substr(at, dice.find(';', at) - at);
        EXPECT_NE(part.find(" of " + rolls + " rolls"), std::string::npos) << part;
        if (rate != "-") {
            EXPECT_NE(part.find(", " + rate + ","), std::string::npos) << part;
        }
        EXPECT_NE(part.find("fair dice " + fair), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace frontend::test
