#include <vector>

#include "UiTestSupport.h"
#include "gfx/Label.h"
#include "gfx/Menu.h"

namespace gfx::test {
namespace {

// A receiver below the menus that records what reaches it.
struct Below : TouchReceiver {
    int began = 0;
    bool touchBegan(const Touch&) override {
        ++began;
        // Claims the touch, so a menu that declined it has left it to a real taker.
        return true;
    }
};

class SceneMenu : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The pictures must exist on disk before a test creates items that name them. Their sizes
        // fix the hit areas used below: a 100 x 50 item centred at (300, 300) covers 250..350 x
        // 275..325.
        ASSERT_TRUE(writePicture(assetDir + "on.png", 80, 40, 0xFF30C030));
        ASSERT_TRUE(writePicture(assetDir + "off.png", 80, 40, 0xFF808080));
        ASSERT_TRUE(writePicture(assetDir + "bt.png", 100, 50, 0xFFE0B040));
        ASSERT_TRUE(writePicture(assetDir + "bt-press.png", 100, 50, 0xFF906010));
        ASSERT_TRUE(writePicture(assetDir + "bt-off.png", 100, 50, 0xFF505050));
    }
    void TearDown() override {
        // The dispatcher outlives the fixture, so it must drop its pointer to this member before
        // the fixture is destroyed. This also runs after tests that never registered the receiver.
        Director::instance().touchDispatcher().removeReceiver(&below);
        UiTest::TearDown();
    }
    // The callback copies the name but keeps only a pointer to the log, so the log must outlive
    // the last tap on the item.
    PictureItem* button(std::vector<std::string>* log, const std::string& name) {
        return PictureItem::create("bt.png", "bt-press.png", "bt-off.png",
                                   [log, name](MenuItem*) { log->push_back(name); });
    }
    Below below;
};

TEST_F(SceneMenu, ToggleAdvancesItsStateBeforeTheCallback) {
    std::vector<int> states;
    ToggleItem* toggle = ToggleItem::create(
        {PictureItem::create("on.png"), PictureItem::create("off.png")}, [&](MenuItem* sender) {
            // Reading the index inside the callback is what proves the order: starting at 0, three
            // taps must report 1, 0, 1, not 0, 1, 0.
            states.push_back(static_cast<ToggleItem*>(sender)->selectedIndex());
        });
    toggle->setPosition(200, 200);
    layer->addChild(Menu::create({toggle}));
    host->advance(0);

    EXPECT_EQ(toggle->pictureName(), "on.png");
    host->tap(200, 200);
    host->tap(210, 190);
    host->tap(200, 200);
    EXPECT_EQ(states, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(toggle->pictureName(), "off.png");

    // Setting the state from code calls nothing.
    toggle->setSelectedIndex(0);
    toggle->setSelectedIndex(7);  // out of range: ignored
    EXPECT_EQ(toggle->selectedIndex(), 0);
    EXPECT_EQ(states.size(), 3u);
    host->drawFrame();
    EXPECT_EQ(pixelAt(200, 200), 0xFF30C030u);
}

TEST_F(SceneMenu, HorizontalAlignmentCentresItemsWithPadding) {
    std::vector<std::string> log;
    PictureItem* a = button(&log, "a");
    PictureItem* b = button(&log, "b");
    b->setScale(0.5f);  // 50 wide under its scale
    PictureItem* c = button(&log, "c");
    Menu* menu = Menu::create({a, b, c});
    menu->alignHorizontally(10);
    // Total 100 + 10 + 50 + 10 + 100 = 270, centred on the menu's origin.
    EXPECT_FLOAT_EQ(a->x(), -135 + 50);
    // The left edge of b is -135 + 100 + 10 = -25, and half its scaled width brings the centre to
    // 0. In the same way c starts at 35 and is centred at 85.
    EXPECT_FLOAT_EQ(b->x(), -135 + 110 + 25);
    EXPECT_FLOAT_EQ(c->x(), -135 + 170 + 50);
    EXPECT_FLOAT_EQ(a->y(), 0);
    menu->setPosition(512, 100);
    layer->addChild(menu);
    host->advance(0);
    host->tap(512 - 85, 100);
    host->tap(512 + 5, 100);
    host->tap(512 + 85, 100);
    // With the menu at 512, b ends at 537 and c starts at 547, so x 542 hits neither and the log
    // stays at three names.
    host->tap(512 + 30, 100);  // in the padding between b and c
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SceneMenu, DisabledItemsAndMenusIgnoreTouchesWhichGoOnBelow) {
    std::vector<std::string> log;
    PictureItem* item = button(&log, "item");
    item->setPosition(300, 300);
    Menu* menu = Menu::create({item});
    layer->addChild(menu);
    host->advance(0);
    Director::instance().touchDispatcher().addReceiver(&below, 0, true);

    // The two switches are tested one at a time: the item is enabled again before its menu is
    // disabled, so each tap is declined for a single reason.
    item->setEnabled(false);
    EXPECT_EQ(item->pictureName(), "bt-off.png");
    host->tap(300, 300);
    item->setEnabled(true);
    menu->setEnabled(false);
    host->tap(300, 300);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(below.began, 2);

    // Enabled again, the menu (at -128) takes the touch first and swallows it.
    menu->setEnabled(true);
    host->tap(300, 300);
    EXPECT_EQ(log, (std::vector<std::string>{"item"}));
    EXPECT_EQ(below.began, 2);
    // Off every item the menu claims nothing.
    host->tap(10, 10);
    EXPECT_EQ(below.began, 3);
}

TEST_F(SceneMenu, ItemAtScaleZeroCannotBeTappedUntilItPopsIn) {
    std::vector<std::string> log;
    PictureItem* item = button(&log, "bank");
    item->setPosition(300, 300);
    item->setScale(0);
    layer->addChild(Menu::create({item}));
    host->advance(0);
    host->tap(50, 25);  // inside the 100 x 50 picture if its inverse were the identity
    host->tap(300, 300);
    EXPECT_TRUE(log.empty());
    item->setScale(1);
    host->tap(300, 300);
    EXPECT_EQ(log, std::vector<std::string>{"bank"});
}

TEST_F(SceneMenu, ItemShowsPressedPictureAndFiresOnlyWhenTheTouchEndsOnIt) {
    std::vector<std::string> log;
    PictureItem* item = button(&log, "item");
    item->setPosition(300, 300);
    layer->addChild(Menu::create({item}));
    host->advance(0);

    host->touchBegin(300, 300);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->pictureName(), "bt-press.png");
    host->touchMove(600, 300);
    // Leaving the item clears its pressed state at once, before the touch ends.
    EXPECT_FALSE(item->isSelected());
    host->touchEnd(600, 300);
    EXPECT_TRUE(log.empty());

    host->touchBegin(300, 300);
    host->touchMove(600, 300);
    host->touchMove(310, 290);  // back on it
    EXPECT_TRUE(item->isSelected());
    host->touchEnd(310, 290);
    EXPECT_EQ(log, (std::vector<std::string>{"item"}));
    EXPECT_EQ(item->pictureName(), "bt.png");
}

// A menu follows one touch at a time, also after that touch has left every item.
TEST_F(SceneMenu, SecondTouchDoesNotTakeOverTheTrackedOne) {
    std::vector<std::string> log;
    PictureItem* a = button(&log, "a");
    PictureItem* b = button(&log, "b");
    a->setPosition(200, 300);
    b->setPosition(500, 300);
    layer->addChild(Menu::create({a, b}));
    Director::instance().touchDispatcher().addReceiver(&below, 0, true);
    host->advance(0);

    host->touchBegin(200, 300, 1);
    host->touchMove(350, 450, 1);  // off every item
    // This lands squarely on b, which would be selected if the menu accepted a second touch while
    // still tracking the first.
    host->touchBegin(500, 300, 2);
    EXPECT_EQ(below.began, 1);  // the menu left the second touch alone
    EXPECT_FALSE(b->isSelected());
    host->touchMove(205, 295, 1);  // the first touch back on its item
    // Ending the other touch must neither fire b nor make the menu forget touch 1.
    host->touchEnd(500, 300, 2);
    EXPECT_TRUE(a->isSelected());
    host->touchEnd(205, 295, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(SceneMenu, LabelItemFollowsItsLabelAndReportsItsText) {
    int taps = 0;
    Label* label = Label::create("Hints: ON", kSans, 30);
    LabelItem* item = LabelItem::create(label, [&](MenuItem*) { ++taps; });
    item->setAnchor(Vec2(0, 0.5f));
    item->setPosition(100, 300);
    layer->addChild(Menu::create({item}));
    host->advance(0);

    const float before = item->contentSize().width;
    EXPECT_GT(before, 50);
    item->setText("Hints: OFF, for now");
    EXPECT_GT(item->contentSize().width, before);
    std::string shown;
    ASSERT_TRUE(item->textContent(&shown));
    EXPECT_EQ(shown, "Hints: OFF, for now");
    EXPECT_EQ(item->spokenText(), "Hints: OFF, for now, button");  // unless it is given one
    EXPECT_TRUE(host->findLabelText("Hints: OFF, for now"));
    // The grown item is tappable over its new width.
    host->tap(100 + item->contentSize().width - 5, 300);
    EXPECT_EQ(taps, 1);
}

TEST_F(SceneMenu, LabelItemTakesTheLabelsAnchorAndGreysWhenDisabled) {
    Label* label = Label::create("  1  ", kSans, 40);
    label->setAnchor(Vec2(0, 0.5f));
    label->setColor(Color3B(0, 68, 39));
    LabelItem* item = LabelItem::create(label);
    EXPECT_EQ(item->anchor(), Vec2(0, 0.5f));
    // The item takes over the label's anchor and the label itself is centred.
    EXPECT_EQ(label->anchor(), Vec2(0.5f, 0.5f));
    item->setEnabled(false);
    EXPECT_FALSE(label->color() == Color3B(0, 68, 39));
    item->setEnabled(true);
    EXPECT_TRUE(label->color() == Color3B(0, 68, 39));
    // Vertical alignment: a column centred on the origin, first item on top.
    LabelItem* other = LabelItem::create(Label::create("2", kSans, 40));
    // Back to a centred anchor, so that y below is the middle of the item.
    item->setAnchor(Vec2(0.5f, 0.5f));
    Menu* menu = Menu::create({item, other});
    menu->alignVertically(10);
    // Both labels share font and size, hence one height h. The column is 2h + 10 tall; with h = 40
    // that is 90, so the top item's centre is 45 - 20 = 25, which is (40 + 10) / 2.
    const float h = item->contentSize().height;
    EXPECT_FLOAT_EQ(item->y(), (h + 10) / 2);
    EXPECT_FLOAT_EQ(other->y(), -(h + 10) / 2);
}

// A modal layer in the manner of the game's dialogs: ahead of every menu, it swallows every
// touch except those on its own menu's items.
struct DialogLike : LayerColor {
    static DialogLike* create() {
        return createWith(new DialogLike, [](DialogLike* d) {
            if (!d->initWithColor(Color4B(0, 0, 0, 160))) return false;
            d->setTouchPriority(kModalTouchPriority);
            d->setTouchEnabled(true);
            return true;
        });
    }
    bool touchBegan(const Touch& touch) override {
        // Declining a touch on an own item lets it travel on to the menu, which comes later in
        // priority. Claiming any other touch keeps it from everything behind the dialog.
        for (MenuItem* item : menu->items())
            if (item->hitTest(touch.location)) return false;
        return true;
    }
    // Must be set before the first touch arrives, since touchBegan reads it unconditionally. The
    // node tree holds the menu as a child; this is just a shortcut to it.
    Menu* menu = nullptr;
};

TEST_F(SceneMenu, DialogsOwnMenuAnswersBeforeTheOlderMenuBeneath) {
    std::vector<std::string> log;
    PictureItem* beneath = button(&log, "beneath");
    beneath->setPosition(512, 300);
    PictureItem* beside = button(&log, "beside");
    beside->setPosition(512, 200);
    layer->addChild(Menu::create({beneath, beside}));
    host->advance(0);

    DialogLike* dialog = DialogLike::create();
    PictureItem* ok = button(&log, "ok");
    ok->setPosition(512, 300);  // right over the item beneath, at the same menu priority
    dialog->menu = Menu::create({ok});
    dialog->addChild(dialog->menu);
    layer->addChild(dialog);
    host->advance(0);

    host->tap(512, 300);
    // The item "beside" covers this point, so its missing name shows that the touch never got past
    // the dialog.
    host->tap(512, 200);  // not on the dialog's item: swallowed by the dialog
    EXPECT_EQ(log, (std::vector<std::string>{"ok"}));
    // Takes the dialog's menu along with it, so the same point now reaches the older menu.
    dialog->removeFromParent();
    host->tap(512, 300);
    EXPECT_EQ(log, (std::vector<std::string>{"ok", "beneath"}));
}

TEST_F(SceneMenu, CallbackMayRemoveTheMenu) {
    // Declared ahead of the item because the callback captures the variable by reference; it is
    // filled in before any tap can run the callback.
    Menu* menu = nullptr;
    PictureItem* item =
        PictureItem::create("bt.png", "", "", [&](MenuItem*) { menu->removeFromParent(); });
    item->setPosition(300, 300);
    menu = Menu::create({item});
    layer->addChild(menu);
    host->advance(0);
    // The menu leaves the tree while its own touch handling is still on the call stack, so that
    // handling has to cope with the removal until it returns.
    host->tap(300, 300);
    EXPECT_TRUE(layer->children().empty());
    host->tap(300, 300);  // nothing registered any more
}

}  // namespace
}  // namespace gfx::test
