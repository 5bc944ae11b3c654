/*
 * Lets the player choose the number of seats and, for each, a name and who plays it. Choices are
 * written to GameSettings as they are made, not on Start, so Cancel does not put earlier values
 * back; the result only tells the listener whether to start. The widgets are filled from those
 * settings and, after a change, brought in line with them again, which means the setting has to be
 * stored before the rows are refreshed. The text fields are transparent: a separate label shows
 * the name and a separate caret shows where typing goes, and both are updated from the field's
 * callbacks, which find their row by the field's tag.
 */
#include "frontend/PlayersDialog.h"

#include <cctype>
#include <cstdio>

#include "framework/DialogLook.h"
#include "frontend/PanelLayout.h"
#include "gfx/Actions.h"
#include "gfx/NineSliceSprite.h"
#include "gfx/Speech.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"

using bv::DialogLook;

namespace {

constexpr float kCountY = 379;
// The digits and the marker share this step: player count n stands at x = 80 n, so 1 to 4 are at
// 80, 160, 240 and 320.
constexpr float kCountStep = 80;
constexpr float kMarkerSeconds = 0.2f;
// Room for a name between the label's x (112) and the clear button's left edge (408 - 19),
// less a small gap: ten wide letters at size 28 would run under the button.
constexpr float kNameRoom = 273;

// Seats count from 0 and rows go down: seat 0 is at 314, seat 3 at 314 - 189 = 125.
float rowY(int seat) {
    return 314 - 63 * seat;
}

// Strips white space at both ends only; blanks inside a name stay. Text made of blanks alone gives
// an empty string, since both ends meet. The casts matter because std::isspace is undefined for
// negative values, which plain char can hold for non-ASCII bytes.
std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// The kind toggle's states: a human, the computer player, Winbot (two seats only).
constexpr int kHuman = 0, kComputer = 1, kWinbot = 2;
// Winbot's look: the computer's picture in gold.
const gfx::Color3B kWinbotTint(255, 196, 64);

// The order of the tests matters: a Winbot seat is stored as a computer seat too, so asking
// isDevice first would report it as the plain computer.
int kindIndex(int seat) {
    if (GameSettings::playsToWin(seat)) return kWinbot;
    return GameSettings::isDevice(seat) ? kComputer : kHuman;
}

// The format must hold exactly one int conversion. Text beyond 15 characters would be cut off by
// snprintf, which the one-digit uses here never reach.
std::string numbered(const char* format, int n) {
    char text[16];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

}  // namespace

PlayersDialog* PlayersDialog::create(gfx::Layer* parent) {
    return gfx::createWith(new PlayersDialog,
                           [&](PlayersDialog* d) { return d->initWithParent(parent); });
}

bool PlayersDialog::initWithParent(gfx::Layer* parent) {
    gfx::Sprite* box = gfx::Sprite::create("dialogs/players_window.png");
    auto click = [this](gfx::MenuItem* sender) { onButtonClick(sender); };
    closeButton_ = DialogLook::closeButton(click);
    startButton_ = DialogLook::standardButton("Start", click);
    cancelButton_ = DialogLook::standardButton("Cancel", click);
    gfx::Sprite* bar = gfx::Sprite::create("dialogs/1.png");
    countMarker_ = gfx::Sprite::create("dialogs/2.png");
    gfx::Label* players = DialogLook::caption(" players ", 30, DialogLook::cream);
    // Everything made so far is tested together before the first use, so the layout below can rely
    // on it.
    if (!box || !closeButton_ || !startButton_ || !cancelButton_ || !bar || !countMarker_ ||
        !players)
        return false;
    float w = box->contentSize().width;
    float h = box->contentSize().height;
    if (!addPanelTitle(box, " New Game ", 442)) return false;

    gfx::Menu* menu = gfx::Menu::create();
    menu->setPosition(0, 0);
    closeButton_->setPosition(w - 26, h - 28);
    menu->addItem(closeButton_);
    addPanelButtons(menu, w, cancelButton_, startButton_);

    bar->setAnchor(gfx::Vec2(0, 0.5f));
    bar->setPosition(35, kCountY);
    bar->setScaleX(1.1f);
    bar->setOpacity(220);
    box->addChild(bar);
    countMarker_->setScaleX(0.9f);
    box->addChild(countMarker_);

    // All four rows are built whatever the player count; showPlayers() then hides the spare ones.
    // That way a change of count needs no rebuilding.
    for (int seat = 0; seat < 4; ++seat)
        if (!buildRow(seat, box, menu)) return false;
    // One caret serves all four fields and is moved to the row being edited. It is anchored at its
    // left middle, like the name labels, so that it can be set directly at the end of a text.
    caret_ = DialogLook::caption("|", 28, DialogLook::darkGreen);
    if (!caret_) return false;
    caret_->setAnchor(gfx::Vec2(0, 0.5f));
    caret_->setVisible(false);
    box->addChild(caret_);
    // Over the rows, so its items draw above the name labels.
    box->addChild(menu);

    for (int j = 0; j < 4; ++j) {
        gfx::Label* digit =
            DialogLook::caption(numbered("  %d  ", j + 1), 40, DialogLook::darkGreen);
        if (!digit) return false;
        digit->setAnchor(gfx::Vec2(0, 0.5f));
        // The items keep their index: button j stands for j + 1 players, both here and in
        // onButtonClick.
        countButtons_[j] = gfx::LabelItem::create(digit, click);
        countButtons_[j]->setPosition((j + 1) * kCountStep, kCountY);
        menu->addItem(countButtons_[j]);
    }
    players->setPosition(437, 380);
    box->addChild(players);

    int n = GameSettings::getPlayersCount();
    // Needs all rows in place, because it touches the widgets of each seat.
    showPlayers(n);
    // Set at once when the dialog is built; later changes slide the marker there.
    countMarker_->setPosition(n * kCountStep, kCountY);
    if (!initWithParentAndBox(parent, box)) return false;
    // Top to bottom, the ring first on Start.
    std::vector<gfx::Node*> order(countButtons_, countButtons_ + 4);
    // Within a row the ring goes from the name to the clear button to the kind toggle.
    for (int seat = 0; seat < 4; ++seat)
        order.insert(order.end(), {nameFields_[seat], clearButtons_[seat], kindToggles_[seat]});
    order.insert(order.end(), {cancelButton_, startButton_, closeButton_});
    setFocusOrder(order);
    focusChain()->setInitial(startButton_);
    // The text is put together when it is asked for, so ", chosen" follows the count as it
    // changes.
    for (int j = 0; j < 4; ++j)
        countButtons_[j]->setSpokenText([j] {
            return std::to_string(j + 1) + (j == 0 ? " player" : " players") +
                   (GameSettings::getPlayersCount() == j + 1 ? ", chosen" : "");
        });
    for (int seat = 0; seat < 4; ++seat) {
        gfx::TextBox* field = nameFields_[seat];
        // The field's state is read at the time of speaking: while it is being edited the listener
        // hears what to do, otherwise the name it holds, with blanks around it left out.
        field->setSpokenText([seat, field] {
            if (field->isEditing())
                return "Player " + std::to_string(seat + 1) +
                       " name, editing: type it and press Enter";
            const std::string name = trimmed(field->text());
            return "Player " + std::to_string(seat + 1) + " name, text field" +
                   (name.empty() ? ", empty" : ", " + name);
        });
        clearButtons_[seat]->setSpokenText(
            [seat] { return "Clear the name of player " + std::to_string(seat + 1) + ", button"; });
        kindToggles_[seat]->setSpokenText([seat] { return spokenSeat(seat); });
    }
    return true;
}

std::string PlayersDialog::spokenSeat(int seat) {
    const std::string number = "Player " + std::to_string(seat + 1);
    // A name that merely repeats the number is not said twice: a human in seat 1 named "Player 2"
    // is read as "Player 2, human".
    const std::string name = GameSettings::getPlayerName(seat, false);
    const char* kind = GameSettings::playsToWin(seat)
                           ? ", computer playing to win"
                           : (GameSettings::isDevice(seat) ? ", computer" : ", human");
    return number + kind + (name == number ? "" : ", " + name);
}

std::string PlayersDialog::spokenIntro() const {
    const int n = GameSettings::getPlayersCount();
    std::string intro = "New Game, " + std::to_string(n) + (n == 1 ? " player: " : " players: ");
    // Only the seats in play are read, with a semicolon between them. Seats beyond the count keep
    // their settings but are not mentioned.
    for (int seat = 0; seat < n; ++seat) intro += (seat ? "; " : "") + spokenSeat(seat);
    return intro;
}

bool PlayersDialog::buildRow(int seat, gfx::Node* box, gfx::Menu* menu) {
    auto click = [this](gfx::MenuItem* sender) { onButtonClick(sender); };
    float y = rowY(seat);
    bool bot = GameSettings::isDevice(seat);
    std::string name = GameSettings::getPlayerName(seat, true);

    seatButtons_[seat] = gfx::PictureItem::create("dialogs/free.png", {}, {}, click);
    gfx::Label* number = DialogLook::caption(numbered("%d", seat + 1), 32, DialogLook::cream);
    gfx::NineSliceSprite* frame = gfx::NineSliceSprite::create("dialogs/form_inner.png");
    fieldPictures_[seat] = gfx::Sprite::create("dialogs/edit.png");
    clearButtons_[seat] = DialogLook::closeButton(click);
    nameLabels_[seat] = DialogLook::caption(name, 28, DialogLook::darkGreen);
    gfx::MenuItem* human = gfx::PictureItem::create("dialogs/u.png");
    gfx::MenuItem* device = gfx::PictureItem::create("dialogs/d.png");
    gfx::MenuItem* winbot = gfx::PictureItem::create("dialogs/d.png");
    // Tested before any of the parts is placed; one missing picture fails the row and with it the
    // dialog.
    if (!seatButtons_[seat] || !number || !frame || !fieldPictures_[seat] || !clearButtons_[seat] ||
        !nameLabels_[seat] || !human || !device || !winbot)
        return false;
    // Both computer kinds use the same picture, so the tint is all that tells them apart on the
    // toggle.
    winbot->setColor(kWinbotTint);

    number->setPosition(23, 28);
    seatButtons_[seat]->addChild(number);
    seatButtons_[seat]->setPosition(60, y);
    menu->addItem(seatButtons_[seat]);

    // The frame is handed to the field as its background and gives it its size. It is hidden with
    // the field by the zero opacity set below.
    gfx::TextBox* field = gfx::TextBox::create(frame->originalSize(), frame);
    field->setAnchor(gfx::Vec2(0, 0.5f));
    field->setPosition(110, y);
    field->setReturnKey(gfx::TextBox::ReturnKey::Done);
    field->setInputFlag(gfx::TextBox::InputFlag::CapitalizeWords);
    field->setMaxLength(kMaxNameLength);
    field->setPlaceholder("Enter name");
    field->setText(name);
    field->setDelegate(this);
    // The callbacks receive only the field, and recover the seat from this tag.
    field->setTag(seat);
    // Only the label shows the text; the field takes the touches and the typing.
    field->setOpacity(0);
    // A computer seat's name cannot be typed over; switching the seat to a human enables the field
    // again.
    field->setEnabled(!bot);
    box->addChild(field);
    nameFields_[seat] = field;

    fieldPictures_[seat]->setAnchor(gfx::Vec2(0, 0.5f));
    fieldPictures_[seat]->setPosition(102, y);
    box->addChild(fieldPictures_[seat]);

    clearButtons_[seat]->setPosition(408, y);
    menu->addItem(clearButtons_[seat]);

    nameLabels_[seat]->setAnchor(gfx::Vec2(0, 0.5f));
    nameLabels_[seat]->setPosition(112, y);
    box->addChild(nameLabels_[seat]);
    // Run once here so that a stored name gets the same prompt and shrinking as a typed one.
    upLabelName(seat, name);

    // The pictures have to stay in the order of kHuman, kComputer and kWinbot, because the
    // selected index is compared with those constants.
    kindToggles_[seat] = gfx::ToggleItem::create({human, device, winbot}, click);
    kindToggles_[seat]->setSelectedIndex(kindIndex(seat));
    kindToggles_[seat]->setPosition(478, y);
    menu->addItem(kindToggles_[seat]);
    return true;
}

// Expects `n` to be stored as the player count already, since the kinds are read back from the
// settings. Hiding a seat changes none of its settings, so it returns as it was when the count
// goes up again.
void PlayersDialog::showPlayers(int n) {
    for (int seat = 0; seat < 4; ++seat) {
        bool shown = seat < n;
        seatButtons_[seat]->setVisible(shown);
        nameFields_[seat]->setVisible(shown);
        nameLabels_[seat]->setVisible(shown);
        kindToggles_[seat]->setVisible(shown);
        fieldPictures_[seat]->setVisible(shown);
        // A computer's name cannot be cleared, so its button stays hidden even in a shown row.
        clearButtons_[seat]->setVisible(shown && !GameSettings::isDevice(seat));
        // Winbot plays two seats only: with more it is the computer player again.
        if (kindToggles_[seat]->selectedIndex() != kindIndex(seat)) {
            // Reached only when the toggle and the settings disagree. The name is shown anew too,
            // because it may differ with the kind.
            kindToggles_[seat]->setSelectedIndex(kindIndex(seat));
            showName(seat, GameSettings::getPlayerName(seat, true));
        }
    }
}

void PlayersDialog::showName(int seat, const std::string& name) {
    gfx::Label* label = nameLabels_[seat];
    if (name.empty()) {
        label->setText("Enter Name");
        // The faint opacity does more than dim the prompt: placeCaret() tells a prompt from a real
        // name by an opacity below 255.
        label->setOpacity(50);
    } else {
        label->setText(name);
        label->setOpacity(255);
    }
    float width = label->contentSize().width;
    // Shrinks only names that are too wide, and sets 1 again for the rest, since the label is used
    // again for each text. A width of 364 gives 273 / 364 = 0.75.
    label->setScale(width > kNameRoom ? kNameRoom / width : 1);
}

void PlayersDialog::upLabelName(int seat, const std::string& name) {
    std::string shown = trimmed(name);
    showName(seat, shown);
    // A text of blanks alone also empties the field, so that the prompt and the field's content
    // agree. Otherwise the field keeps the text as typed and only the label is trimmed.
    if (shown.empty()) nameFields_[seat]->setText("");
}

// The single handler of all the dialog's items; it finds the item by comparing pointers and
// returns after the first match.
void PlayersDialog::onButtonClick(gfx::MenuItem* sender) {
    if (sender == startButton_) {
        SoundPlayer::playClick();
        dismiss(kStart);
        return;
    }
    if (sender == cancelButton_ || sender == closeButton_) {
        SoundPlayer::playClick();
        dismiss(0);
        return;
    }
    for (int j = 0; j < 4; ++j)
        if (sender == countButtons_[j]) {
            SoundPlayer::playClick();
            // Ends a slide still under way, so that a quick second click moves the marker on from
            // where it is instead of having two moves pull at it.
            countMarker_->stopAllActions();
            countMarker_->runAction(
                gfx::act::moveTo(kMarkerSeconds, gfx::Vec2((j + 1) * kCountStep, kCountY)));
            // Stored before the rows are refreshed, because showPlayers() asks the settings which
            // kind each seat now has.
            GameSettings::setPlayersCount(j + 1);
            showPlayers(j + 1);
            return;
        }
    for (int seat = 0; seat < 4; ++seat) {
        if (sender == clearButtons_[seat]) {
            SoundPlayer::playClick();
            // Only a human's name may be cleared; the click on a computer seat changes nothing.
            if (GameSettings::isDevice(seat)) return;
            upLabelName(seat, "");
            nameFields_[seat]->setText("");
            GameSettings::setPlayerName(seat, "");
            return;
        }
        if (sender == kindToggles_[seat]) {
            SoundPlayer::playClick();
            // Winbot is offered with two seats only: otherwise the toggle goes on to a human.
            if (kindToggles_[seat]->selectedIndex() == kWinbot &&
                GameSettings::getPlayersCount() != 2)
                kindToggles_[seat]->setSelectedIndex(kHuman);
            // Read after the correction above. With two seats the clicks go human, computer,
            // Winbot, human; with another count the step after the computer lands on index 2 and
            // is set to 0.
            const int kind = kindToggles_[seat]->selectedIndex();
            bool bot = kind != kHuman;
            // The two flags together hold the kind: human is false and false, computer true and
            // false, Winbot true and true. kindIndex() turns them back into the toggle's index.
            GameSettings::setIsDevice(seat, bot);
            GameSettings::setPlaysToWin(seat, kind == kWinbot);
            // Fetched after the flags are stored, so that a name depending on the kind is the one
            // for the new kind. The label and the field both get it.
            std::string name = GameSettings::getPlayerName(seat, true);
            showName(seat, name);
            nameFields_[seat]->setText(name);
            nameFields_[seat]->setEnabled(!bot);
            clearButtons_[seat]->setVisible(!bot);
            return;
        }
    }
}

void PlayersDialog::editBoxTextChanged(gfx::TextBox* field, std::string text) {
    int seat = field->tag();
    if (seat < 0 || seat >= 4) return;
    // The label comes first: the caret below is placed by the label's new width. The name is
    // passed to the settings untrimmed, and a blank typed at the end does not move the caret,
    // because the label leaves it out.
    upLabelName(seat, text);
    GameSettings::setPlayerName(seat, text);
    // Text can change in a field that is not being edited; the caret then stays where it is.
    if (seat == editingSeat_) placeCaret(seat);
}

void PlayersDialog::editBoxReturn(gfx::TextBox* field) {
    const int seat = field->tag();
    if (seat < 0 || seat >= 4) return;
    // Says the name as the settings return it, so the player hears what was kept and not just what
    // was typed.
    gfx::Speech::instance().say("Player " + std::to_string(seat + 1) + " name, " +
                                GameSettings::getPlayerName(seat, false));
}

void PlayersDialog::placeCaret(int seat) {
    gfx::Label* label = nameLabels_[seat];
    // After the name, or at the start of the prompt when there is none.
    const bool prompt = label->opacity() < 255;
    // The label's width is its unscaled one, so a shrunk name has to be multiplied by its scale. A
    // label at x = 112 with width 364 and scale 0.75 puts the caret at 112 + 273 = 385.
    const float width = prompt ? 0 : label->contentSize().width * label->scaleX();
    caret_->setPosition(label->x() + width, label->y());
}

void PlayersDialog::textBoxEditingBegan(gfx::TextBox* box) {
    const int seat = box->tag();
    if (seat < 0 || seat >= 4 || !caret_) return;
    // Set before any typing arrives, since editBoxTextChanged() moves the caret only for this
    // seat.
    editingSeat_ = seat;
    placeCaret(seat);
    // Stops the blinking left from another field before a new loop starts, or two loops would show
    // and hide the same caret. It begins visible and then switches every half second.
    caret_->stopAllActions();
    caret_->setVisible(true);
    caret_->runAction(gfx::act::repeatForever(gfx::act::sequence(
        {gfx::act::delay(0.5f), gfx::act::hide(), gfx::act::delay(0.5f), gfx::act::show()})));
}

void PlayersDialog::textBoxEditingEnded(gfx::TextBox* box) {
    // When editing moves to another field and that one reports its start first, the end of the old
    // field no longer matches and must not hide the caret now in use.
    if (box->tag() != editingSeat_ || !caret_) return;
    editingSeat_ = -1;
    // The blinking is stopped before the caret is hidden; a loop left running would show it again
    // within a second.
    caret_->stopAllActions();
    caret_->setVisible(false);
}
