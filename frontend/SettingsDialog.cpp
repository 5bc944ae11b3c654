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

namespace {

// A switch whose state 0 shows `on` and state 1 `off`.
gfx::ToggleItem* createSwitch(const char* on, const char* off, gfx::MenuItem::Callback callback) {
    return gfx::ToggleItem::create(
        {gfx::PictureItem::create(on, on), gfx::PictureItem::create(off, off)}, callback);
}

}  // namespace

SettingsDialog* SettingsDialog::create(gfx::Layer* parent) {
    return gfx::createWith(new SettingsDialog,
                           [&](SettingsDialog* d) { return d->initWithParent(parent); });
}

bool SettingsDialog::initWithParent(gfx::Layer* parent) {
    gfx::Sprite* box = gfx::Sprite::create("dialogs/window.png");
    if (!box) return false;
    const float w = box->contentSize().width;
    const float h = box->contentSize().height;

    if (!addPanelTitle(box, " Settings ", 325)) return false;
    menu = addPanelMenu(box);

    auto onTap = [this](gfx::MenuItem* sender) { onButtonClick(sender); };
    closeButton = bv::DialogLook::closeButton(onTap);
    closeButton->setPosition(w - 27, h - 28);

    effectsSwitch = createSwitch("dialogs/sound_on.png", "dialogs/sound_off.png", onTap);
    musicSwitch = createSwitch("dialogs/music_on.png", "dialogs/music_off.png", onTap);
    effectsCaption = createRowCaption("Sound Effects", onTap);
    musicCaption = createRowCaption("Background Music", onTap);
    speedCaption = createRowCaption("", onTap);
    speedButton = gfx::PictureItem::create("dialogs/speed.png", "dialogs/speed.png", {}, onTap);
    variationsButton =
        gfx::PictureItem::create("dialogs/settings.png", "dialogs/settings.png", {}, onTap);
    variationsCaption = createRowCaption("Scoring Variations", onTap);
    hintsCaption = createRowCaption("", onTap);
    hintsButton = gfx::PictureItem::create("dialogs/hint.png", "dialogs/hint.png", {}, onTap);

    // Five rows from 310 down, 53 apart.
    addPanelRow(menu, effectsSwitch, effectsCaption, 257);
    addPanelRow(menu, musicSwitch, musicCaption, 204);
    addPanelRow(menu, speedButton, speedCaption, 151);
    addPanelRow(menu, hintsButton, hintsCaption, 98);
    addPanelRow(menu, variationsButton, variationsCaption, 45);
    menu->addItem(closeButton);

    musicSwitch->setSelectedIndex(GameSettings::isMusicOn() ? 0 : 1);
    effectsSwitch->setSelectedIndex(GameSettings::isSoundOn() ? 0 : 1);
    upSpeedLabel();
    upHintsLabel();

    if (!initWithParentAndBox(parent, box)) return false;
    setFocusOrder(
        {effectsCaption, musicCaption, speedCaption, hintsCaption, variationsCaption, closeButton});
    return true;
}

bool SettingsDialog::variationsShowing() const {
    for (gfx::Node* child : children())
        if (dynamic_cast<VariationsDialog*>(child)) return true;
    return false;
}

void SettingsDialog::upSpeedLabel() {
    const int speed = GameSettings::getSpeed();
    const char* text = "Device Speed: Slow";
    if (speed == 1) text = "Device Speed: Medium";
    if (speed == 2) text = "Device Speed: Fast";
    speedCaption->setText(text);
}

void SettingsDialog::upHintsLabel() {
    hintsCaption->setText(GameSettings::isHintsOn() ? "Hints: ON" : "Hints: OFF");
}

void SettingsDialog::onMusicSwitched() {
    bool on = musicSwitch->selectedIndex() == 0;
    GameSettings::setMusicOn(on);
    gfx::AudioPlayer& audio = gfx::AudioPlayer::instance();
    if (on) {
        audio.resumeBackgroundMusic();
        if (!audio.isBackgroundMusicPlaying()) audio.playBackgroundMusic("sounds/bg.mp3", true);
    } else {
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
        musicSwitch->setSelectedIndex(GameSettings::isMusicOn() ? 1 : 0);
        onMusicSwitched();
    } else if (sender == musicSwitch) {
        onMusicSwitched();
    } else {
        SoundPlayer::playClick();
        if (sender == closeButton) {
            dismiss(0);
        } else if (sender == effectsCaption) {
            effectsSwitch->setSelectedIndex(GameSettings::isSoundOn() ? 1 : 0);
            onEffectsSwitched();
        } else if (sender == effectsSwitch) {
            onEffectsSwitched();
        } else if (sender == speedCaption || sender == speedButton) {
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
        }
    }
}
