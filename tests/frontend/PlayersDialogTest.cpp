/*
 * Exercises the dialog that sets up a new game for one to four seats, by tapping and typing as a
 * player would. The tests compare what the dialog shows, what the settings store holds and which
 * code the listener receives at the end. Names and kinds that a test needs beforehand are stored
 * before the dialog is opened. takeClicks both reads and resets the click count, so a call covers
 * just the sounds since the previous one.
 */
#include <gtest/gtest.h>

#include "DialogSceneTest.h"
#include "frontend/PlayersDialog.h"
#include "gfx/TextInput.h"
#include "gfx/Utf8.h"
#include "settings/GameSettings.h"

namespace frontend::test {
namespace {

class PlayersDialogScene : public DialogSceneTest {
  protected:
    void SetUp() override {
        DialogSceneTest::SetUp();
        GameSettings::storeDeviceNames();
    }
    PlayersDialog* openPlayers() {
        PlayersDialog* dialog = PlayersDialog::create(parent);
        open(dialog);
        return dialog;
    }
    // Focuses a seat's name field by tapping it beside its clear button.
    void tapField(PlayersDialog* dialog, int seat) {
        // Aims 60 units in from the field's left edge. The 0.05 s step is short beside the
        // half-second blink that the caret test steps through.
        gfx::Rect r = worldRect(dialog->nameField(seat));
        host->tap(r.minX() + 60, r.midY());
        host->step(0.05f);
    }
    // The text on show, which may differ from the field's own text and from the stored name: a
    // stored "  Kim  " is shown as "Kim".
    std::string label(PlayersDialog* dialog, int seat) { return dialog->nameLabel(seat)->text(); }
};

TEST_F(PlayersDialogScene, FreshInstallShowsTwoSeatsWithTheMarkerUnderTwo) {
    PlayersDialog* dialog = openPlayers();
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(dialog->nameLabel(seat)->isVisible(), seat < 2) << seat;
        EXPECT_EQ(dialog->nameField(seat)->isVisible(), seat < 2) << seat;
        EXPECT_EQ(dialog->kindToggle(seat)->isVisible(), seat < 2) << seat;
    }
    EXPECT_TRUE(dialog->clearButton(0)->isVisible());
    EXPECT_FALSE(dialog->clearButton(1)->isVisible());  // a computer seat
    // The marker moves 80 units per seat, so two seats put it at 2 * 80 = 160.
    EXPECT_EQ(dialog->countMarker()->position(), gfx::Vec2(160, 379));
    EXPECT_EQ(label(dialog, 0), "Enter Name");
    // A faint label (50 of 255) marks the prompt; a real name is drawn at full opacity.
    EXPECT_EQ(dialog->nameLabel(0)->opacity(), 50);
    EXPECT_EQ(label(dialog, 1), "Superbot");
    EXPECT_EQ(dialog->nameLabel(1)->opacity(), 255);
    EXPECT_TRUE(dialog->nameField(0)->isEnabled());
    EXPECT_FALSE(dialog->nameField(1)->isEnabled());
    EXPECT_TRUE(host->findLabelText("New Game"));
    expectTextsInsidePanel(dialog->getBox(), " New Game ");
    expectTextsApart(dialog->getBox());
    saveScreenshot("players");
}

TEST_F(PlayersDialogScene, CountButtonsStoreTheSeatCountAtEachTap) {
    PlayersDialog* dialog = openPlayers();
    // None of these counts is the initial two or equals the one before it, so every tap has to
    // change the store, the marker and the visible seats.
    for (int n : {4, 1, 3}) {
        tapOn(dialog->countButton(n - 1));
        EXPECT_EQ(takeClicks(), 1) << n;
        // The fallback 0 is no valid expectation here, so a key that was never written fails the
        // check.
        EXPECT_EQ(storedInt("KEY_PLAYRES", 0), n);
        EXPECT_EQ(dialog->countMarker()->position(), gfx::Vec2(n * 80.0f, 379)) << n;
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_EQ(dialog->nameLabel(seat)->isVisible(), seat < n) << n << " " << seat;
    }
    expectTextsInsidePanel(dialog->getBox(), " New Game ");
    expectTextsApart(dialog->getBox());
    tapOn(dialog->countButton(3));
    saveScreenshot("players-four-seats");
    EXPECT_TRUE(listener.results.empty());
}

TEST_F(PlayersDialogScene, KindToggleSwapsBetweenTheComputerAndTheHumanName) {
    GameSettings::setPlayerName(0, "Anna");
    PlayersDialog* dialog = openPlayers();
    EXPECT_EQ(label(dialog, 0), "Anna");
    tapOn(dialog->kindToggle(0));
    EXPECT_EQ(takeClicks(), 1);
    // The fallback is the opposite of the expected value, here and in the similar checks below, so
    // a missing key cannot pass for a stored one.
    EXPECT_TRUE(storedBool("KEY_IS_DEVICE_0", false));
    EXPECT_EQ(label(dialog, 0), "Megabot");
    EXPECT_FALSE(dialog->nameField(0)->isEnabled());
    EXPECT_FALSE(dialog->clearButton(0)->isVisible());
    EXPECT_EQ(GameSettings::getPlayerName(0, false), "Megabot");

    tapOn(dialog->kindToggle(1));  // Superbot becomes Winbot (two seats), then a human
    EXPECT_EQ(label(dialog, 1), "Winbot");
    tapOn(dialog->kindToggle(1));
    EXPECT_FALSE(storedBool("KEY_IS_DEVICE_1", true));
    EXPECT_EQ(label(dialog, 1), "Enter Name");
    EXPECT_EQ(dialog->nameLabel(1)->opacity(), 50);
    EXPECT_TRUE(dialog->nameField(1)->isEnabled());
    EXPECT_TRUE(dialog->clearButton(1)->isVisible());

    tapOn(dialog->kindToggle(0));  // Megabot becomes Winbot, then Anna again
    EXPECT_EQ(label(dialog, 0), "Winbot");
    tapOn(dialog->kindToggle(0));
    EXPECT_FALSE(storedBool("KEY_IS_DEVICE_0", true));
    // The human name has survived both computer kinds, so switching kinds must not overwrite it
    // with a computer's name.
    EXPECT_EQ(label(dialog, 0), "Anna");
    EXPECT_EQ(dialog->nameField(0)->text(), "Anna");
    EXPECT_TRUE(dialog->nameField(0)->isEnabled());
}

TEST_F(PlayersDialogScene, WinbotIsAFifthKindOfferedWithTwoSeatsOnly) {
    PlayersDialog* dialog = openPlayers();
    // Two seats: the computer seat's next kind is Winbot, in its own gold and name.
    tapOn(dialog->kindToggle(1));
    // The toggle's indexes are 0 for a human, 1 for the computer and 2 for Winbot.
    EXPECT_EQ(dialog->kindToggle(1)->selectedIndex(), 2);
    // Winbot is stored as two flags: the seat is still a computer seat, and a second key says that
    // it plays to win.
    EXPECT_TRUE(storedBool("KEY_IS_DEVICE_1", false));
    EXPECT_TRUE(storedBool("KEY_PLAYS_TO_WIN_1", false));
    EXPECT_TRUE(GameSettings::playsToWin(1));
    EXPECT_EQ(label(dialog, 1), "Winbot");
    EXPECT_EQ(GameSettings::getPlayerName(1, false), "Winbot");
    EXPECT_NE(dialog->spokenIntro().find("Player 2, computer playing to win, Winbot"),
              std::string::npos)
        << dialog->spokenIntro();
    saveScreenshot("players-winbot");
    // Three seats: the same seat is the computer player again, and the toggle skips Winbot.
    tapOn(dialog->countButton(2));
    EXPECT_EQ(dialog->kindToggle(1)->selectedIndex(), 1);
    EXPECT_EQ(label(dialog, 1), "Superbot");
    // Winbot is suspended rather than forgotten: playsToWin is false with three seats, yet the
    // choice returns further down without another tap on the toggle.
    EXPECT_FALSE(GameSettings::playsToWin(1));
    tapOn(dialog->kindToggle(2));  // a human becomes Dreambot, then a human, never Winbot
    EXPECT_EQ(label(dialog, 2), "Dreambot");
    tapOn(dialog->kindToggle(2));
    EXPECT_EQ(dialog->kindToggle(2)->selectedIndex(), 0);
    EXPECT_FALSE(storedBool("KEY_PLAYS_TO_WIN_2", false));
    // Back to two seats: Winbot, as chosen.
    tapOn(dialog->countButton(1));
    EXPECT_EQ(dialog->kindToggle(1)->selectedIndex(), 2);
    EXPECT_EQ(label(dialog, 1), "Winbot");
    // A human seat goes on to the computer, then Winbot, then back.
    tapOn(dialog->kindToggle(0));
    tapOn(dialog->kindToggle(0));
    EXPECT_EQ(label(dialog, 0), "Winbot");
    tapOn(dialog->kindToggle(0));
    // Coming back to a human must write false under both keys; with true as the fallback, leaving
    // either one unwritten would fail.
    EXPECT_FALSE(storedBool("KEY_IS_DEVICE_0", true));
    EXPECT_FALSE(storedBool("KEY_PLAYS_TO_WIN_0", true));
}

TEST_F(PlayersDialogScene, TypedNamesAreStoredAsTypedAndCutAtTenCharacters) {
    std::vector<bool> keyboard;
    gfx::TextInput::setKeyboardHook([&](bool shown) { keyboard.push_back(shown); });
    PlayersDialog* dialog = openPlayers();
    tapField(dialog, 0);
    ASSERT_EQ(gfx::TextInput::focused(), dialog->nameField(0));
    // Focusing the field calls the hook exactly once, with true.
    EXPECT_EQ(keyboard, std::vector<bool>{true});
    // Each change is stored at once, untrimmed.
    std::string typed;
    for (const char* part : {"z", "o", "ë", " "}) {
        host->typeText(part);
        typed += part;
        // The capital is carried into the later comparisons, which expect "Zo", "Zoë" and then
        // "Zoë " with its trailing space.
        if (typed == "z") typed = "Z";  // the first letter of a word is capitalised
        EXPECT_EQ(storedString("KEY_PLAYER_0", "?"), typed);
    }
    // The label drops the trailing space that the store keeps.
    EXPECT_EQ(label(dialog, 0), "Zoë");
    EXPECT_EQ(dialog->nameLabel(0)->opacity(), 255);
    // Longer than ten characters, with multi-byte ones: cut after the tenth character.
    host->typeText("Śmigły-Rydz");
    std::string stored = storedString("KEY_PLAYER_0", "?");
    // "Zoë " already takes four of the ten characters, so six more fit: "Śmigły". The limit counts
    // characters, not bytes; the result is 13 bytes long in UTF-8.
    EXPECT_EQ(gfx::utf8::length(stored), 10u) << stored;
    EXPECT_EQ(stored, "Zoë Śmigły");
    EXPECT_EQ(label(dialog, 0), "Zoë Śmigły");
    expectTextsInsidePanel(dialog->getBox(), " New Game ");
    expectTextsApart(dialog->getBox());
    // A full field ignores further typing instead of replacing its last characters.
    host->typeText("xyz");
    EXPECT_EQ(storedString("KEY_PLAYER_0", "?"), "Zoë Śmigły");
    // The return key ends the typing and hides the keyboard but leaves the dialog open, as the
    // empty listener confirms below.
    host->returnKey();
    EXPECT_EQ(gfx::TextInput::focused(), nullptr);
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
    saveScreenshot("players-typed");
    EXPECT_TRUE(listener.results.empty());
}

TEST_F(PlayersDialogScene, ACaretBlinksAfterTheNameBeingTyped) {
    PlayersDialog* dialog = openPlayers();
    // The caret exists from the start and is shown or hidden as needed, so one pointer serves the
    // whole test.
    gfx::Label* caret = dialog->caret();
    ASSERT_NE(caret, nullptr);
    EXPECT_FALSE(caret->isVisible());
    tapField(dialog, 0);
    host->typeText("Jo");
    host->step(0.1f);
    gfx::Rect name = worldRect(dialog->nameLabel(0));
    gfx::Rect at = worldRect(caret);
    EXPECT_TRUE(caret->isVisible());
    // The caret's left edge must meet the name's right edge to within one unit.
    EXPECT_NEAR(at.minX(), name.maxX(), 1);
    EXPECT_NEAR(at.midY(), name.midY(), 1);
    host->step(0.5f);
    EXPECT_FALSE(caret->isVisible());  // blinking
    host->step(0.5f);
    EXPECT_TRUE(caret->isVisible());
    host->returnKey();
    // The caret was visible just before, and a full blink takes 1 s. Were it still blinking it
    // would be visible again now, so finding it hidden shows that it has stopped.
    host->step(1);
    EXPECT_FALSE(caret->isVisible());
    // A field emptied while typing: the caret stands at the start of the prompt.
    tapField(dialog, 0);
    host->typeText(" ");
    // The field holds "Jo" and the space just typed, so three deletions empty it.
    gfx::TextInput::deleteBackward();
    gfx::TextInput::deleteBackward();
    gfx::TextInput::deleteBackward();
    host->step(0.1f);
    EXPECT_EQ(label(dialog, 0), "Enter Name");
    EXPECT_NEAR(worldRect(caret).minX(), worldRect(dialog->nameLabel(0)).minX(), 1);
    saveScreenshot("players-caret");
}

TEST_F(PlayersDialogScene, TheWidestNameStopsBeforeTheClearButton) {
    PlayersDialog* dialog = openPlayers();
    tapField(dialog, 0);
    // Twelve letters are typed so that the ten-character cut applies too; W stands for the widest
    // letter.
    host->typeText("WWWWWWWWWWWW");
    EXPECT_EQ(label(dialog, 0), "WWWWWWWWWW");
    EXPECT_LT(worldRect(dialog->nameLabel(0)).maxX(), worldRect(dialog->clearButton(0)).minX());
    saveScreenshot("players-widest-name");
}

TEST_F(PlayersDialogScene, BlankNamesShowThePromptAndAreStoredAsTyped) {
    GameSettings::setPlayerName(0, "  Kim  ");
    PlayersDialog* dialog = openPlayers();
    EXPECT_EQ(label(dialog, 0), "Kim");
    EXPECT_EQ(dialog->nameField(0)->text(), "  Kim  ");
    // Emptied first, so that the three spaces become the whole name instead of being added to "
    // Kim  ".
    dialog->nameField(0)->setText("");
    tapField(dialog, 0);
    host->typeText("   ");
    EXPECT_EQ(storedString("KEY_PLAYER_0", "?"), "   ");
    EXPECT_EQ(label(dialog, 0), "Enter Name");
    EXPECT_EQ(dialog->nameLabel(0)->opacity(), 50);
    // The store keeps the three spaces while the field itself reads as empty.
    EXPECT_EQ(dialog->nameField(0)->text(), "");
    // Elsewhere a blank name is replaced by the seat's number counted from one, so seat 0 gives
    // "Player 1".
    EXPECT_EQ(GameSettings::getPlayerName(0, false), "Player 1");
}

TEST_F(PlayersDialogScene, ClearButtonEmptiesAHumanName) {
    GameSettings::setPlayerName(0, "Anna");
    GameSettings::setPlayersCount(3);
    GameSettings::setIsDevice(2, true);
    PlayersDialog* dialog = openPlayers();
    tapOn(dialog->clearButton(0));
    EXPECT_EQ(takeClicks(), 1);
    EXPECT_EQ(storedString("KEY_PLAYER_0", "?"), "");
    EXPECT_EQ(label(dialog, 0), "Enter Name");
    EXPECT_EQ(dialog->nameField(0)->text(), "");
    // A computer seat's clear button is hidden; a tap there only reaches the field frame.
    EXPECT_FALSE(dialog->clearButton(2)->isVisible());
    // Calling the handler directly gets past the button being hidden. The click still sounds, but
    // the computer's name has to stay.
    dialog->onButtonClick(dialog->clearButton(2));
    EXPECT_EQ(takeClicks(), 1);
    EXPECT_EQ(label(dialog, 2), "Dreambot");
}

TEST_F(PlayersDialogScene, StartCancelCloseAndBackKeyReportTheirCodes) {
    struct Case {
        const char* how;
        int result;
        int clicks;
    };
    // Only Start reports 1. The other three ways report 0, and the back key alone makes no click.
    for (Case c :
         {Case{"Start", 1, 1}, Case{"Cancel", 0, 1}, Case{"close", 0, 1}, Case{"back", 0, 0}}) {
        listener.results.clear();
        PlayersDialog* dialog = openPlayers();
        tapOn(dialog->countButton(0));  // a change that Cancel keeps
        // Discards the count button's click, so that the check below sees only the closing action.
        takeClicks();
        std::string how = c.how;
        // The close button is reached by its place, 26 and 28 units in from the panel's top right
        // corner; the panel is 533 by 470 with its lower left corner at (245.5, 65).
        if (how == "back")
            host->backKey();
        else if (how == "close")
            host->tap(245.5f + 533 - 26, 65 + 470 - 28);
        else
            tapOn(host->findLabel(how)->parent());
        EXPECT_EQ(takeClicks(), c.clicks) << how;
        settle();
        ASSERT_EQ(listener.results.size(), 1u) << how;
        EXPECT_EQ(listener.results[0].second, c.result) << how;
        EXPECT_EQ(GameSettings::getPlayersCount(), 1) << how;
        // Restores two seats, so that choosing one seat is a real change in the next pass as well.
        GameSettings::setPlayersCount(2);
    }
}

TEST_F(PlayersDialogScene, StretchedWindowKeepsThePanelsProportions) {
    // Resized before the dialog is created, so the panel is laid out for the stretched window from
    // the start.
    host->resize(1280, 600);
    PlayersDialog* dialog = openPlayers();
    // The rectangle is in design units, so keeping 533 pixels across takes a width of about 533 /
    // 1.25 = 426.4.
    gfx::Rect r = worldRect(dialog->getBox());
    // Design units stretch by 1.25 across: the panel is drawn 533 pixels wide.
    EXPECT_NEAR(r.size.width * 1.25f, 533, 0.5f);
    // Only the width is stretched, so the height needs no correction.
    EXPECT_NEAR(r.size.height, 470, 0.5f);
    expectTextsInsidePanel(dialog->getBox(), " New Game ");
    expectTextsApart(dialog->getBox());
    saveScreenshot("players-stretched");
}

}  // namespace
}  // namespace frontend::test
