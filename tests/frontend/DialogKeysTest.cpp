// Every dialog of the front end driven by the keyboard alone: the order the focus ring walks,
// Enter and Space pressing the focused button as a tap would, Escape closing, typing into
// the new-game dialog's name fields.

#include <functional>
#include <string>
#include <vector>

#include "DialogSceneTest.h"
#include "frontend/ConfirmDialog.h"
#include "frontend/HelpDialog.h"
#include "frontend/PlayersDialog.h"
#include "frontend/RestoreDialog.h"
#include "frontend/SettingsDialog.h"
#include "frontend/StatsDialog.h"
#include "frontend/VariationsDialog.h"
#include "gfx/FocusChain.h"
#include "gfx/TextBox.h"
#include "settings/GameSettings.h"

namespace frontend::test {
namespace {

// What the focused node shows: its text, its caption's text, a field's seat, or its picture.
std::string describe(gfx::Node* node) {
    if (!node) return "none";
    if (auto* field = dynamic_cast<gfx::TextBox*>(node))
        return "field " + std::to_string(field->tag());
    std::string text;
    if (node->textContent(&text)) return text;
    for (gfx::Node* child : node->children())
        if (child->textContent(&text)) return text;
    return node->pictureName();
}

class DialogKeysScene : public DialogSceneTest {
  protected:
    // Presses the keys named (separated by blanks), each followed by a settle.
    void keys(const std::string& names) {
        pressKeys(names, [this] { settle(); });
    }
    std::string focused(gfx::Layer* owner) const {
        return owner->focusChain() ? describe(owner->focusChain()->focused()) : "no chain";
    }
    // The ring's walk with Tab from where it first shows, once round.
    std::vector<std::string> walk(gfx::Layer* owner, size_t steps) {
        std::vector<std::string> seen;
        keys("tab");
        for (size_t i = 0; i < steps; ++i) {
            seen.push_back(focused(owner));
            keys("tab");
        }
        return seen;
    }
    std::vector<int> results() const {
        std::vector<int> codes;
        for (const auto& r : listener.results) codes.push_back(r.second);
        return codes;
    }
};

ConfirmDialog* confirm(gfx::Layer* parent) {
    ConfirmDialog* d = ConfirmDialog::create(parent, "Leave the game?");
    d->setButtonTexts("Yes", "Cancel");
    return d;
}

// Each dialog: how it is made, the walk of its ring (from where it first shows, wrapping back
// there), and the keys that press its first-shown button with the result that reports.
struct DialogCase {
    const char* name;
    std::function<bv::BVBaseDialog*(gfx::Layer*)> make;
    std::vector<std::string> walk;
};

const DialogCase kDialogs[] = {
    {"confirm", [](gfx::Layer* p) -> bv::BVBaseDialog* { return confirm(p); }, {"Yes", "Cancel"}},
    {"help",
     [](gfx::Layer* p) -> bv::BVBaseDialog* { return HelpDialog::create(p); },
     {"dialogs/x.png"}},
    {"players",
     [](gfx::Layer* p) -> bv::BVBaseDialog* { return PlayersDialog::create(p); },
     // Two seats on a fresh install, the second a computer: its name and clear button are out.
     {"Start", "dialogs/x.png", "  1  ", "  2  ", "  3  ", "  4  ", "field 0", "dialogs/x.png",
      "dialogs/u.png", "dialogs/d.png", "Cancel"}},
    {"restore",
     [](gfx::Layer* p) -> bv::BVBaseDialog* { return RestoreDialog::create(p); },
     {"Resume", "dialogs/x.png", "New Game"}},
    {"variations",
     [](gfx::Layer* p) -> bv::BVBaseDialog* { return VariationsDialog::create(p); },
     {"Play To: 10000", "Min bank score: 0", "Three pairs score: 750", "Straight score: 1500",
      "4-6 Kind score: Adding", "3 Farkles Penalty: 500", "dialogs/x.png"}},
    {"settings",
     [](gfx::Layer* p) -> bv::BVBaseDialog* { return SettingsDialog::create(p); },
     {"Sound Effects", "Background Music", "Device Speed: Medium", "Hints: ON", "Coach: OFF",
      "Speech: OFF", "Scoring Variations", "dialogs/x.png"}},
    {"statistics",
     [](gfx::Layer* p) -> bv::BVBaseDialog* { return StatsDialog::create(p); },
     {"Close", "dialogs/x.png", "Games", "Dice", "Reset"}},
};

TEST_F(DialogKeysScene, EveryDialogWalksItsButtonsInOrderAndEscapeCloses) {
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        bv::BVBaseDialog* dialog = c.make(parent);
        open(dialog);
        EXPECT_EQ(focused(dialog), "none");  // no ring before a key
        EXPECT_EQ(walk(dialog, c.walk.size()), c.walk);
        EXPECT_EQ(focused(dialog), c.walk.front());  // wrapped round
        keys("shift+tab");
        EXPECT_EQ(focused(dialog), c.walk.back());
        EXPECT_EQ(takeClicks(), 0);  // moving presses nothing
        EXPECT_EQ(focused(parent), "no chain");

        listener.results.clear();
        pressBack();
        EXPECT_EQ(results(), std::vector<int>{0});
        EXPECT_EQ(parent->children().size(), 0u);
    }
}

TEST_F(DialogKeysScene, EnterAndSpacePressTheFocusedButtonWithItsClick) {
    open(confirm(parent));
    keys("return");  // shows the ring on Yes, presses nothing
    EXPECT_TRUE(listener.results.empty());
    keys("right space");
    EXPECT_EQ(results(), std::vector<int>{0});
    EXPECT_EQ(takeClicks(), 1);

    listener.results.clear();
    open(RestoreDialog::create(parent));
    keys("space return");
    EXPECT_EQ(results(), std::vector<int>{RestoreDialog::kResume});
    EXPECT_EQ(takeClicks(), 1);

    listener.results.clear();
    open(confirm(parent));
    keys("tab return");
    EXPECT_EQ(results(), std::vector<int>{1});
}

TEST_F(DialogKeysScene, SettingsAndVariationsChangeByKeysAsByTaps) {
    auto* settings = SettingsDialog::create(parent);
    open(settings);
    keys("tab return");  // Sound Effects
    EXPECT_FALSE(GameSettings::isSoundOn());
    keys("down down down down down down return");  // Scoring Variations opens over the settings
    VariationsDialog* variations = nullptr;
    for (gfx::Node* child : settings->children())
        if (auto* v = dynamic_cast<VariationsDialog*>(child)) variations = v;
    ASSERT_NE(variations, nullptr);
    keys("down");  // the settings panel is inert: the key reaches the variations only
    EXPECT_EQ(focused(settings), "none");  // its menu is off beneath, and so is its ring
    EXPECT_EQ(focused(variations), "Play To: 10000");
    keys("down return");
    EXPECT_EQ(focused(variations), "Min bank score: 100");
    EXPECT_EQ(GameSettings::getIndex(1), 1);
    pressBack();
    EXPECT_EQ(focused(settings), "Scoring Variations");
    pressBack();
    EXPECT_EQ(parent->children().size(), 0u);
}

TEST_F(DialogKeysScene, NewGameNamesTakeTypingWhenFocusedAndSeatsChangeByKeys) {
    auto* dialog = PlayersDialog::create(parent);
    open(dialog);
    keys("tab tab tab tab tab tab tab");
    ASSERT_EQ(focused(dialog), "field 0");
    keys("return");
    ASSERT_TRUE(dialog->nameField(0)->isEditing());
    host->typeText("ann lee");
    keys("space b");  // belong to the field while it edits: nothing is pressed
    keys("return");
    EXPECT_FALSE(dialog->nameField(0)->isEditing());
    EXPECT_EQ(GameSettings::getPlayerName(0, true), "Ann Lee");
    EXPECT_TRUE(shows("Ann Lee"));

    // Three seats: the third row joins the walk.
    keys("shift+tab shift+tab return");
    EXPECT_EQ(GameSettings::getPlayersCount(), 3);
    keys("tab tab tab tab tab tab");
    EXPECT_EQ(focused(dialog), "field 2");

    // Seat 1 back to a human: its name field takes the focus again.
    keys("shift+tab return");
    EXPECT_FALSE(GameSettings::isDevice(1));
    keys("shift+tab");
    EXPECT_EQ(focused(dialog), "dialogs/x.png");
    keys("shift+tab");
    EXPECT_EQ(focused(dialog), "field 1");
    EXPECT_TRUE(listener.results.empty());

    // Tab leaves a field being edited and ends the entry.
    keys("return");
    ASSERT_TRUE(dialog->nameField(1)->isEditing());
    keys("tab");
    EXPECT_FALSE(dialog->nameField(1)->isEditing());
}

TEST_F(DialogKeysScene, StatisticsResetAskedAndAnsweredByKeys) {
    GameSettings::setStats(1, 1, 5000, 9000, 1);
    auto* stats = StatsDialog::create(parent);
    open(stats);
    keys("tab shift+tab");
    ASSERT_EQ(focused(stats), "Reset");
    keys("return");
    ASSERT_TRUE(shows("Reset Statistics?"));
    keys("tab return");  // the ring shows on Yes over the statistics, then presses it
    EXPECT_FALSE(shows("Reset Statistics?"));
    int* played = GameSettings::getStats(true);
    EXPECT_EQ(played[0], 0);
    delete[] played;
    EXPECT_EQ(focused(stats), "Reset");  // the statistics keep their ring
    EXPECT_TRUE(listener.results.empty());
    keys("tab return");
    EXPECT_EQ(results(), std::vector<int>{0});
}

TEST_F(DialogKeysScene, HelpScrollsItsRulesWithUpAndDown) {
    auto* help = HelpDialog::create(parent);
    open(help);
    const float top = help->rulesView()->contentOffset().y;
    keys("down down");
    const float lower = help->rulesView()->contentOffset().y;
    EXPECT_GT(lower, top);
    keys("up");
    EXPECT_LT(help->rulesView()->contentOffset().y, lower);
    keys("up up up");
    EXPECT_EQ(help->rulesView()->contentOffset().y, top);  // held at the top
    keys("return return");
    EXPECT_EQ(results(), std::vector<int>{0});
}

TEST_F(DialogKeysScene, HelpListsTheKeysOnlyWhenTheDesktopAsks) {
    open(HelpDialog::create(parent));
    EXPECT_FALSE(shows(HelpDialog::keysLine));
    pressBack();

    HelpDialog::setShowsKeys(true);
    auto* help = HelpDialog::create(parent);
    HelpDialog::setShowsKeys(false);
    open(help);
    EXPECT_TRUE(shows(HelpDialog::keysLine));
    expectTextsInsidePanel(boxOf(help), " How to play ");
    saveScreenshot("HelpDialogWithKeys");
}

TEST_F(DialogKeysScene, RingShowsOverTheFocusedButton) {
    open(PlayersDialog::create(parent));
    keys("tab");
    saveScreenshot("PlayersDialogFocusRing");
    // The ring is the panel's gold frame round Start.
    host->drawFrame();
    gfx::Node* start = host->findLabel("Start");
    ASSERT_NE(start, nullptr);
    const gfx::Rect r = worldRect(start->parent());
    EXPECT_EQ(pixelAt(r.midX(), r.maxY() + 4.5f * 0.9f), 0xFFFFCC33u);
}

}  // namespace
}  // namespace frontend::test
