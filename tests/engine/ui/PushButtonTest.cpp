#include "UiTestSupport.h"
#include "gfx/Label.h"
#include "gfx/NineSliceSprite.h"
#include "gfx/PushButton.h"

namespace gfx::test {
namespace {

class ScenePushButton : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(writePicture(assetDir + "bt.png", 30, 30, 0xFFE0B040, 4, 0xFF203020));
        button = PushButton::create(NineSliceSprite::create("bt.png", Rect(8, 8, 14, 14)),
                                    Label::create("Go", kSans, 24));
        button->setPreferredSize(Size(200, 60));
        button->setPosition(512, 300);
        button->setOnTouchUpInside([this](PushButton*) { ++fired; });
        layer->addChild(button);
        host->advance(0);
    }
    PushButton* button = nullptr;
    int fired = 0;
};

TEST_F(ScenePushButton, FiresOnTouchUpInsideOnly) {
    host->tap(512, 300);
    EXPECT_EQ(fired, 1);
    host->tap(412 + 2, 270 + 2);  // just inside the corner
    EXPECT_EQ(fired, 2);
    host->tap(700, 300);  // outside
    EXPECT_EQ(fired, 2);

    // Begins inside, ends outside: nothing; the highlight follows the finger.
    host->touchBegin(512, 300);
    EXPECT_TRUE(button->isHighlighted());
    host->touchMove(800, 300);
    EXPECT_FALSE(button->isHighlighted());
    host->touchEnd(800, 300);
    EXPECT_EQ(fired, 2);

    // Begins outside, ends inside: not this button's touch.
    host->touchBegin(800, 300);
    host->touchMove(512, 300);
    host->touchEnd(512, 300);
    EXPECT_EQ(fired, 2);

    // Out and back in again fires.
    host->touchBegin(512, 300);
    host->touchMove(800, 300);
    host->touchMove(520, 310);
    EXPECT_TRUE(button->isHighlighted());
    host->touchEnd(520, 310);
    EXPECT_EQ(fired, 3);
}

TEST_F(ScenePushButton, DisabledOrHiddenButtonDoesNothing) {
    button->setEnabled(false);
    host->tap(512, 300);
    EXPECT_EQ(button->state(), PushButton::State::Disabled);
    button->setEnabled(true);
    layer->setVisible(false);  // an ancestor hidden
    host->tap(512, 300);
    EXPECT_EQ(fired, 0);
}

TEST_F(ScenePushButton, SizeFollowsPreferredSizeAndTitleWhenResizing) {
    EXPECT_EQ(button->contentSize(), Size(200, 60));
    button->setTitleText("A much longer title than before");
    EXPECT_GT(button->contentSize().width, 200);  // grows to fit the title
    button->setAdjustsBackground(false);
    EXPECT_EQ(button->contentSize(), Size(200, 60));
    button->setPreferredSize(Size(46, 42));
    EXPECT_EQ(button->contentSize(), Size(46, 42));
    EXPECT_EQ(button->background(PushButton::State::Normal)->contentSize(), Size(46, 42));
    std::string title;
    ASSERT_TRUE(button->textContent(&title));
    EXPECT_EQ(title, "A much longer title than before");
}

TEST_F(ScenePushButton, BackgroundStretchesWithCornersKept) {
    host->drawFrame();
    // Border colour at the very edge, fill inside; the 4-pixel border is not stretched.
    EXPECT_EQ(pixelAt(413, 300), 0xFF203020u);
    EXPECT_EQ(pixelAt(420, 300), 0xFFE0B040u);
    EXPECT_EQ(pixelAt(512, 271), 0xFF203020u);
    EXPECT_EQ(pixelAt(512, 278), 0xFFE0B040u);
    // Highlighted: darkened while pressed.
    host->touchBegin(512, 300);
    host->drawFrame();
    EXPECT_LT(red(pixelAt(420, 300)), 0xE0);
    host->touchEnd(512, 300);
}

}  // namespace
}  // namespace gfx::test
