// The settings dialog on the headless platform: its switches stored on every tap, the music
// and effects switching heard through the recording audio backend, the variations dialog
// opened over it, and the back key.

#include <string>
#include <vector>

#include "DialogSceneTest.h"
#include "frontend/SettingsDialog.h"
#include "frontend/VariationsDialog.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Menu.h"
#include "gfx/SettingsStore.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"

namespace frontend::test {
namespace {

using Kind = gfx::AudioEvent::Kind;

// Heights of the seven rows in the panel: effects, music, speed, hints, coach, speech,
// variations.
const float kRowY[] = {380, 325, 270, 215, 160, 105, 50};
enum Row { Effects, Music, Speed, Hints, Coach, Speech, Variations };

const gfx::AudioEvent kPause{Kind::PauseMusic, "", false};
const gfx::AudioEvent kResume{Kind::ResumeMusic, "", false};
const gfx::AudioEvent kStartTune{Kind::PlayMusic, "sounds/bg.mp3", true};
const gfx::AudioEvent kClick{Kind::PlayEffect, "sounds/click.wav", false};

class SettingsDialogScene : public DialogSceneTest {
  protected:
    SettingsDialog* openDialog() {
        SettingsDialog* dialog = SettingsDialog::create(parent);
        open(dialog);
        box = dialog ? dialog->getBox() : nullptr;
        gfx::AudioPlayer::instance().clearRecorded();
        return dialog;
    }
    // The switch or picture button at the left of a row.
    void tapButton(Row row) { tapInBox(box, 70, kRowY[row]); }
    // The picture a row's left item shows now.
    std::string pictureOf(Row row) const {
        for (gfx::MenuItem* item : menuOf(box)->items())
            if (item->y() == kRowY[row]) return item->pictureName();
        return "";
    }
    static gfx::Menu* menuOf(gfx::Node* node) {
        for (gfx::Node* child : node->children())
            if (auto* menu = dynamic_cast<gfx::Menu*>(child)) return menu;
        return nullptr;
    }
    std::vector<gfx::AudioEvent> heard() {
        std::vector<gfx::AudioEvent> events = gfx::AudioPlayer::instance().recorded();
        gfx::AudioPlayer::instance().clearRecorded();
        return events;
    }

    gfx::Node* box = nullptr;
};

TEST_F(SettingsDialogScene, FreshInstallShowsEverySwitchOn) {
    openDialog();
    for (const char* text :
         {" Settings ", "Sound Effects", "Background Music", "Device Speed: Medium", "Hints: ON",
          "Coach: OFF", "Speech: OFF", "Scoring Variations"})
        EXPECT_TRUE(shows(text)) << text;
    EXPECT_EQ(pictureOf(Effects), "dialogs/sound_on.png");
    EXPECT_EQ(pictureOf(Music), "dialogs/music_on.png");
}

TEST_F(SettingsDialogScene, OpensWithTheStoredSwitches) {
    GameSettings::setSoundOn(false);
    GameSettings::setMusicOn(false);
    GameSettings::setHintsOn(false);
    GameSettings::setCoachOn(true);
    GameSettings::setSpeechOn(true);
    GameSettings::nextSpeed();  // fast
    openDialog();
    EXPECT_EQ(pictureOf(Effects), "dialogs/sound_off.png");
    EXPECT_EQ(pictureOf(Music), "dialogs/music_off.png");
    EXPECT_TRUE(shows("Device Speed: Fast"));
    EXPECT_TRUE(shows("Hints: OFF"));
    EXPECT_TRUE(shows("Coach: ON"));
    EXPECT_TRUE(shows("Speech: ON"));
}

TEST_F(SettingsDialogScene, SpeedCyclesSlowMediumFastFromButtonAndCaption) {
    openDialog();
    tapButton(Speed);
    EXPECT_TRUE(shows("Device Speed: Fast"));
    EXPECT_EQ(storedInt("KEY_SPEED", -1), 2);
    tapText("Device Speed: Fast");
    EXPECT_TRUE(shows("Device Speed: Slow"));
    EXPECT_EQ(storedInt("KEY_SPEED", -1), 0);
    tapButton(Speed);
    EXPECT_TRUE(shows("Device Speed: Medium"));
    EXPECT_EQ(storedInt("KEY_SPEED", -1), 1);
    EXPECT_EQ(heard(), std::vector<gfx::AudioEvent>(3, kClick));
}

TEST_F(SettingsDialogScene, HintsFlipFromButtonAndCaption) {
    openDialog();
    tapText("Hints: ON");
    EXPECT_TRUE(shows("Hints: OFF"));
    EXPECT_FALSE(storedBool("KEY_HINTS", true));
    tapButton(Hints);
    EXPECT_TRUE(shows("Hints: ON"));
    EXPECT_TRUE(storedBool("KEY_HINTS", false));
    EXPECT_EQ(heard(), std::vector<gfx::AudioEvent>(2, kClick));
}

// Coach and speech flip from their button and their caption, each under its own key only.
TEST_F(SettingsDialogScene, CoachAndSpeechFlipFromButtonAndCaption) {
    struct Case {
        Row row;
        const char* key;
        const char* off;
        const char* on;
    };
    for (const Case& c : {Case{Coach, "KEY_COACH", "Coach: OFF", "Coach: ON"},
                          Case{Speech, "KEY_SPEECH", "Speech: OFF", "Speech: ON"}}) {
        const char* other = c.row == Coach ? "KEY_SPEECH" : "KEY_COACH";
        openDialog();
        tapText(c.off);
        EXPECT_TRUE(shows(c.on)) << c.key;
        EXPECT_TRUE(storedBool(c.key, false)) << c.key;
        EXPECT_FALSE(storedBool(other, false)) << c.key;
        tapButton(c.row);
        EXPECT_TRUE(shows(c.off)) << c.key;
        EXPECT_FALSE(storedBool(c.key, true)) << c.key;
        EXPECT_EQ(heard(), std::vector<gfx::AudioEvent>(2, kClick)) << c.key;
        pressBack();
    }
}

// Music off pauses the tune; on resumes it, and starts it only when nothing plays. Neither
// the switch nor its caption clicks.
TEST_F(SettingsDialogScene, MusicSwitchPausesAndResumesTheTuneWithoutAClick) {
    gfx::AudioPlayer::instance().playBackgroundMusic("sounds/bg.mp3", true);
    openDialog();
    tapButton(Music);
    EXPECT_FALSE(storedBool("KEY_MUSIC", true));
    EXPECT_EQ(pictureOf(Music), "dialogs/music_off.png");
    EXPECT_EQ(heard(), std::vector<gfx::AudioEvent>{kPause});
    EXPECT_FALSE(gfx::AudioPlayer::instance().isBackgroundMusicPlaying());

    tapText("Background Music");
    EXPECT_TRUE(storedBool("KEY_MUSIC", false));
    EXPECT_EQ(pictureOf(Music), "dialogs/music_on.png");
    EXPECT_EQ(heard(), std::vector<gfx::AudioEvent>{kResume});
    EXPECT_TRUE(gfx::AudioPlayer::instance().isBackgroundMusicPlaying());

    tapText("Background Music");
    EXPECT_FALSE(storedBool("KEY_MUSIC", true));
    EXPECT_EQ(heard(), std::vector<gfx::AudioEvent>{kPause});
}

TEST_F(SettingsDialogScene, MusicOnStartsTheTuneWhenNoneWasPlaying) {
    GameSettings::setMusicOn(false);
    openDialog();
    tapButton(Music);
    EXPECT_TRUE(storedBool("KEY_MUSIC", false));
    EXPECT_EQ(heard(), (std::vector<gfx::AudioEvent>{kResume, kStartTune}));
    EXPECT_TRUE(gfx::AudioPlayer::instance().isBackgroundMusicPlaying());
}

// The effects tap clicks under the value in force before it: switching off still clicks,
// switching on is silent; the new value reaches every later effect.
TEST_F(SettingsDialogScene, EffectsSwitchClicksUnderTheOldValue) {
    openDialog();
    tapButton(Effects);
    EXPECT_FALSE(storedBool("KEY_SOUND", true));
    EXPECT_FALSE(SoundPlayer::enabled);
    EXPECT_EQ(pictureOf(Effects), "dialogs/sound_off.png");
    EXPECT_EQ(heard(), std::vector<gfx::AudioEvent>{kClick});

    tapButton(Speed);  // effects are off: no click
    EXPECT_TRUE(heard().empty());

    tapText("Sound Effects");
    EXPECT_TRUE(storedBool("KEY_SOUND", false));
    EXPECT_TRUE(SoundPlayer::enabled);
    EXPECT_EQ(pictureOf(Effects), "dialogs/sound_on.png");
    EXPECT_TRUE(heard().empty());

    tapText("Sound Effects");
    EXPECT_FALSE(SoundPlayer::enabled);
    EXPECT_EQ(heard(), std::vector<gfx::AudioEvent>{kClick});
}

// While the variations dialog is up, a tap on a settings item that its panel covers but
// where it has no item of its own reaches nothing.
TEST_F(SettingsDialogScene, MenuIsInertUnderTheVariationsDialog) {
    SettingsDialog* settings = openDialog();
    tapButton(Variations);
    ASSERT_TRUE(shows("Play To: 10000"));
    saveScreenshot("VariationsOverSettings");
    const int speedBefore = storedInt("KEY_SPEED", 1);

    // A point on the speed caption outside every item of the variations panel.
    gfx::Node* speed = host->findLabel("Device Speed: Medium");
    ASSERT_NE(speed, nullptr);
    gfx::Rect caption = worldRect(speed);
    gfx::Node* variationsBox = nullptr;
    for (gfx::Node* child : settings->children())
        if (dynamic_cast<VariationsDialog*>(child))
            variationsBox = static_cast<VariationsDialog*>(child)->getBox();
    ASSERT_NE(variationsBox, nullptr);
    ASSERT_TRUE(worldRect(variationsBox).contains(gfx::Vec2(caption.maxX() - 5, caption.midY())));
    gfx::Vec2 spot(caption.maxX() - 5, caption.midY());
    for (gfx::MenuItem* item : menuOf(variationsBox)->items())
        ASSERT_FALSE(worldRect(item).contains(spot)) << "pick another spot";

    host->tap(spot.x, spot.y);
    settle();
    EXPECT_TRUE(shows("Device Speed: Medium"));
    EXPECT_EQ(storedInt("KEY_SPEED", 1), speedBefore);
    EXPECT_TRUE(shows("Play To: 10000"));

    // Once the variations dialog has gone the same spot works again.
    host->backKey();
    settle();
    EXPECT_FALSE(shows("Play To: 10000"));
    EXPECT_TRUE(listener.results.empty()) << "the back key closed only the variations dialog";
    host->tap(spot.x, spot.y);
    settle();
    EXPECT_TRUE(shows("Device Speed: Fast"));
}

// The settings stay live while the variations panel pops up over them; a quick second tap on
// "Scoring Variations", which the growing panel does not claim, opens no second one.
TEST_F(SettingsDialogScene, ADoubleTapOnScoringVariationsOpensItOnce) {
    SettingsDialog* settings = openDialog();
    gfx::Node* caption = host->findLabel("Scoring Variations");
    ASSERT_NE(caption, nullptr);
    gfx::Rect r = worldRect(caption);
    host->tap(r.midX(), r.midY());
    host->step(0.1f);
    host->tap(r.midX(), r.midY());
    settle();
    auto variationsDialogs = [settings] {
        int n = 0;
        for (gfx::Node* child : settings->children())
            if (dynamic_cast<VariationsDialog*>(child)) ++n;
        return n;
    };
    EXPECT_EQ(variationsDialogs(), 1);

    pressBack();
    EXPECT_EQ(variationsDialogs(), 0);
    EXPECT_TRUE(shows(" Settings "));
    tapText("Scoring Variations");  // and it opens again afterwards
    EXPECT_EQ(variationsDialogs(), 1);
}

TEST_F(SettingsDialogScene, CloseButtonAndBackKeyCloseWithZero) {
    for (bool byBackKey : {false, true}) {
        listener.results.clear();
        SettingsDialog* dialog = openDialog();
        if (byBackKey)
            host->backKey();
        else
            tapInBox(box, 533 - 26, 470 - 28);
        settle();
        ASSERT_EQ(listener.results.size(), 1u) << (byBackKey ? "back key" : "close button");
        EXPECT_EQ(listener.results[0].first, dialog);
        EXPECT_EQ(listener.results[0].second, 0);
        EXPECT_EQ(heard(), byBackKey ? std::vector<gfx::AudioEvent>{}
                                     : std::vector<gfx::AudioEvent>{kClick});
        EXPECT_FALSE(shows("Sound Effects"));
    }
}

TEST_F(SettingsDialogScene, EveryTextStaysInsideThePanel) {
    GameSettings::setHintsOn(false);  // the longer caption, as coach and speech are by default
    openDialog();
    expectTextsInsidePanel(box, " Settings ");
    expectTextsApart(box);
    saveScreenshot("SettingsDialog");
}

}  // namespace
}  // namespace frontend::test
