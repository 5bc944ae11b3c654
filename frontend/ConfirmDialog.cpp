/*
 * Builds a two-button question box and reports which button closed it. Initialisation creates the
 * message and buttons, places them on the box picture and only then hands the box to the base
 * dialog. setDetail can later rearrange the message, so it needs a dialog whose initialisation
 * succeeded.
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
    // One handler serves both buttons; onButtonClick tells them apart by comparing the sender with
    // firstButton_.
    auto click = [this](gfx::MenuItem* sender) { onButtonClick(sender); };
    firstButton_ = DialogLook::standardButton("", click, &firstCaption_);
    secondButton_ = DialogLook::standardButton("", click, &secondCaption_);
    if (!message || !firstButton_ || !secondButton_) return false;
    // For a picture 500 wide this gives x 250 and y 210. setDetail restores the same position, so
    // the two must change together.
    message->setPosition(w / 2, w / 2 - 40);
    firstButton_->setScale(0.8f);
    secondButton_->setScale(0.8f);
    gfx::Menu* menu = gfx::Menu::create({firstButton_, secondButton_});
    menu->alignHorizontally(10);
    menu->setPosition(w / 2, 45);
    box->addChild(message);
    box->addChild(menu);
    message_ = message;
    if (!initWithParentAndBox(parent, box)) return false;
    setFocusOrder({firstButton_, secondButton_});
    return true;
}

void ConfirmDialog::setButtonTexts(const std::string& first, const std::string& second) {
    if (firstCaption_) firstCaption_->setText(first);
    if (secondCaption_) secondCaption_->setText(second);
}

void ConfirmDialog::onButtonClick(gfx::MenuItem* sender) {
    SoundPlayer::playClick();
    dismiss(sender == firstButton_ ? 1 : 0);
}

namespace {

// Box units: the detail's foot (above the buttons' tops), the gap above it and the room the
// message keeps under the panel's top frame.
const float detailBottom = 80, detailGap = 8, messageTop = 276;
const float detailSize = 22;

}  // namespace

void ConfirmDialog::setDetail(const std::string& text) {
    gfx::Node* box = getBox();
    const float w = box->contentSize().width;
    if (detail_) {
        detail_->removeFromParent();
        detail_ = nullptr;
    }
    // Back to the plain layout first, so repeated calls don't build on an earlier shrink and an
    // empty text or a failed caption leaves the message as it was at creation.
    message_->setScale(1.0f);
    message_->setPosition(w / 2, w / 2 - 40);
    if (text.empty()) return;
    detail_ = DialogLook::caption(text, detailSize, DialogLook::cream);
    if (!detail_) return;
    detail_->setAlignment(gfx::TextAlign::Center);
    detail_->setAnchor(gfx::Vec2(0.5f, 0));
    detail_->setPosition(w / 2, detailBottom);
    box->addChild(detail_);
    // With a detail 60 high, bottom is 80 + 60 + 8 = 148 and room is 276 - 148 = 128. A message
    // 160 high is scaled to 0.8 and placed at y 212, midway between 148 and 276. Shorter messages
    // keep their full size.
    const float bottom = detailBottom + detail_->contentSize().height + detailGap;
    const float room = messageTop - bottom;
    const float height = message_->contentSize().height;
    if (height > room) message_->setScale(room / height);
    message_->setPosition(w / 2, (bottom + messageTop) / 2);
}

std::string ConfirmDialog::spokenIntro() const {
    std::string text;
    if (!message_->textContent(&text)) return std::string();
    // Trims spaces at both ends but leaves line breaks alone; a message of nothing but spaces
    // yields an empty string.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
