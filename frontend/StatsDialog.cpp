#include "frontend/StatsDialog.h"

#include "framework/DialogLook.h"
#include "frontend/ConfirmDialog.h"
#include "frontend/PanelLayout.h"
#include "gfx/Label.h"
#include "gfx/Layer.h"
#include "gfx/Menu.h"
#include "gfx/Sprite.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"

namespace {

using bv::DialogLook;

// Centre lines of the two value columns, in box units.
const float playersColumnX = 325;
const float botsColumnX = 445;
// The widest a figure may be: the columns' pitch less a gap, so long figures shrink instead of
// running into each other.
const float columnWidth = 110;

}  // namespace

StatsDialog* StatsDialog::create(gfx::Layer* parent) {
    return gfx::createWith(new StatsDialog,
                           [&](StatsDialog* d) { return d->initWithParent(parent); });
}

bool StatsDialog::initWithParent(gfx::Layer* parent) {
    gfx::Sprite* box = gfx::Sprite::create("dialogs/players_window.png");
    if (!box) return false;
    const float w = box->contentSize().width;

    auto onTap = [this](gfx::MenuItem* sender) { onButtonClick(sender); };
    gfx::Menu* menu = gfx::Menu::create();
    menu->setPosition(0, 0);
    box->addChild(menu);

    cornerCloseButton = DialogLook::closeButton(onTap);
    cornerCloseButton->setPosition(507, 442);
    menu->addItem(cornerCloseButton);

    // Each column word is centred over its column of figures: one header text
    // padded with blanks lines up only in the font it was measured in.
    const struct {
        const char* word;
        float x;
    } headers[] = {{"Players", playersColumnX}, {"Bots", botsColumnX}};
    for (const auto& header : headers) {
        gfx::Label* label = DialogLook::caption(header.word, 30, DialogLook::cream);
        label->setPosition(header.x, 375);
        box->addChild(label);
    }

    gfx::Label* title = DialogLook::caption(" Statistics ", 36, DialogLook::darkGreen);
    title->setPosition(w / 2, 442);
    box->addChild(title);

    const char* rowNames[figureCount] = {"Games Played ", "Wins ", "Total Score ",
                                         "Average Score "};
    for (int k = 0; k < figureCount; ++k) {
        const float y = 320 - 60 * k;
        gfx::Label* name = DialogLook::caption(rowNames[k], 30, DialogLook::cream);
        name->setAnchor(gfx::Vec2(0, 0.5f));
        name->setPosition(35, y);
        box->addChild(name);

        playerValues[k] = DialogLook::caption("", 24, DialogLook::cream);
        playerValues[k]->setPosition(playersColumnX, y);
        box->addChild(playerValues[k]);
        botValues[k] = DialogLook::caption("", 24, DialogLook::cream);
        botValues[k]->setPosition(botsColumnX, y);
        box->addChild(botValues[k]);
    }

    resetButton = DialogLook::standardButton("Reset", onTap);
    resetButton->setPosition(w / 2 - 123, 56);
    resetButton->setScale(0.9f);
    menu->addItem(resetButton);
    closeButton = DialogLook::standardButton("Close", onTap);
    closeButton->setPosition(w / 2 + 123, 56);
    closeButton->setScale(0.9f);
    menu->addItem(closeButton);

    updateTexts();
    return initWithParentAndBox(parent, box);
}

void StatsDialog::updateTexts() {
    int* players = GameSettings::getStats(false);
    int* bots = GameSettings::getStats(true);
    for (int k = 0; k < figureCount; ++k) {
        playerValues[k]->setText(toString(players[k]));
        fitToWidth(playerValues[k], columnWidth);
        botValues[k]->setText(toString(bots[k]));
        fitToWidth(botValues[k], columnWidth);
    }
    delete[] players;
    delete[] bots;
}

void StatsDialog::onButtonClick(gfx::MenuItem* sender) {
    SoundPlayer::playClick();
    if (sender == resetButton) {
        ConfirmDialog* confirm = ConfirmDialog::create(this, "Reset Statistics?");
        if (!confirm) return;
        confirm->setButtonTexts("Yes", "Cancel");
        confirm->setDialogListener(this);
        confirm->show();
    } else {
        dismiss(0);
    }
}

void StatsDialog::onDismiss(bv::BVBaseDialog* dialog, int result) {
    if (result != 1) return;
    GameSettings::resetStats();
    updateTexts();
}
