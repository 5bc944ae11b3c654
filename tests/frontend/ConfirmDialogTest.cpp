/*
 * Drives a two-button dialog through taps, the back key and window resizes, and checks the result
 * its listener receives as well as the layout of its panel. A test creates the dialog on the
 * fixture's parent, sets its texts, opens it, sends input, then settles the scene before reading
 * the listener's results. The layout tests read the panel's children directly and save screenshots
 * along the way.
 */
#include <gtest/gtest.h>

#include "DialogSceneTest.h"
#include "frontend/ConfirmDialog.h"
#include "gfx/BitmapFontLabel.h"

namespace frontend::test {
namespace {

class ConfirmDialogScene : public DialogSceneTest {
  protected:
    // The dialog's two standard buttons, first then second.
    std::vector<gfx::MenuItem*> buttons(ConfirmDialog* dialog) {
        // The buttons are items of a menu that is a direct child of the panel. With no such menu
        // the list is empty, so callers assert a size of two before indexing.
        for (gfx::Node* child : dialog->getBox()->children())
            if (auto* menu = dynamic_cast<gfx::Menu*>(child)) return menu->items();
        return {};
    }
};

TEST_F(ConfirmDialogScene, FirstButtonReportsOneSecondAndBackKeyZeroAfterAClick) {
    // The second button and the back key both report 0; only the click count, 1 against 0, tells
    // those two rounds apart.
    struct Case {
        const char* how;
        int result;
        int clicks;
    };
    for (Case c : {Case{"first", 1, 1}, Case{"second", 0, 1}, Case{"back", 0, 0}}) {
        // The listener outlives each round, so without this the second round would find two
        // results and fail the size check.
        listener.results.clear();
        ConfirmDialog* dialog = ConfirmDialog::create(parent, "Reset Statistics?");
        dialog->setButtonTexts("Yes", "Cancel");
        open(dialog);
        std::vector<gfx::MenuItem*> items = buttons(dialog);
        ASSERT_EQ(items.size(), 2u);
        // Wrapping one side in std::string compares the characters; two const char pointers would
        // compare addresses.
        if (c.how == std::string("back"))
            host->backKey();
        else
            tapOn(items[c.how == std::string("first") ? 0 : 1]);
        EXPECT_EQ(takeClicks(), c.clicks) << c.how;
        settle();
        // Exactly one result: a dialog that reported both on the tap and on closing would fail
        // here.
        ASSERT_EQ(listener.results.size(), 1u) << c.how;
        EXPECT_EQ(listener.results[0].second, c.result) << c.how;
        EXPECT_EQ(listener.results[0].first, dialog);
    }
}

TEST_F(ConfirmDialogScene, ButtonsWithoutCaptionsStillClose) {
    ConfirmDialog* dialog = ConfirmDialog::create(parent, "Sure?");
    open(dialog);
    std::vector<gfx::MenuItem*> items = buttons(dialog);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_LT(items[0]->x(), items[1]->x());
    for (gfx::MenuItem* item : items) {
        // Starts as something other than the expected empty text, so the check passes only if the
        // label really overwrites it.
        std::string text = "?";
        ASSERT_EQ(item->children().size(), 1u);
        item->children()[0]->textContent(&text);
        EXPECT_EQ(text, "");
    }
    tapOn(items[0]);
    settle();
    ASSERT_EQ(listener.results.size(), 1u);
    EXPECT_EQ(listener.results[0].second, 1);
}

TEST_F(ConfirmDialogScene, WindowResizedUnderTheDialogKeepsItsPanelInProportionAndLive) {
    ConfirmDialog* dialog = ConfirmDialog::create(parent, "Game over!\nPlay again?");
    dialog->setButtonTexts("Home", "Replay");
    open(dialog);
    host->resize(2048, 600);
    // On a surface twice the 1024 design width the panel is halved across, 1024 / 2048 = 0.5,
    // while the height still matches at 600 / 600 = 1.
    EXPECT_FLOAT_EQ(dialog->getBox()->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(dialog->getBox()->scaleY(), 1);
    saveScreenshot("ConfirmDialogScene.Resized2048x600");
    host->resize(1024, 1200);
    EXPECT_FLOAT_EQ(dialog->getBox()->scaleX(), 1);
    // Now the height is the doubled side, 600 / 1200 = 0.5, and the horizontal scale has to return
    // to 1 rather than build on the earlier resize.
    EXPECT_FLOAT_EQ(dialog->getBox()->scaleY(), 0.5f);
    saveScreenshot("ConfirmDialogScene.Resized1024x1200");
    std::vector<gfx::MenuItem*> items = buttons(dialog);
    ASSERT_EQ(items.size(), 2u);
    // Tapping after both resizes shows that the button still responds at its new place.
    tapOn(items[1]);
    settle();
    ASSERT_EQ(listener.results.size(), 1u);
    EXPECT_EQ(listener.results[0].second, 0);
}

TEST_F(ConfirmDialogScene, TwoLineMessageIsCentredLineByLineInsideThePanel) {
    ConfirmDialog* dialog =
        ConfirmDialog::create(parent, "Player \"Spiderbot\" wins!\nScore: 10250 points ");
    dialog->setButtonTexts("Home", "Replay");
    open(dialog);
    gfx::BitmapFontLabel* message = nullptr;
    // No break, so the last matching direct child is kept.
    for (gfx::Node* child : dialog->getBox()->children())
        if (auto* label = dynamic_cast<gfx::BitmapFontLabel*>(child)) message = label;
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->lineWidth(), 400);
    EXPECT_EQ(message->alignment(), gfx::TextAlign::Center);
    EXPECT_EQ(message->position(), gfx::Vec2(230, 190));
    expectTextsInsidePanel(dialog->getBox(), "");
    expectTextsApart(dialog->getBox());
    EXPECT_TRUE(host->findLabelText("Home"));
    EXPECT_TRUE(host->findLabelText("Replay"));
    saveScreenshot("confirm");
}

TEST_F(ConfirmDialogScene, ADetailSitsBetweenTheMessageAndTheButtonsWithoutTouchingEither) {
    ConfirmDialog* dialog =
        ConfirmDialog::create(parent, "Player \"Spiderbot\" wins!\nScore: 10250 points ");
    dialog->setButtonTexts("Home", "Replay");
    dialog->setDetail(
        "1. Spiderbot  10250\n2. Player 1  9800\n3. Dreambot  7600\n4. Superbot  -500");
    open(dialog);
    EXPECT_TRUE(host->findLabelText("3. Dreambot  7600"));
    expectTextsInsidePanel(dialog->getBox(), "");
    expectTextsApart(dialog->getBox());
    // Clear of the buttons too.
    gfx::Rect detail;
    // The detail is looked up as a gfx::Label, the message as a gfx::BitmapFontLabel. Buttons sit
    // one level deeper, inside the menu, hence the comparison in world rectangles.
    for (gfx::Node* child : dialog->getBox()->children())
        if (auto* label = dynamic_cast<gfx::Label*>(child)) detail = worldRect(label);
    for (gfx::MenuItem* button : buttons(dialog))
        EXPECT_FALSE(worldRect(button).intersects(detail));
    saveScreenshot("confirm-detail");

    // Without a detail the message is back where it was.
    dialog->setDetail("");
    gfx::BitmapFontLabel* message = nullptr;
    for (gfx::Node* child : dialog->getBox()->children())
        if (auto* label = dynamic_cast<gfx::BitmapFontLabel*>(child)) message = label;
    ASSERT_NE(message, nullptr);
    // The same position the two-line message test expects of a dialog that never had a detail.
    EXPECT_EQ(message->position(), gfx::Vec2(230, 190));
    EXPECT_FALSE(host->findLabelText("3. Dreambot  7600"));
}

}  // namespace
}  // namespace frontend::test
