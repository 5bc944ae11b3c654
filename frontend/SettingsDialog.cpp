/*
 * Builds the settings panel and turns taps on it into stored settings. Each of its seven rows
 * pairs a picture or switch with a caption, and both items share one tap handler, which tells them
 * apart by pointer. The values live in GameSettings, not in the dialog: a tap changes the store
 * first, then the caption is rebuilt from it, and the spoken texts read it again when asked. The
 * two sound switches work the other way round, as their index is set first and then stored.
 */
#include "frontend/SettingsDialog.h"

#include "framework/DialogLook.h"
#include "frontend/PanelLayout.h"
#include "frontend/VariationsDialog.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Label.h"
#include "gfx/Layer.h"
#include "gfx/Menu.h"
#include "gfx/Sprite.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"
#include "settings/Speaking.h"

namespace {

// "Hints, on": what the speech says of a switch's row.
std::string spokenSwitch(const char* name, bool on) {
    return std::string(name) + (on ? ", on" : ", off");
}

// A switch whose state 0 shows `on` and state 1 `off`.
gfx::ToggleItem* createSwitch(const char* on, const char* off, gfx::MenuItem::Callback callback) {
    // The list order fixes the indices: onMusicSwitched and onEffectsSwitched take index 0 as on,
    // so swapping the pictures would invert both settings.
    return gfx::ToggleItem::create(
        {gfx::PictureItem::create(on, on), gfx::PictureItem::create(off, off)}, callback);
}

}  // namespace

SettingsDialog* SettingsDialog::create(gfx::Layer* parent) {
    return gfx::createWith(new SettingsDialog,
                           [&](SettingsDialog* d) { return d->initWithParent(parent); });
}

bool SettingsDialog::initWithParent(gfx::Layer* parent) {
    gfx::Sprite* box = gfx::Sprite::create("dialogs/players_window.png");
    if (!box) return false;
    const float w = box->contentSize().width;
    const float h = box->contentSize().height;

    if (!addPanelTitle(box, " Settings ", 442)) return false;
    menu = addPanelMenu(box);

    auto onTap = [this](gfx::MenuItem* sender) { onButtonClick(sender); };
    closeButton = bv::DialogLook::closeButton(onTap);
    closeButton->setPosition(w - 26, h - 28);

    effectsSwitch = createSwitch("dialogs/sound_on.png", "dialogs/sound_off.png", onTap);
    musicSwitch = createSwitch("dialogs/music_on.png", "dialogs/music_off.png", onTap);
    effectsCaption = createRowCaption("Sound Effects", onTap);
    musicCaption = createRowCaption("Background Music", onTap);
    // Created empty, like the hints, coach and speech captions; the up...Label calls below fill
    // them, so those must come after the creation.
    speedCaption = createRowCaption("", onTap);
    speedButton = gfx::PictureItem::create("dialogs/speed.png", "dialogs/speed.png", {}, onTap);
    variationsButton =
        gfx::PictureItem::create("dialogs/settings.png", "dialogs/settings.png", {}, onTap);
    variationsCaption = createRowCaption("Scoring Variations", onTap);
    hintsCaption = createRowCaption("", onTap);
    hintsButton = gfx::PictureItem::create("dialogs/hint.png", "dialogs/hint.png", {}, onTap);
    coachCaption = createRowCaption("", onTap);
    coachButton = gfx::PictureItem::create("dialogs/coach.png", "dialogs/coach.png", {}, onTap);
    speechCaption = createRowCaption("", onTap);
    speechButton = gfx::PictureItem::create("dialogs/speech.png", "dialogs/speech.png", {}, onTap);

    // Seven rows from 380 down, 55 apart.
    addPanelRow(menu, effectsSwitch, effectsCaption, 380);
    addPanelRow(menu, musicSwitch, musicCaption, 325);
    addPanelRow(menu, speedButton, speedCaption, 270);
    addPanelRow(menu, hintsButton, hintsCaption, 215);
    addPanelRow(menu, coachButton, coachCaption, 160);
    addPanelRow(menu, speechButton, speechCaption, 105);
    // The last row: 380 - 6 * 55 = 50. An eighth at the same pitch would land at -5.
    addPanelRow(menu, variationsButton, variationsCaption, 50);
    menu->addItem(closeButton);

    // The switches must match the store before the first tap, because a tap on a switch stores
    // whatever index it then has.
    musicSwitch->setSelectedIndex(GameSettings::isMusicOn() ? 0 : 1);
    effectsSwitch->setSelectedIndex(GameSettings::isSoundOn() ? 0 : 1);
    upSpeedLabel();
    upHintsLabel();
    upCoachLabel();
    upSpeechLabel();
    // These two captions have fixed words and leave the state to the picture, so the spoken text
    // adds it.
    effectsCaption->setSpokenText(
        [] { return spokenSwitch("Sound effects", GameSettings::isSoundOn()); });
    musicCaption->setSpokenText(
        [] { return spokenSwitch("Background music", GameSettings::isMusicOn()); });
    speedCaption->setSpokenText([] {
        // Indexed by the stored speed, which must stay within 0 to 2; a further speed needs an
        // entry here and a line in upSpeedLabel.
        const char* speeds[] = {"slow", "medium", "fast"};
        return std::string("Device speed, computer players, ") + speeds[GameSettings::getSpeed()];
    });
    hintsCaption->setSpokenText([] { return spokenSwitch("Hints", GameSettings::isHintsOn()); });
    coachCaption->setSpokenText([] { return spokenSwitch("Coach", GameSettings::isCoachOn()); });
    speechCaption->setSpokenText([] { return spokenSwitch("Speech", GameSettings::isSpeechOn()); });

    if (!initWithParentAndBox(parent, box)) return false;
    // One stop per row, from top to bottom: the captions stand for their pictures and carry the
    // spoken state.
    setFocusOrder({effectsCaption, musicCaption, speedCaption, hintsCaption, coachCaption,
                   speechCaption, variationsCaption, closeButton});
    return true;
}

bool SettingsDialog::variationsShowing() const {
    // Searching the children avoids keeping a pointer that could outlive the variations dialog.
    for (gfx::Node* child : children())
        if (dynamic_cast<VariationsDialog*>(child)) return true;
    return false;
}

void SettingsDialog::upSpeedLabel() {
    const int speed = GameSettings::getSpeed();
    // Slow is the fallback: it shows for 0 and for anything other than 1 or 2.
    const char* text = "Device Speed: Slow";
    if (speed == 1) text = "Device Speed: Medium";
    if (speed == 2) text = "Device Speed: Fast";
    speedCaption->setText(text);
}

void SettingsDialog::upHintsLabel() {
    hintsCaption->setText(GameSettings::isHintsOn() ? "Hints: ON" : "Hints: OFF");
}

void SettingsDialog::upCoachLabel() {
    coachCaption->setText(GameSettings::isCoachOn() ? "Coach: ON" : "Coach: OFF");
}

void SettingsDialog::upSpeechLabel() {
    speechCaption->setText(GameSettings::isSpeechOn() ? "Speech: ON" : "Speech: OFF");
}

void SettingsDialog::onMusicSwitched() {
    // The switch must already have its new index when this runs.
    bool on = musicSwitch->selectedIndex() == 0;
    GameSettings::setMusicOn(on);
    gfx::AudioPlayer& audio = gfx::AudioPlayer::instance();
    if (on) {
        // Resuming first lets a paused track go on where it stopped; the file is started only if
        // nothing plays after that, as when no track was begun.
        audio.resumeBackgroundMusic();
        if (!audio.isBackgroundMusicPlaying()) audio.playBackgroundMusic("sounds/bg.mp3", true);
    } else {
        // Paused rather than stopped, so that switching on again can resume it.
        audio.pauseBackgroundMusic();
    }
}

void SettingsDialog::onEffectsSwitched() {
    bool on = effectsSwitch->selectedIndex() == 0;
    GameSettings::setSoundOn(on);
}

void SettingsDialog::onButtonClick(gfx::MenuItem* sender) {
    // The music items make no click; the effects items click under the value
    // in force before the tap.
    if (sender == musicCaption) {
        // A caption tap leaves the switch as it was, so the index is set to the opposite of the
        // stored value: music on gives 1, which is then stored as off.
        musicSwitch->setSelectedIndex(GameSettings::isMusicOn() ? 1 : 0);
        onMusicSwitched();
    } else if (sender == musicSwitch) {
        onMusicSwitched();
    } else {
        // Played before the branches change anything, so switching the effects off still clicks
        // and switching them on does not.
        SoundPlayer::playClick();
        if (sender == closeButton) {
            dismiss(0);
        } else if (sender == effectsCaption) {
            effectsSwitch->setSelectedIndex(GameSettings::isSoundOn() ? 1 : 0);
            onEffectsSwitched();
        } else if (sender == effectsSwitch) {
            onEffectsSwitched();
        } else if (sender == speedCaption || sender == speedButton) {
            // Store first, then label: upSpeedLabel reads the speed back.
            GameSettings::nextSpeed();
            upSpeedLabel();
        } else if (sender == variationsCaption || sender == variationsButton) {
            // This dialog stays live while the variations panel pops up, so a quick second
            // tap can arrive here: it opens no second one.
            if (!variationsShowing())
                if (VariationsDialog* variations = VariationsDialog::create(this))
                    variations->show();
        } else if (sender == hintsCaption || sender == hintsButton) {
            GameSettings::setHintsOn(!GameSettings::isHintsOn());
            upHintsLabel();
        } else if (sender == coachCaption || sender == coachButton) {
            GameSettings::setCoachOn(!GameSettings::isCoachOn());
            upCoachLabel();
        } else if (sender == speechCaption || sender == speechButton) {
            // The caption reads GameSettings afterwards, so the toggle must have stored the new
            // value by the time it returns.
            Speaking::toggle();
            upSpeechLabel();
        }
    }
}
