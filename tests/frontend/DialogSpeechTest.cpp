// The dialogs spoken, through the recording speech backend: the title and text each says as it
// opens, what the focus ring says on every button as Tab walks it, the choice a key made, the
// rules read a line at a time, and nothing at all while speech is off.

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
#include "gfx/Speech.h"
#include "settings/GameSettings.h"

namespace frontend::test {
namespace {

using Lines = std::vector<std::string>;

// Switches on the speech channel for each test and empties the recording last, so a test sees only
// what its own steps say. The channel is separate from the stored speech setting, which is left
// alone here: tests that need both in step call GameSettings::setSpeechOn(true) themselves.
class DialogSpeechScene : public DialogSceneTest {
  protected:
    void SetUp() override {
        DialogSceneTest::SetUp();
        GameSettings::storeDeviceNames();  // as every launch does
        gfx::Speech::instance().setEnabled(true);
        gfx::Speech::instance().clearRecorded();
    }
    void keys(const std::string& names) {
        pressKeys(names, [this] { settle(); });
    }
};

// One dialog and what it should say: intro before any key, then one entry of walk per Tab. walk
// must not be empty, since the test takes its front.
struct SpokenDialog {
    const char* name;
    std::function<bv::BVBaseDialog*(gfx::Layer*)> make;
    std::string intro;
    Lines walk;  // Tab from where the ring first shows, once round
};

// The entries follow the ring's order and assume a fresh store, except that speech is switched on.
// The statistics say "Close, button" twice because their ring holds both a Close button and the x
// picture.
const SpokenDialog kDialogs[] = {
    {"confirm",
     [](gfx::Layer* p) -> bv::BVBaseDialog* {
         ConfirmDialog* d = ConfirmDialog::create(p, "Leave the game?");
         d->setButtonTexts("Yes", "Cancel");
         return d;
     },
     "Leave the game?",
     {"Yes, button", "Cancel, button"}},
    {"help",
     [](gfx::Layer* p) -> bv::BVBaseDialog* { return HelpDialog::create(p); },
     "How to play. Down reads the rules a line at a time, Up the line before, Escape "
     "closes them.",
     {"Close, button"}},
    {"players",
     [](gfx::Layer* p) -> bv::BVBaseDialog* { return PlayersDialog::create(p); },
     "New Game, 2 players: Player 1, human; Player 2, computer, Superbot",
     {"Start, button", "Close, button", "1 player", "2 players, chosen", "3 players", "4 players",
      "Player 1 name, text field, empty", "Clear the name of player 1, button", "Player 1, human",
      "Player 2, computer, Superbot", "Cancel, button"}},
    {"restore",
     [](gfx::Layer* p) -> bv::BVBaseDialog* { return RestoreDialog::create(p); },
     "Resume saved Game?",
     {"Resume, button", "Close, button", "New Game, button"}},
    {"variations",
     [](gfx::Layer* p) -> bv::BVBaseDialog* { return VariationsDialog::create(p); },
     "Scoring Variations. Warning: changing these settings will delete the saved game",
     {"Play To: 10000, button", "Min bank score: 0, button", "Three pairs score: 750, button",
      "Straight score: 1500, button", "4-6 Kind score: Adding, button",
      "3 Farkles Penalty: 500, button", "Close, button"}},
    {"settings",
     [](gfx::Layer* p) -> bv::BVBaseDialog* { return SettingsDialog::create(p); },
     "Settings",
     {"Sound effects, on", "Background music, on", "Device speed, computer players, medium",
      "Hints, on", "Coach, off", "Speech, on", "Scoring Variations, button", "Close, button"}},
    {"statistics",
     [](gfx::Layer* p) -> bv::BVBaseDialog* { return StatsDialog::create(p); },
     "Statistics. Players: 0 games played, 0 wins, total score 0, average score 0; Bots: 0 "
     "games played, 0 wins, total score 0, average score 0",
     {"Close, button", "Close, button",
      "Games, shown: Players: 0 games played, 0 wins, total "
      "score 0, average score 0; Bots: 0 games played, 0 wins, "
      "total score 0, average score 0",
      "Dice, tab", "Reset, button"}},
};

TEST_F(DialogSpeechScene, EveryDialogSaysItsTitleAndEveryButtonTheRingComesTo) {
    GameSettings::setSpeechOn(true);  // as the player who hears this has it
    for (const SpokenDialog& c : kDialogs) {
        SCOPED_TRACE(c.name);
        open(c.make(parent));
        EXPECT_EQ(takeSaid(), Lines{c.intro});
        keys("tab");  // shows the ring
        // Starts at 1 because the Tab above already reached the first entry. The eleven entries of
        // the players dialog take 1 + 10 + 1 = 12 Tabs and give 12 lines, the last repeating the
        // first.
        for (size_t i = 1; i < c.walk.size(); ++i) keys("tab");
        keys("tab");  // round to the start again
        Lines expected = c.walk;
        expected.push_back(c.walk.front());
        EXPECT_EQ(takeSaid(), expected);
        pressBack();
        // Drops whatever closing said, so the next dialog's intro is compared alone.
        takeSaid();
    }
}

// A key press says the row again when it changed it: the choice the key made.
TEST_F(DialogSpeechScene, KeysSayTheChoiceTheyMade) {
    open(SettingsDialog::create(parent));
    takeSaid();
    keys("tab return down down return return");
    // Six keys give six lines: a move says the row it reaches, a press says the row again with its
    // new value. The speed goes from medium to fast, then round to slow.
    EXPECT_EQ(takeSaid(), (Lines{"Sound effects, on", "Sound effects, off", "Background music, on",
                                 "Device speed, computer players, medium",
                                 "Device speed, computer players, fast",
                                 "Device speed, computer players, slow"}));
    keys("down down down return");  // speech on (the channel ran ahead of the switch here)
    // Four keys give five lines, because switching on says "Speech on" and then the row. The row
    // starts at off since SetUp enabled the channel but not the setting.
    EXPECT_EQ(takeSaid(),
              (Lines{"Hints, on", "Coach, off", "Speech, off", "Speech on", "Speech, on"}));
}

TEST_F(DialogSpeechScene, TheStatisticsSayOneGameInTheSingular) {
    GameSettings::setSpeechOn(true);
    GameSettings::setStats(1, 1, 1000, 0, 0);  // the human won one game against a computer
    open(StatsDialog::create(parent));
    // With one game the average equals the total, 1000. A count of 1 takes the singular, "1 game"
    // and "1 win", while 0 keeps the plural, "0 wins".
    EXPECT_EQ(takeSaid(),
              Lines{"Statistics. Players: 1 game played, 1 win, total score 1000, average "
                    "score 1000; Bots: 1 game played, 0 wins, total score 0, average "
                    "score 0"});
}

TEST_F(DialogSpeechScene, TheSpeechRowTurnsSpeechOffAndOn) {
    GameSettings::setSpeechOn(true);
    open(SettingsDialog::create(parent));
    takeSaid();
    // Up from the first row wraps to Close, then goes back through Scoring Variations to the
    // speech row, which the press switches off.
    keys("tab up up up return");
    EXPECT_EQ(takeSaid(), (Lines{"Sound effects, on", "Close, button", "Scoring Variations, button",
                                 "Speech, on", "Speech off"}));
    EXPECT_FALSE(GameSettings::isSpeechOn());
    // Moves the ring off the speech row and back in silence, so the next press acts on that row
    // again.
    keys("up down");
    EXPECT_EQ(takeSaid(), Lines{});
    keys("return");
    EXPECT_TRUE(GameSettings::isSpeechOn());
    EXPECT_EQ(takeSaid(), (Lines{"Speech on", "Speech, on"}));
}

TEST_F(DialogSpeechScene, TheRulesAreReadALineAtATimeUnderTheVariations) {
    GameSettings::nextVariation(4);  // four to six of a kind double
    auto* help = HelpDialog::create(parent);
    open(help);
    takeSaid();
    keys("down down down");
    // From three dice on, each further die doubles the score: 1000, 2000, 4000, 8000 for ones.
    EXPECT_EQ(takeSaid(), (Lines{"Points for dice set aside in one roll",
                                 "Ones: 1 die 100, 2 dice 200, 3 dice 1000, 4 dice 2000, 5 dice "
                                 "4000, 6 dice 8000",
                                 "Twos: 3 dice 200, 4 dice 400, 5 dice 800, 6 dice 1600"}));
    keys("up up up up");  // held at the first line
    // The reader stood on the third line, so two presses step back to the second and first, and
    // the other two repeat the first rather than stay silent.
    EXPECT_EQ(takeSaid(), (Lines{"Ones: 1 die 100, 2 dice 200, 3 dice 1000, 4 dice 2000, 5 dice "
                                 "4000, 6 dice 8000",
                                 "Points for dice set aside in one roll",
                                 "Points for dice set aside in one roll",
                                 "Points for dice set aside in one roll"}));
    const Lines lines = help->spokenLines();
    // Fatal, because the indexes below need these lines. The title is 0, the faces 1 to 6, the
    // straight 7, the pairs 8 and the paragraphs 9 to 15.
    ASSERT_EQ(lines.size(), 16u);  // the table's title, 6 faces, straight, pairs, 7 paragraphs
    EXPECT_EQ(lines[7], "Straight, 1 2 3 4 5 6: 1500");
    EXPECT_EQ(lines[8], "Three pairs: 750");
    // rfind with position 0 can match only at the start, so this tests how the line begins.
    EXPECT_EQ(lines[9].rfind("Aim. Be the first to reach the goal score.", 0), 0u) << lines[9];
    EXPECT_EQ(lines[14].rfind("Winbot. In a game of two,", 0), 0u) << lines[14];
    for (int i = 0; i < 20; ++i) keys("down");
    EXPECT_EQ(takeSaid().back(), lines.back());  // held at the last line
}

TEST_F(DialogSpeechScene, NothingIsSaidWhileSpeechIsOff) {
    // Undoes what SetUp enabled. Opening, walking, a changed row and the rules lines are then all
    // covered by the one empty result at the end.
    gfx::Speech::instance().setEnabled(false);
    open(SettingsDialog::create(parent));
    keys("tab return tab");
    pressBack();
    open(HelpDialog::create(parent));
    keys("down down");
    EXPECT_EQ(takeSaid(), Lines{});
}

}  // namespace
}  // namespace frontend::test
