/*
 * Asks whether to go on with a saved game and passes the answer on as the result of dismiss; it
 * neither loads nor discards the game itself. initWithParent lays out the message and three
 * buttons, which all lead to onButtonClick.
 */
#include "frontend/RestoreDialog.h"

#include "framework/DialogLook.h"
#include "frontend/PanelLayout.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Menu.h"
#include "gfx/Sprite.h"
#include "settings/SoundPlayer.h"

using bv::DialogLook;

RestoreDialog* RestoreDialog::create(gfx::Layer* parent) {
    return gfx::createWith(new RestoreDialog,
                           [&](RestoreDialog* d) { return d->initWithParent(parent); });
}

bool RestoreDialog::initWithParent(gfx::Layer* parent) {
    gfx::Sprite* box = gfx::Sprite::create("dialogs/window.png");
    if (!box) return false;
    float w = box->contentSize().width;
    float h = box->contentSize().height;
    auto click = [this](gfx::MenuItem* sender) { onButtonClick(sender); };
    gfx::BitmapFontLabel* message = gfx::BitmapFontLabel::create(
        "Resume saved Game?", DialogLook::messageFont, 300, gfx::TextAlign::Center);
    newGameButton_ = DialogLook::standardButton("New Game", click);
    resumeButton_ = DialogLook::standardButton("Resume", click);
    gfx::MenuItem* close = DialogLook::closeButton(click);
    // Tests all four parts before any joins the box, so the layout below needs no checks.
    if (!message || !newGameButton_ || !resumeButton_ || !close) return false;
    // The message's height follows the picture's width.
    message->setPosition(w / 2, w / 2 - 40);
    box->addChild(message);
    newGameButton_->setPosition(w / 2 - 110, 50);
    resumeButton_->setPosition(w / 2 + 110, 50);
    newGameButton_->setScale(0.8f);
    resumeButton_->setScale(0.8f);
    close->setPosition(w - 27, h - 27);
    gfx::Menu* menu = addPanelMenu(box);
    for (gfx::MenuItem* item : {newGameButton_, resumeButton_, close}) menu->addItem(item);
    if (!initWithParentAndBox(parent, box)) return false;
    setFocusOrder({newGameButton_, resumeButton_, close});
    // The focus starts on Resume, so the choice offered first is the one that continues the saved
    // game. The focus calls come after the base class has been set up with the box.
    focusChain()->setInitial(resumeButton_);
    return true;
}

// Every sender clicks; one that is neither of the two named buttons, such as the close button,
// counts as no choice.
void RestoreDialog::onButtonClick(gfx::MenuItem* sender) {
    SoundPlayer::playClick();
    if (sender == newGameButton_)
        dismiss(kNewGame);
    else if (sender == resumeButton_)
        dismiss(kResume);
    else
        dismiss(0);
}
