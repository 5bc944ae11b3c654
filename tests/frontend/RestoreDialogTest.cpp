/*
 * Checks the resume dialog's ways out and the hand-over from it to the players dialog. Taps and
 * the back key close a dialog, and the listener then receives its result code: 100 for a new game,
 * 101 for resuming, 0 for leaving. In the hand-over test the listener itself opens the next dialog
 * from inside that report.
 */
#include <gtest/gtest.h>

#include "DialogSceneTest.h"
#include "frontend/PlayersDialog.h"
#include "frontend/RestoreDialog.h"

namespace frontend::test {
namespace {

using RestoreDialogScene = DialogSceneTest;

TEST_F(RestoreDialogScene, EachWayOutReportsItsCode) {
    struct Case {
        const char* how;
        int result;
        int clicks;
    };
    for (Case c : {Case{"New Game", 100, 1}, Case{"Resume", 101, 1}, Case{"close", 0, 1},
                   Case{"back", 0, 0}}) {
        listener.results.clear();
        RestoreDialog* dialog = RestoreDialog::create(parent);
        open(dialog);
        EXPECT_TRUE(host->findLabelText("Resume saved Game?"));
        std::string how = c.how;
        if (how == "back") {
            host->backKey();
        } else if (how == "close") {
            // Panel centre plus half its size, less 27 each way, is the close button: 735, 453.
            host->tap(512 + 250 - 27, 300 + 180 - 27);
        } else {
            gfx::Node* caption = host->findLabel(how);
            ASSERT_NE(caption, nullptr) << how;
            tapOn(caption->parent());
        }
        EXPECT_EQ(takeClicks(), c.clicks) << how;
        settle();
        ASSERT_EQ(listener.results.size(), 1u) << how;
        EXPECT_EQ(listener.results[0].second, c.result) << how;
    }
}

// As the main menu does: "New Game" in the resume dialog opens the players dialog on the
// same parent from the report; the shelf comes back only when the last dialog has gone.
TEST_F(RestoreDialogScene, NewGameOpensThePlayersDialogFromTheReport) {
    struct Shelf : bv::ShelfControl {
        void showShelf() override { calls += "show "; }
        void hideShelf() override { calls += "hide "; }
        std::string calls;
    } shelf;
    bv::BVBaseDialog::setShelfControl(&shelf);
    struct Opener : bv::DialogListener {
        void onDismiss(bv::BVBaseDialog* dialog, int result) override {
            results.push_back(result);
            // The opener also listens to the players dialog, so the cast keeps that dialog's own
            // report from opening another one.
            if (dynamic_cast<RestoreDialog*>(dialog) && result == RestoreDialog::kNewGame) {
                players = PlayersDialog::create(parent);
                players->setDialogListener(this)->show();
            }
        }
        gfx::Layer* parent = nullptr;
        PlayersDialog* players = nullptr;
        std::vector<int> results;
    } opener;
    opener.parent = parent;
    RestoreDialog* dialog = RestoreDialog::create(parent);
    dialog->setDialogListener(&opener)->show();
    settle();
    tapText("New Game");
    ASSERT_NE(opener.players, nullptr);
    EXPECT_TRUE(opener.players->isShown());
    // The parent must stay untouchable, although the first dialog has already reported its
    // dismissal.
    EXPECT_FALSE(parent->isTouchEnabled());
    EXPECT_TRUE(shows("New Game"));  // the players dialog's title
    // The first hide belongs to the resume dialog; the show and hide after it come from the
    // hand-over, which leaves the shelf hidden.
    EXPECT_EQ(shelf.calls, "hide show hide ");
    tapText("Start");
    // 100 came from the resume dialog and 1 from Start in the players dialog, both through the
    // same listener.
    EXPECT_EQ(opener.results, (std::vector<int>{100, 1}));
    EXPECT_EQ(shelf.calls, "hide show hide show ");
    EXPECT_TRUE(parent->isTouchEnabled());
    // The control is a local object held through a static setter, so it is unset before it goes
    // out of scope.
    bv::BVBaseDialog::setShelfControl(nullptr);
}

TEST_F(RestoreDialogScene, TextsSitInsideThePanel) {
    RestoreDialog* dialog = RestoreDialog::create(parent);
    open(dialog);
    expectTextsInsidePanel(dialog->getBox(), "");
    expectTextsApart(dialog->getBox());
    saveScreenshot("restore");
}

}  // namespace
}  // namespace frontend::test
