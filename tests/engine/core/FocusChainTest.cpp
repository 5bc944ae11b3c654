#include <sstream>
#include <vector>

#include "UiTestSupport.h"
#include "gfx/FocusChain.h"
#include "gfx/Menu.h"
#include "gfx/NineSliceSprite.h"
#include "gfx/PushButton.h"
#include "gfx/Speech.h"
#include "gfx/TextBox.h"
#include "gfx/TextInput.h"
#include "platform/headless/ScriptRunner.h"

namespace gfx::test {
namespace {

KeyEvent key(const char* name) {
    KeyEvent e;
    EXPECT_TRUE(parseKeyName(name, &e)) << name;
    return e;
}

// The node of a pressable widget that takes the focus: a menu's item, or the widget itself.
Node* focusable(Node* widget) {
    if (auto* menu = dynamic_cast<Menu*>(widget)) return menu->items()[0];
    return widget;
}

class SceneFocusChain : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        layer->setBackKeyEnabled(true);
        int i = 0;
        for (const PressableWidget& w : pressableWidgets(assetDir)) {
            Node* widget = w.make(Vec2(200 + 150 * i, 300), &fired[i]);
            layer->addChild(widget);
            order.push_back(focusable(widget));
            ++i;
        }
        layer->setFocusOrder(order);
        host->advance(0);
    }
    Node* focused() const { return layer->focusChain()->focused(); }
    bool press(const char* name) { return host->key(key(name)); }

    int fired[3] = {0, 0, 0};  // menu item, push button, text box
    std::vector<Node*> order;
};

TEST_F(SceneFocusChain, FirstKeyOnlyShowsTheRingThenKeysMoveAndPress) {
    EXPECT_EQ(focused(), nullptr);
    EXPECT_TRUE(press("return"));  // shows the ring on the first item, presses nothing
    EXPECT_EQ(focused(), order[0]);
    EXPECT_EQ(fired[0], 0);

    EXPECT_TRUE(press("return"));
    EXPECT_EQ(fired[0], 1);
    EXPECT_TRUE(press("tab"));
    EXPECT_EQ(focused(), order[1]);
    EXPECT_TRUE(press("space"));
    EXPECT_EQ(fired[1], 1);
    EXPECT_TRUE(press("right"));
    EXPECT_EQ(focused(), order[2]);
    EXPECT_TRUE(press("space"));
    EXPECT_EQ(fired[2], 1);  // the text box began editing

    // Wrapping both ways, with every movement key.
    const struct {
        const char* key;
        int expected;
    } moves[] = {{"down", 0}, {"shift+tab", 2}, {"up", 1}, {"left", 0}, {"left", 2}, {"tab", 0}};
    for (const auto& m : moves) {
        EXPECT_TRUE(press(m.key));
        EXPECT_EQ(focused(), order[m.expected]) << m.key;
    }
    EXPECT_EQ(fired[0], 1);
    EXPECT_EQ(fired[1], 1);
    // Keys the chain does not use are left alone.
    EXPECT_FALSE(press("b"));
}

TEST_F(SceneFocusChain, SkipsWhatCannotTakeTheFocus) {
    auto* item = static_cast<MenuItem*>(order[0]);
    auto* button = static_cast<PushButton*>(order[1]);
    auto* box = static_cast<TextBox*>(order[2]);
    press("tab");
    ASSERT_EQ(focused(), item);

    item->setEnabled(false);
    press("tab");  // the ring's node went away: the next usable one shows, nothing acts
    EXPECT_EQ(focused(), button);
    button->setVisible(false);
    press("tab");
    EXPECT_EQ(focused(), box);
    press("tab");
    EXPECT_EQ(focused(), box);  // the only usable one

    item->setEnabled(true);
    static_cast<Menu*>(item->parent())->setEnabled(false);
    press("tab");
    EXPECT_EQ(focused(), box);
    box->setEnabled(false);
    EXPECT_FALSE(press("tab"));  // nothing usable
    EXPECT_EQ(focused(), nullptr);
    EXPECT_EQ(fired[0] + fired[1] + fired[2], 0);
}

TEST_F(SceneFocusChain, OnlyTheNewestEnabledKeyReceiverGetsKeys) {
    // A panel over the layer with its own button, as a dialog over a screen.
    Layer* over = Layer::create();
    int overFired = 0;
    auto* button = PushButton::create(NineSliceSprite::create("pressable.png", Rect(8, 8, 44, 24)));
    button->setPosition(500, 100);
    button->setOnTouchUpInside([&](PushButton*) { ++overFired; });
    over->addChild(button);
    over->setFocusOrder({button});
    over->setBackKeyEnabled(true);
    layer->addChild(over);
    host->advance(0);

    press("return");
    press("return");
    EXPECT_EQ(overFired, 1);
    EXPECT_EQ(over->focusChain()->focused(), button);
    EXPECT_EQ(focused(), nullptr);

    // The panel made inert (a dialog's parent while the dialog is up) takes none.
    over->setBackKeyEnabled(false);
    press("return");
    press("return");
    EXPECT_EQ(overFired, 1);
    EXPECT_EQ(fired[0], 1);

    // A receiver that declines a key does not pass it on.
    over->setBackKeyEnabled(true);
    EXPECT_FALSE(press("h"));
    layer->setBackKeyEnabled(false);
    over->setBackKeyEnabled(false);
    EXPECT_FALSE(press("return"));
    EXPECT_EQ(fired[0], 1);
}

TEST_F(SceneFocusChain, AFocusedTextBoxTakesTypingAndLosesItWithTheRing) {
    auto* box = static_cast<TextBox*>(order[2]);
    box->setDelegate(nullptr);  // the counting box would stop editing at once
    press("tab");
    press("left");
    ASSERT_EQ(focused(), box);
    press("return");
    ASSERT_TRUE(box->isEditing());

    // Letters, Space and Return belong to the box while it edits: nothing is pressed.
    host->typeText("Al");
    EXPECT_TRUE(press("space"));
    EXPECT_TRUE(press("a"));
    EXPECT_EQ(box->text(), "Al");  // typed text comes through the text events only
    EXPECT_TRUE(press("return"));  // ends the entry
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(focused(), box);

    // Tab moves the ring on and ends the entry.
    press("return");
    ASSERT_TRUE(box->isEditing());
    press("tab");
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(TextInput::focused(), nullptr);
    EXPECT_EQ(focused(), order[0]);
    EXPECT_EQ(fired[0], 0);
}

TEST_F(SceneFocusChain, TheRingIsDrawnAroundTheFocusedNode) {
    constexpr uint32_t gold = 0xFFFFCC33;
    // The button is 60 x 40 centred at (350, 300); the ring lies 3 to 7 units outside it (4 wide).
    host->drawFrame();
    EXPECT_NE(pixelAt(315.5f, 300), gold);
    press("tab");
    press("tab");
    ASSERT_EQ(focused(), order[1]);
    host->drawFrame();
    EXPECT_EQ(pixelAt(315.5f, 300), gold);
    EXPECT_EQ(pixelAt(350, 324.5f), gold);
    EXPECT_EQ(pixelAt(384.5f, 300), gold);
    EXPECT_NE(pixelAt(350, 300), gold);  // the button itself shows through
    EXPECT_TRUE(host->screenshot("SceneFocusChain.ring.png"));

    // It follows the node's transform, its width kept in design units.
    order[1]->setScale(2);
    host->drawFrame();
    EXPECT_NE(pixelAt(315.5f, 300), gold);
    EXPECT_EQ(pixelAt(350 - 60 - 5, 300), gold);
    EXPECT_NE(pixelAt(350 - 60 - 9, 300), gold);
}

TEST_F(SceneFocusChain, ScriptKeysDriveTheChain) {
    std::istringstream script("key tab\nkey tab\nkey return\nkey shift+tab\nkey space\n");
    ScriptRunner runner(*host);
    EXPECT_EQ(runner.run(script, "k.script"), 0);
    EXPECT_EQ(fired[1], 1);
    EXPECT_EQ(fired[0], 1);

    std::istringstream bad("key f1\n");
    ScriptRunner again(*host);
    EXPECT_EQ(again.run(bad, "k.script"), 2);
    EXPECT_EQ(again.message(), "k.script:1: unknown key: f1");
}

TEST(KeyNames, ParseAndPrintTheScriptNames) {
    const struct {
        const char* name;
        Key key;
        unsigned modifiers;
    } cases[] = {{"tab", Key::Tab, 0},
                 {"shift+tab", Key::Tab, kShift},
                 {"left", Key::Left, 0},
                 {"right", Key::Right, 0},
                 {"up", Key::Up, 0},
                 {"down", Key::Down, 0},
                 {"return", Key::Return, 0},
                 {"space", Key::Space, 0},
                 {"a", Key::A, 0},
                 {"z", Key::Z, 0},
                 {"ctrl+alt+h", Key::H, kControl | kAlt}};
    for (const auto& c : cases) {
        KeyEvent e;
        ASSERT_TRUE(parseKeyName(c.name, &e)) << c.name;
        EXPECT_EQ(e.key, c.key) << c.name;
        EXPECT_EQ(e.modifiers, c.modifiers) << c.name;
        EXPECT_EQ(keyName(e), c.name);
    }
    for (const char* bad : {"", "shift+", "A", "f1", "tabs", "back"}) {
        KeyEvent e;
        EXPECT_FALSE(parseKeyName(bad, &e)) << bad;
    }
    EXPECT_TRUE(key("space").isText());
    EXPECT_TRUE(key("shift+q").isText());
    EXPECT_FALSE(key("ctrl+q").isText());
    EXPECT_FALSE(key("tab").isText());
}

// Every move of the ring says where it is; a key press says the node again only when the press
// changed what it says (the choice the key made). Each kind of node has its own default.
TEST_F(SceneFocusChain, TheRingSaysWhereItIsAndWhatAKeyChanged) {
    Speech::instance().setEnabled(true);
    auto* item = static_cast<MenuItem*>(order[0]);
    item->setSpokenText([this] { return fired[0] % 2 ? "Hints, off" : "Hints, on"; });
    auto* button = static_cast<PushButton*>(order[1]);
    auto* box = static_cast<TextBox*>(order[2]);
    box->setPlaceholder("Enter Name");
    EXPECT_EQ(button->spokenText(), "");  // no title
    button->setSpokenText([] { return std::string("Close, button"); });

    auto said = [] {
        std::vector<std::string> lines;
        for (const Utterance& u : Speech::instance().recorded()) {
            EXPECT_TRUE(u.interrupts) << u.text;
            lines.push_back(u.text);
        }
        Speech::instance().clearRecorded();
        return lines;
    };
    using Lines = std::vector<std::string>;
    press("tab");
    EXPECT_EQ(said(), Lines{"Hints, on"});
    press("return");
    EXPECT_EQ(said(), Lines{"Hints, off"});
    press("tab");
    EXPECT_EQ(said(), Lines{"Close, button"});
    press("return");  // fired, but says the same: nothing new
    EXPECT_EQ(fired[1], 1);
    EXPECT_EQ(said(), Lines{});
    press("tab");
    EXPECT_EQ(said(), Lines{"Enter Name, text field"});
    box->setText("Ann");
    press("shift+tab");
    press("tab");
    EXPECT_EQ(said(), (Lines{"Close, button", "Enter Name, text field, Ann"}));
    layer->focusChain()->focus(order[0]);
    EXPECT_EQ(said(), Lines{"Hints, off"});

    Speech::instance().setEnabled(false);
    press("tab");
    EXPECT_EQ(said(), Lines{});
}

}  // namespace
}  // namespace gfx::test
