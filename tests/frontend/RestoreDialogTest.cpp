#include <gtest/gtest.h>

#include "DialogSceneTest.h"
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

TEST_F(RestoreDialogScene, TextsSitInsideThePanel) {
    RestoreDialog* dialog = RestoreDialog::create(parent);
    open(dialog);
    expectTextsInsidePanel(dialog->getBox(), "");
    expectTextsApart(dialog->getBox());
    saveScreenshot("restore");
}

}  // namespace
}  // namespace frontend::test
