// The dialog base on the headless platform: entry and exit animations, modality over the
// parent layer, the touch claiming rule, the back key, the single report and the shelf calls.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessSceneTest.h"
#include "framework/BVBaseDialog.h"
#include "framework/DialogLook.h"
#include "gfx/BMFont.h"
#include "gfx/Layer.h"
#include "gfx/Log.h"
#include "gfx/Menu.h"
#include "gfx/NotificationCenter.h"
#include "gfx/Paths.h"
#include "gfx/Sprite.h"

namespace bv {
namespace {

using gfx::Vec2;

// The pointer is for comparing only: it does not keep the dialog alive, and the dialog may be gone
// when a test looks at the report.
struct Report {
    BVBaseDialog* dialog;
    int result;
};

class RecordingListener : public DialogListener {
  public:
    void onDismiss(BVBaseDialog* dialog, int result) override {
        // Stored before the hook runs, so the report is already on record when `then` opens
        // another dialog.
        reports.push_back({dialog, result});
        if (then) then(dialog, result);
    }
    std::vector<Report> reports;
    std::function<void(BVBaseDialog*, int)> then;
};

// Both calls go into one list, which keeps their order across several dialogs.
class RecordingShelf : public ShelfControl {
  public:
    void showShelf() override { calls.push_back("show"); }
    void hideShelf() override { calls.push_back("hide"); }
    std::vector<std::string> calls;
};

// The screen under the dialogs: counts its own touches and back keys, and holds a menu item
// at kOutside, beside the dialogs' panel.
class ParentLayer : public gfx::Layer {
  public:
    static ParentLayer* create() {
        return gfx::createWith(new ParentLayer, [](ParentLayer* l) { return l->init(); });
    }
    bool init() override {
        if (!gfx::Layer::init()) return false;
        setTouchEnabled(true);
        setBackKeyEnabled(true);
        auto* cover = gfx::LayerColor::create(gfx::Color4B(40, 90, 40, 255));
        gfx::Sprite* picture = gfx::Sprite::create("menu/bt.png");
        // A picture that does not load makes init() fail, which SetUp catches as a null parent.
        if (!cover || !picture) return false;
        addChild(cover, -1);
        item = gfx::PictureItem::createWithNodes(picture, nullptr, nullptr,
                                                 [this](gfx::MenuItem*) { ++itemTaps; });
        item->setPosition(150, 100);
        gfx::Menu* menu = gfx::Menu::create({item});
        addChild(menu);
        return true;
    }
    bool touchBegan(const gfx::Touch&) override {
        ++touches;
        // The touch is counted but not claimed, so counting does not keep it from other receivers.
        return false;
    }
    void backKeyPressed() override { ++backKeys; }
    gfx::PictureItem* item = nullptr;
    int itemTaps = 0;
    int touches = 0;
    int backKeys = 0;
};

class BVBaseDialogScene : public gfx::test::HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        // Must come before the parent is created, as its init() loads a picture from this
        // directory.
        gfx::Paths::addAssetDir(std::string(FARKLE_ASSET_DIR) + "/");
        BVBaseDialog::setShelfControl(&shelf);
        parent = ParentLayer::create();
        ASSERT_NE(parent, nullptr);
        scene->addChild(parent);
    }
    void TearDown() override {
        // The dialog class holds the shelf through a static pointer, which would outlast this
        // fixture. It is cleared first, so nothing torn down below calls the shelf either.
        BVBaseDialog::setShelfControl(nullptr);
        saveFrameIfFailed();
        host.reset();
        scene = nullptr;
        gfx::BMFont::clearCache();
        HeadlessSceneTest::TearDown();
    }

    // A panel of "dialogs/confirm.png" (460 x 300) with one standard button that dismisses
    // with `code`.
    BVBaseDialog* makeDialog(int code, BVBaseDialog::Transition transition = BVBaseDialog::Pop) {
        gfx::Sprite* box = gfx::Sprite::create("dialogs/confirm.png");
        BVBaseDialog* dialog = BVBaseDialog::create(parent, box, transition);
        // The callback holds the dialog by plain pointer. The button sits inside the dialog's own
        // box, so a counted pointer here would close a circle and neither would ever be released.
        gfx::PictureItem* button = DialogLook::standardButton(
            "OK", [dialog, code](gfx::MenuItem*) { dialog->dismiss(code); });
        // Half of the panel's width of 460. With the panel's corner at (282, 150) on screen, the
        // button lands on (512, 210), which is kOnButton.
        button->setPosition(230, 60);
        gfx::Menu* menu = gfx::Menu::create({button});
        menu->setPosition(0, 0);
        box->addChild(menu);
        dialog->setDialogListener(&listener);
        return dialog;
    }

    ParentLayer* parent = nullptr;
    RecordingListener listener;
    RecordingShelf shelf;
};

// Screen points: the panel spans x 282..742, y 150..450 once shown; its button sits at
// (512, 150 + 60). The parent's item spans x 18..282, y 62..138.
const Vec2 kOnButton(512, 210);
const Vec2 kOutside(100, 100);

// With a delay of 0.5 s and a pop of 0.25 s, the looks fall at 0.45 s (still waiting), 0.6 s
// (popping), 0.8 s (panel in place) and 0.9 s (backdrop at its full opacity). The parent loses its
// input between the second and the third look, when the pop is over.
TEST_F(BVBaseDialogScene, ShowWaitsItsDelayThenPopsAndMakesTheParentInert) {
    BVBaseDialog* dialog = makeDialog(1);
    dialog->show(0.5f);
    EXPECT_EQ(dialog->parent(), parent);
    EXPECT_EQ(dialog->zOrder(), BVBaseDialog::kZOrder);
    host->step(0.45f);
    EXPECT_EQ(dialog->opacity(), 0);
    EXPECT_EQ(dialog->getBox()->scaleX(), 0);
    EXPECT_TRUE(parent->isTouchEnabled());
    host->step(0.15f);  // inside the pop: the parent still takes input
    EXPECT_GT(dialog->getBox()->scaleX(), 0);
    EXPECT_TRUE(parent->isTouchEnabled());
    host->step(0.2f);
    EXPECT_FLOAT_EQ(dialog->getBox()->scaleX(), 1);
    EXPECT_FLOAT_EQ(dialog->getBox()->scaleY(), 1);
    EXPECT_EQ(dialog->getBox()->position(), Vec2(512, 300));
    EXPECT_FALSE(parent->isTouchEnabled());
    EXPECT_FALSE(parent->isBackKeyEnabled());
    host->step(0.1f);
    EXPECT_EQ(dialog->opacity(), 160);
    EXPECT_EQ(shelf.calls, std::vector<std::string>{"hide"});
}

// The call is due at 0.45 s, between the looks at 0.4 s and 0.5 s. Recording the parent's state at
// each call checks two things at once: one entry means it was called once, and `true` means the
// parent was still live.
TEST_F(BVBaseDialogScene, TargetVariantCallsTheSelectorJustBeforeTheDialogTurnsModal) {
    BVBaseDialog* dialog = makeDialog(1);
    std::vector<bool> parentLiveAtCall;
    gfx::Ref* seen = nullptr;
    dialog->show(
        parent,
        [&](gfx::Ref* target) {
            seen = target;
            parentLiveAtCall.push_back(parent->isTouchEnabled());
        },
        0.2f);
    host->step(0.4f);
    EXPECT_TRUE(parentLiveAtCall.empty());  // 0.2 s delay + 0.25 s pop
    host->step(0.1f);
    EXPECT_EQ(parentLiveAtCall, std::vector<bool>{true});
    EXPECT_EQ(seen, parent);
    EXPECT_FALSE(parent->isTouchEnabled());
}

TEST_F(BVBaseDialogScene, BackKeyClosesWithZeroAfterTheParentIsLiveAgain) {
    BVBaseDialog* dialog = makeDialog(1);
    bool parentLiveAtReport = false;
    // The state is read inside the report, because what matters is what a listener finds when it
    // is called. After the step it could have changed.
    listener.then = [&](BVBaseDialog*, int) {
        parentLiveAtReport =
            parent->isTouchEnabled() && parent->isBackKeyEnabled() && dialog->parent() == nullptr;
    };
    dialog->show();
    host->step(0.4f);
    EXPECT_TRUE(host->backKey());
    // The dialog took the key, so the parent beneath did not count it.
    EXPECT_EQ(parent->backKeys, 0);
    EXPECT_TRUE(listener.reports.empty());  // not before the dialog has gone
    host->step(0.3f);
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].result, 0);
    EXPECT_TRUE(parentLiveAtReport);
    EXPECT_EQ(shelf.calls, (std::vector<std::string>{"hide", "show"}));
    // The parent has the back key again.
    host->backKey();
    EXPECT_EQ(parent->backKeys, 1);
}

TEST_F(BVBaseDialogScene, TouchOutsideThePanelIsSwallowedAndButtonsStillWork) {
    // Tapped once without a dialog to prove that this spot hits the parent's item. Otherwise the
    // unchanged count further down would show nothing.
    host->tap(kOutside.x, kOutside.y);
    ASSERT_EQ(parent->itemTaps, 1);
    parent->touches = 0;
    BVBaseDialog* dialog = makeDialog(7);
    dialog->show();
    host->step(0.4f);
    host->tap(kOutside.x, kOutside.y);
    // Long enough for a hide to finish, so a dismissal started by mistake would have been reported
    // by now.
    host->step(0.3f);
    EXPECT_EQ(parent->itemTaps, 1);
    EXPECT_EQ(parent->touches, 0);
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_TRUE(dialog->isShown());
    host->tap(kOnButton.x, kOnButton.y);
    host->step(0.3f);
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].result, 7);
    EXPECT_EQ(parent->itemTaps, 1);
}

TEST_F(BVBaseDialogScene, PanelButtonsAnswerBeforeTheMenusBeneath) {
    // A menu item of the parent lying under the whole panel.
    int beneath = 0;
    gfx::PictureItem* under = DialogLook::standardButton("", [&](gfx::MenuItem*) { ++beneath; });
    // Scaled to 460 x 300 and centred, the item covers the same area as the panel.
    under->setScale(460 / under->contentSize().width, 300 / under->contentSize().height);
    under->setPosition(512, 300);
    parent->addChild(gfx::Menu::create({under}));
    BVBaseDialog* dialog = makeDialog(8);
    dialog->show();
    host->step(0.4f);
    // A spot of the panel without an item is not the dialog's: the menu beneath takes it, as
    // the parent's own touch switch does not reach its menus.
    host->tap(330, 420);
    EXPECT_EQ(beneath, 1);
    EXPECT_TRUE(dialog->isShown());
    host->tap(kOnButton.x, kOnButton.y);
    host->step(0.3f);
    // Still 1: where the panel's button and the stretched item overlap, only the button answers.
    EXPECT_EQ(beneath, 1);
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].result, 8);
}

TEST_F(BVBaseDialogScene, AMenuAsTheBoxLetsTouchesOnItsItemsThrough) {
    int taps = 0;
    gfx::PictureItem* item = DialogLook::closeButton([&](gfx::MenuItem*) { ++taps; });
    item->setPosition(100, 0);
    gfx::Menu* box = gfx::Menu::create({item});
    BVBaseDialog* dialog = BVBaseDialog::create(parent, box);
    dialog->setDialogListener(&listener)->show();
    host->step(0.4f);
    // The menu sits at the centre; its item 100 units to the right.
    host->tap(612, 300);
    EXPECT_EQ(taps, 1);
    host->tap(512, 300);  // the menu's origin, on no item: claimed
    host->tap(700, 500);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(parent->itemTaps, 0);
}

// Only the menu's items let a touch through: a picture the menu carries besides its items is
// no item, and a touch on it is claimed rather than passed to the parent's item beneath.
TEST_F(BVBaseDialogScene, AMenuAsTheBoxClaimsTouchesOnChildrenThatAreNoItems) {
    gfx::Menu* box = gfx::Menu::create({DialogLook::closeButton()});
    gfx::Sprite* decoration = gfx::Sprite::create("menu/bt.png");
    ASSERT_NE(decoration, nullptr);
    // A child's position counts from the menu's origin, which is at (512, 300) once shown. So (100
    // - 512, 100 - 300) = (-412, -200) puts the picture on kOutside.
    decoration->setPosition(kOutside.x - 512, kOutside.y - 300);  // over the parent's item
    box->addChild(decoration);
    BVBaseDialog* dialog = BVBaseDialog::create(parent, box);
    dialog->setDialogListener(&listener)->show();
    host->step(0.4f);
    host->tap(kOutside.x, kOutside.y);
    EXPECT_EQ(parent->itemTaps, 0);
}

TEST_F(BVBaseDialogScene, ShownTwiceRepeatsTheWholeEntryAndReportsEachTime) {
    // Leaving the parent drops the parent's reference, so the test holds its own to be able to
    // show the dialog again.
    gfx::RefPtr<BVBaseDialog> dialog(makeDialog(3));
    for (int round = 0; round < 2; ++round) {
        dialog->show();
        host->step(0.01f);
        // Just 0.01 s into the entry. A scale of 1 or an opacity of 160 left over from the first
        // round would fail here.
        EXPECT_LT(dialog->getBox()->scaleX(), 0.5f) << round;
        EXPECT_LT(dialog->opacity(), 40) << round;
        host->step(0.4f);
        EXPECT_FALSE(parent->isTouchEnabled()) << round;
        host->tap(kOnButton.x, kOnButton.y);
        host->step(0.3f);
        EXPECT_EQ(dialog->parent(), nullptr) << round;
        EXPECT_TRUE(parent->isTouchEnabled()) << round;
    }
    ASSERT_EQ(listener.reports.size(), 2u);
    EXPECT_EQ(listener.reports[1].result, 3);
    EXPECT_EQ(shelf.calls, (std::vector<std::string>{"hide", "show", "hide", "show"}));
}

TEST_F(BVBaseDialogScene, EveryShowingReportsExactlyOnce) {
    BVBaseDialog* dialog = makeDialog(1);
    dialog->show();
    host->step(0.4f);
    dialog->dismiss(5);
    host->step(0.05f);
    // The first dismissal decides the result: neither this 6 nor the back key's 0 may replace the
    // 5 or add a second report.
    dialog->dismiss(6);  // while the first hide runs
    host->backKey();
    host->step(0.5f);
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].result, 5);

    // A dismiss during the show animation replaces it and still reports once.
    BVBaseDialog* early = makeDialog(1);
    early->show();
    host->step(0.1f);
    early->dismiss(9);
    host->step(0.5f);
    ASSERT_EQ(listener.reports.size(), 2u);
    EXPECT_EQ(listener.reports[1].result, 9);
    // Dismissed at 0.1 s, before the pop had ended. The end of the pop, which turns the parent's
    // input off, must not come later and leave the parent dead with no dialog over it.
    EXPECT_TRUE(parent->isTouchEnabled());
}

TEST_F(BVBaseDialogScene, TwoDialogsOnOneParentShowTheShelfOnlyWhenTheLastLeaves) {
    BVBaseDialog* first = makeDialog(1);
    first->show();
    host->step(0.4f);
    BVBaseDialog* second = makeDialog(2);
    second->show();
    host->step(0.4f);
    // Each showing hides the shelf, even if it is hidden already, but only the departure of the
    // last dialog shows it again. The calls are therefore not paired.
    EXPECT_EQ(shelf.calls, (std::vector<std::string>{"hide", "hide"}));
    // The back key goes to the newest dialog.
    host->backKey();
    host->step(0.3f);
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].dialog, second);
    EXPECT_EQ(shelf.calls.size(), 2u);
    // The first dialog is still up: the parent stays inert under it.
    EXPECT_FALSE(parent->isTouchEnabled());
    EXPECT_FALSE(parent->isBackKeyEnabled());
    host->backKey();
    host->step(0.3f);
    ASSERT_EQ(listener.reports.size(), 2u);
    EXPECT_EQ(listener.reports[1].dialog, first);
    EXPECT_EQ(shelf.calls, (std::vector<std::string>{"hide", "hide", "show"}));
    EXPECT_TRUE(parent->isTouchEnabled());
    // Both back keys went to dialogs, one each.
    EXPECT_EQ(parent->backKeys, 0);
}

TEST_F(BVBaseDialogScene, AListenerMayOpenTheNextDialogOnTheSameParent) {
    BVBaseDialog* next = nullptr;
    listener.then = [&](BVBaseDialog* dialog, int result) {
        // Only the first report opens another dialog; without this the second dialog's report
        // would open a third, and so on.
        if (next) return;
        next = makeDialog(2);
        next->show();
    };
    makeDialog(100)->show();
    host->step(0.4f);
    host->tap(kOnButton.x, kOnButton.y);
    // Covers the first dialog's exit and the whole entry of the next.
    host->step(0.6f);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isShown());
    // The first dialog gave the parent its input back on leaving, and the second has taken it away
    // again.
    EXPECT_FALSE(parent->isTouchEnabled());
    // The shelf came back between the two and went away again.
    EXPECT_EQ(shelf.calls, (std::vector<std::string>{"hide", "show", "hide"}));
}

TEST_F(BVBaseDialogScene, PanelKeepsItsProportionsInAStretchedWindow) {
    struct Case {
        int width, height;
        float scaleX, scaleY;
    };
    // The scene is 1024 x 600. At 2048 x 600 the window stretches x by 2, so the panel halves its
    // x scale: 460 * 0.5 * 2 = 460 pixels wide by 300 high. At 1536 x 900 both axes grow by 1.5,
    // the proportions hold and no correction is needed.
    for (Case c : {Case{2048, 600, 0.5f, 1}, Case{1024, 1200, 1, 0.5f}, Case{1536, 900, 1, 1}}) {
        host->resize(c.width, c.height);
        listener.reports.clear();
        BVBaseDialog* dialog = makeDialog(1);
        dialog->show();
        host->step(0.4f);
        EXPECT_FLOAT_EQ(dialog->getBox()->scaleX(), c.scaleX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(dialog->getBox()->scaleY(), c.scaleY) << c.width << "x" << c.height;
        // On screen the panel is as wide as it is high in its own proportions.
        gfx::Affine toWorld = dialog->getBox()->nodeToWorld();
        // The scale in scene units times the window's stretch on that axis gives window pixels.
        float pixelsWide = toWorld.a * 460 * c.width / 1024.0f;
        float pixelsHigh = toWorld.d * 300 * c.height / 600.0f;
        EXPECT_NEAR(pixelsWide / pixelsHigh, 460.0f / 300.0f, 0.01f);
        // Closed before the next size is tried, so each round starts with a live parent and ends
        // with one report.
        host->backKey();
        host->step(0.3f);
        EXPECT_EQ(listener.reports.size(), 1u);
    }
}

// Pixels of the drawn frame along the screen's middle row and column that differ from the
// backdrop (the frame's corner): the panel's drawn width and height.
gfx::Size drawnPanelSize(gfx::HeadlessHost& host, int width, int height) {
    uint32_t backdrop = host.pixel(0, 0);
    // The allowance of 24 in each channel keeps small colour differences from counting as panel.
    auto differs = [&](int x, int y) {
        uint32_t p = host.pixel(x, y);
        return std::abs(gfx::test::red(p) - gfx::test::red(backdrop)) > 24 ||
               std::abs(gfx::test::green(p) - gfx::test::green(backdrop)) > 24 ||
               std::abs(gfx::test::blue(p) - gfx::test::blue(backdrop)) > 24;
    };
    // The scans run inwards from both ends, so pixels inside the panel that match the backdrop do
    // not shorten it. If nothing differs, `left` reaches `width`, `right` stays at width - 1, and
    // the size comes out as 0.
    int left = 0, right = width - 1, top = 0, bottom = height - 1;
    while (left < width && !differs(left, height / 2)) ++left;
    while (right > left && !differs(right, height / 2)) --right;
    while (top < height && !differs(width / 2, top)) ++top;
    while (bottom > top && !differs(width / 2, bottom)) --bottom;
    return gfx::Size(float(right - left + 1), float(bottom - top + 1));
}

TEST_F(BVBaseDialogScene, ResizedWindowKeepsTheShownPanelInProportion) {
    struct Case {
        int width, height;
        float scaleX, scaleY;
    };
    BVBaseDialog* dialog = makeDialog(1);
    dialog->show();
    host->step(0.4f);
    ASSERT_TRUE(dialog->isShown());
    host->drawFrame();
    // Measured at the scene's own size, where the scale is 1, as the yardstick for the sizes
    // below.
    gfx::Size atStart = drawnPanelSize(*host, 1024, 600);
    EXPECT_NEAR(atStart.width / atStart.height, 460.0f / 300.0f, 0.02f);
    // The list ends at the starting size, which shows that the scale is worked out afresh each
    // time and does not build up from one resize to the next.
    for (Case c : {Case{2048, 600, 0.5f, 1}, Case{1024, 1200, 1, 0.5f}, Case{1024, 600, 1, 1}}) {
        host->resize(c.width, c.height);
        // The new scale is in place before the next frame is drawn.
        EXPECT_FLOAT_EQ(dialog->getBox()->scaleX(), c.scaleX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(dialog->getBox()->scaleY(), c.scaleY) << c.width << "x" << c.height;
        host->drawFrame();
        gfx::Size drawn = drawnPanelSize(*host, c.width, c.height);
        // The stretch and the scale cancel out: at 2048 wide the factor is 2 * 0.5 = 1. The margin
        // of 2 pixels leaves room for rounding at the panel's edges.
        EXPECT_NEAR(drawn.width, atStart.width * c.width / 1024.0f * c.scaleX, 2)
            << c.width << "x" << c.height;
        EXPECT_NEAR(drawn.height, atStart.height * c.height / 600.0f * c.scaleY, 2)
            << c.width << "x" << c.height;
        EXPECT_NEAR(drawn.width / drawn.height, atStart.width / atStart.height, 0.02f);
        host->screenshot("BVBaseDialogScene.Resized" + std::to_string(c.width) + "x" +
                         std::to_string(c.height) + ".png");
    }
    // The panel's buttons still answer where they are drawn.
    host->resize(2048, 600);
    // Taps are given in scene units, not window pixels. The panel shrinks in x about its centre at
    // 512, where the button sits, so the button's point stays the same.
    host->tap(kOnButton.x, kOnButton.y);
    host->step(0.3f);
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].result, 1);
}

TEST_F(BVBaseDialogScene, PopRunningDuringAResizeEndsOnTheNewTarget) {
    // Held by the test as well, because the dialog is looked at and shown again after it has left
    // its parent.
    gfx::RefPtr<BVBaseDialog> dialog(makeDialog(1));
    dialog->show();
    host->step(0.1f);
    // The resize comes 0.1 s into a pop of 0.25 s. Had the pop kept the target it started with,
    // the y scale would end at 1 instead of 0.5.
    host->resize(1024, 1200);
    host->step(0.3f);
    ASSERT_TRUE(dialog->isShown());
    EXPECT_FLOAT_EQ(dialog->getBox()->scaleX(), 1);
    EXPECT_FLOAT_EQ(dialog->getBox()->scaleY(), 0.5f);
    // Gone, the dialog no longer follows the window; shown again, it pops to the current one.
    host->backKey();
    host->step(0.3f);
    ASSERT_EQ(listener.reports.size(), 1u);
    // The test still holds the dialog, so the observer must have been removed on leaving the
    // screen, not by the destructor.
    EXPECT_EQ(gfx::NotificationCenter::instance().observerCount(gfx::kFrameSizeChanged), 0u);
    host->resize(2048, 600);
    // The exit left the box at scale 0, and a resize must not make a hidden panel visible again.
    EXPECT_FLOAT_EQ(dialog->getBox()->scaleX(), 0);
    dialog->show();
    host->step(0.4f);
    EXPECT_FLOAT_EQ(dialog->getBox()->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(dialog->getBox()->scaleY(), 1);
    dialog->dismiss(0);
    host->step(0.3f);
}

TEST_F(BVBaseDialogScene, SlideEntersFromTheLeftAndLeavesToTheRight) {
    gfx::RefPtr<BVBaseDialog> dialog(makeDialog(4, BVBaseDialog::Slide));
    // The box waits off screen to the left from its creation on, before any show().
    EXPECT_EQ(dialog->getBox()->position(), Vec2(-1000, 300));
    for (int round = 0; round < 2; ++round) {
        dialog->show();
        host->step(0.6f);
        // The second round starts with the box left at x 2000 by the first exit, and must still
        // end at the centre.
        EXPECT_EQ(dialog->getBox()->position(), Vec2(512, 300)) << round;
        EXPECT_EQ(dialog->getBox()->scaleX(), 1);
        host->tap(kOnButton.x, kOnButton.y);
        host->step(0.5f);
        EXPECT_EQ(dialog->getBox()->position(), Vec2(2000, 300)) << round;
        EXPECT_EQ(listener.reports.size(), size_t(round + 1));
    }
}

TEST_F(BVBaseDialogScene, AMissingBoxOrParentLogsTheCheckAndDoesNothing) {
    std::vector<gfx::LogLine> lines;
    gfx::LogSink old = gfx::setLogSink([&](const gfx::LogLine& line) { lines.push_back(line); });
    gfx::RefPtr<BVBaseDialog> noBox(BVBaseDialog::create(parent, nullptr));
    ASSERT_TRUE(noBox);
    noBox->setDialogListener(&listener)->show();
    noBox->dismiss(1);
    gfx::RefPtr<BVBaseDialog> noParent(
        BVBaseDialog::create(nullptr, gfx::Sprite::create("dialogs/x.png")));
    noParent->show(0.2f);
    // Longer than the 0.2 s delay, so that a showing which was only put off would have happened by
    // now.
    host->step(0.5f);
    // The sink writes to a local vector. It is replaced before the first assertion that could
    // leave the test early.
    gfx::setLogSink(old);
    // One line for each refused call: show() and dismiss() without a box, show() without a parent.
    ASSERT_EQ(lines.size(), 3u);
    const char* functions[3] = {"show", "dismiss", "show"};
    for (int i = 0; i < 3; ++i) {
        // Compared only up to "line:", so that moving code about in the dialog's source does not
        // break the test.
        std::string expected = std::string("BVBaseDialog.cpp function:") + functions[i] + " line:";
        EXPECT_EQ(lines[i].text.find(expected), 0u) << lines[i].text;
        EXPECT_EQ(lines[i].level, gfx::LogLevel::Error);
        EXPECT_EQ(lines[i].tag, gfx::kAssertTag);
    }
    EXPECT_EQ(noBox->parent(), nullptr);
    EXPECT_EQ(noParent->parent(), nullptr);
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_TRUE(shelf.calls.empty());
}

}  // namespace
}  // namespace bv
