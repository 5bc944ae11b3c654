/*
 * Builds a question box with two buttons and turns the pressed button into the dialog's result.
 * Creation makes the message and two uncaptioned buttons, lays them out on the picture and hands
 * the finished box to the base dialog. The caller then sets the captions, and a click ends in
 * dismiss with 1 or 0.
 */
#include "frontend/ConfirmDialog.h"

#include "framework/DialogLook.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Sprite.h"
#include "settings/SoundPlayer.h"

using bv::DialogLook;

ConfirmDialog* ConfirmDialog::create(gfx::Layer* parent, const std::string& text) {
    return gfx::createWith(new ConfirmDialog, [&](ConfirmDialog* d) {
        return d->initWithParentAndString(parent, text);
    });
}

bool ConfirmDialog::initWithParentAndString(gfx::Layer* parent, const std::string& text) {
    gfx::Sprite* box = gfx::Sprite::create("dialogs/confirm.png");
    if (!box) return false;
    float w = box->contentSize().width;
    // Both coordinates follow the picture's width.
    gfx::BitmapFontLabel* message =
        gfx::BitmapFontLabel::create(text, DialogLook::messageFont, 400, gfx::TextAlign::Center);
    // Both buttons share this handler, and the sender tells them apart later. It captures `this`,
    // so the buttons must not outlive the dialog.
    auto click = [this](gfx::MenuItem* sender) { onButtonClick(sender); };
    firstButton_ = DialogLook::standardButton("", click, &firstCaption_);
    secondButton_ = DialogLook::standardButton("", click, &secondCaption_);
    if (!message || !firstButton_ || !secondButton_) return false;
    // For a picture 500 wide the message is centred at (250, 210).
    message->setPosition(w / 2, w / 2 - 40);
    firstButton_->setScale(0.8f);
    secondButton_->setScale(0.8f);
    gfx::Menu* menu = gfx::Menu::create({firstButton_, secondButton_});
    menu->alignHorizontally(10);
    menu->setPosition(w / 2, 45);
    box->addChild(message);
    box->addChild(menu);
    if (!initWithParentAndBox(parent, box)) return false;
    setFocusOrder({firstButton_, secondButton_});
    return true;
}

void ConfirmDialog::setButtonTexts(const std::string& first, const std::string& second) {
    // A caption is null until initialisation has built its button, so an early call changes
    // nothing.
    if (firstCaption_) firstCaption_->setText(first);
    if (secondCaption_) secondCaption_->setText(second);
}

void ConfirmDialog::onButtonClick(gfx::MenuItem* sender) {
    SoundPlayer::playClick();
    // Anything that is not the first button counts as the second, so a null sender also gives 0.
    dismiss(sender == firstButton_ ? 1 : 0);
}
