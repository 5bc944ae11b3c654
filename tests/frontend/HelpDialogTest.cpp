/*
 * Checks the help dialog: its point table against the rule variations, the scrolling of its rules
 * picture, its two ways of closing and its layout. The point function is tested first by itself,
 * so a wrong table entry can be told from a wrong rule. The other tests open the dialog through
 * the fixture and read its labels, its scroll view and the results its listener recorded.
 */
#include <gtest/gtest.h>

#include "DialogSceneTest.h"
#include "frontend/HelpDialog.h"
#include "gfx/ScrollView.h"
#include "rules/FarkleAI.h"
#include "settings/GameSettings.h"

namespace frontend::test {
namespace {

using HelpDialogScene = DialogSceneTest;

std::string textOf(gfx::Label* label) {
    return label->text();
}

// Three of a kind is the base for both variations. Five sixes start from 600: adding gives one
// more base for each extra die, 600 x 3 = 1800, while doubling gives 600 x 2 x 2 = 2400. At four
// dice the two agree, and below three only ones and fives score.
TEST(HelpTable, PointsAddOrDoubleFromFourOfAKind) {
    struct Case {
        int dice, face;
        int adding, doubling;
    };
    for (Case c : {Case{1, 1, 100, 100}, Case{2, 5, 100, 100}, Case{1, 3, 0, 0}, Case{2, 2, 0, 0},
                   Case{3, 2, 200, 200}, Case{3, 1, 1000, 1000}, Case{4, 4, 800, 800},
                   Case{5, 6, 1800, 2400}, Case{6, 1, 4000, 8000}, Case{6, 5, 2000, 4000}}) {
        EXPECT_EQ(FarkleAI::sameFacePoints(c.dice, c.face, false), c.adding)
            << c.dice << " x " << c.face;
        EXPECT_EQ(FarkleAI::sameFacePoints(c.dice, c.face, true), c.doubling)
            << c.dice << " x " << c.face;
    }
}

// One dialog object is shown three times, held by the RefPtr between showings, so the labels have
// to be refreshed on each show and not only when it is created.
TEST_F(HelpDialogScene, TableFollowsTheVariationsAtEveryShowing) {
    gfx::RefPtr<HelpDialog> dialog(HelpDialog::create(parent));
    open(dialog.get());
    EXPECT_EQ(textOf(dialog->tableLabel(6, 1)), " 4000 ");
    EXPECT_EQ(textOf(dialog->tableLabel(3, 2)), " 200 ");
    EXPECT_EQ(textOf(dialog->tableLabel(2, 5)), " 100 ");
    EXPECT_EQ(textOf(dialog->tableLabel(1, 3)), " 0 ");
    EXPECT_EQ(textOf(dialog->straightLabel()), " 1500 ");
    EXPECT_EQ(textOf(dialog->threePairsLabel()), " 750 ");
    saveScreenshot("help");
    host->backKey();
    settle();

    GameSettings::nextVariation(4);  // Doubling
    GameSettings::nextVariation(3);  // straight 2500
    GameSettings::nextVariation(2);  // three pairs 1000
    open(dialog.get());
    EXPECT_EQ(textOf(dialog->tableLabel(6, 1)), " 8000 ");
    EXPECT_EQ(textOf(dialog->tableLabel(5, 6)), " 2400 ");
    EXPECT_EQ(textOf(dialog->tableLabel(4, 1)), " 2000 ");
    EXPECT_EQ(textOf(dialog->straightLabel()), " 2500 ");
    EXPECT_EQ(textOf(dialog->threePairsLabel()), " 1000 ");
    host->backKey();
    settle();

    // A second step of this variation wraps back to its first value, so six ones fall from 8000 to
    // 4000 again.
    GameSettings::nextVariation(4);  // Adding again
    open(dialog.get());
    EXPECT_EQ(textOf(dialog->tableLabel(6, 1)), " 4000 ");
    EXPECT_EQ(textOf(dialog->tableLabel(5, 6)), " 1800 ");
    // Three showings but two results: the third is still open here.
    ASSERT_EQ(listener.results.size(), 2u);
}

TEST_F(HelpDialogScene, RulesPictureStartsAtItsTopAndScrolls) {
    HelpDialog* dialog = HelpDialog::create(parent);
    open(dialog);
    gfx::ScrollView* view = dialog->rulesView();
    // The lowest offset is the top of the picture, and the offset grows as the reader moves down.
    EXPECT_EQ(view->contentOffset().y, view->minContainerOffset().y);
    EXPECT_LT(view->minContainerOffset().y, 0);  // the picture is taller than the view
    gfx::Rect r = worldRect(view);
    // A finger moving up shows the lower part of the rules.
    host->drag(r.midX(), r.midY() - 100, r.midX(), r.midY() + 100, 0.3f);
    // The drag covers 200 units and the check below asks for more than 150, which leaves room for
    // movement that does not turn into scrolling.
    host->touchEnd(r.midX(), r.midY() + 100);
    host->step(2);
    EXPECT_GT(view->contentOffset().y, view->minContainerOffset().y + 150);
    saveScreenshot("help-scrolled");
    EXPECT_TRUE(listener.results.empty());
}

TEST_F(HelpDialogScene, TheMouseWheelScrollsTheRulesAndNothingBeneathTheDialog) {
    // A scrolling view under the dialog, covering the whole screen.
    gfx::ScrollView* beneath = gfx::ScrollView::create(gfx::Size(1024, 600));
    beneath->container()->setContentSize(gfx::Size(1024, 2000));
    // 2000 units of content in a 600-unit view give offsets from -1400 to 0, so -700 is the middle
    // and a leaked wheel turn would show in both directions.
    beneath->setContentOffset(gfx::Vec2(0, -700));  // free to move either way
    parent->addChild(beneath);
    HelpDialog* dialog = HelpDialog::create(parent);
    open(dialog);
    gfx::ScrollView* view = dialog->rulesView();
    const float top = view->minContainerOffset().y;
    const float under = beneath->contentOffset().y;
    gfx::Rect r = worldRect(view);

    host->wheel(r.midX(), r.midY(), 3);
    host->step(1);
    EXPECT_EQ(view->contentOffset().y, top + 3 * gfx::ScrollView::kWheelStep);
    // Outside the dialog's box the wheel is held back, as touches are.
    host->wheel(40, 300, 3);
    // The centred panel begins at x = 512 - 298.5 = 213.5, so x = 40 is well outside it.
    host->step(1);
    EXPECT_EQ(beneath->contentOffset().y, under);
    EXPECT_EQ(view->contentOffset().y, top + 3 * gfx::ScrollView::kWheelStep);
    host->wheel(r.midX(), r.midY(), -1);
    host->step(1);
    EXPECT_EQ(view->contentOffset().y, top + 2 * gfx::ScrollView::kWheelStep);
    EXPECT_EQ(beneath->contentOffset().y, under);
    saveScreenshot("help-wheel");
    EXPECT_TRUE(listener.results.empty());
}

TEST_F(HelpDialogScene, CloseButtonAndBackKeyCloseWithZero) {
    HelpDialog* dialog = HelpDialog::create(parent);
    open(dialog);
    // The close button sits at (w - 27, h - 27) of the 597 x 475 panel.
    host->tap(512 - 298.5f + 570, 300 - 237.5f + 448);
    // The tap lands at (783.5, 510.5). The click is counted before settling, so it has to come
    // with the tap and not with the end of the exit animation.
    EXPECT_EQ(takeClicks(), 1);
    settle();
    open(HelpDialog::create(parent));
    host->backKey();
    settle();
    ASSERT_EQ(listener.results.size(), 2u);
    EXPECT_EQ(listener.results[0].second, 0);
    EXPECT_EQ(listener.results[1].second, 0);
}

// The title passed to the check must match the label exactly, blanks included; otherwise it would
// be measured against the felt like the other texts.
TEST_F(HelpDialogScene, TitleAndTableSitInsideThePanel) {
    HelpDialog* dialog = HelpDialog::create(parent);
    open(dialog);
    EXPECT_EQ(worldRect(dialog->getBox()).size, gfx::Size(597, 475));
    // Scrolled to the top, the whole table is in view.
    expectTextsInsidePanel(dialog->getBox(), " How to play ");
    expectTextsApart(dialog->getBox());
}

}  // namespace
}  // namespace frontend::test
