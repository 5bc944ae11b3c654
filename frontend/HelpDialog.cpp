/*
 * Builds the rules panel and keeps its printed points, its scrolling and its speech in step with
 * the stored scoring variations. Building only places empty-valued labels on the rules picture;
 * each time the dialog enters the screen the figures are read again and written into them. The Up
 * and Down keys move the view and also step through a list of spoken lines that is made afresh at
 * each press. The doubling flag stored by the refresh is shared by the printed and the spoken
 * table, so a refresh has to come before the first line is read.
 */
#include "frontend/HelpDialog.h"

#include "framework/DialogLook.h"
#include "frontend/PanelLayout.h"
#include "gfx/NineSliceSprite.h"
#include "gfx/Speech.h"
#include "gfx/Sprite.h"
#include "rules/FarkleAI.h"
#include "rules/RulesText.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"

using bv::DialogLook;

namespace {

constexpr float kWidth = 597;
constexpr float kHeight = 475;
constexpr const char* kTableFont = "fonts/tahoma.ttf";
constexpr float kTableFontSize = 13;

// The text "ij" is only a placeholder: refresh() replaces it with the points before the panel is
// used. Null when the label cannot be made, which makes the whole dialog fail to build.
gfx::Label* tableText() {
    gfx::Label* label = gfx::Label::create("ij", kTableFont, kTableFontSize);
    if (label) label->setColor(gfx::Color3B(0, 0, 0));
    return label;
}

// Design units one Up or Down key scrolls the rules.
constexpr float kScrollStep = 120;
constexpr float kKeysLineHeight = 50;  // two lines

}  // namespace

bool HelpDialog::showsKeys_ = false;
const char* const HelpDialog::keysLine =
    "Keys: Space/Enter roll, B bank, Left/Right pick a die, Up/Down hold it, H help, Esc back\n"
    "D, T, P, C say the dice, totals, points set aside, coach; Ctrl+S speech on or off";

HelpDialog* HelpDialog::create(gfx::Layer* parent) {
    return gfx::createWith(new HelpDialog,
                           [&](HelpDialog* d) { return d->initWithParent(parent); });
}

bool HelpDialog::initWithParent(gfx::Layer* parent) {
    gfx::NineSliceSprite* box =
        gfx::NineSliceSprite::create("dialogs/scalable.png", gfx::Rect(70, 70, 350, 240));
    gfx::Sprite* rules = gfx::Sprite::create("dialogs/help.png");
    gfx::MenuItem* close =
        DialogLook::closeButton([this](gfx::MenuItem* sender) { onButtonClick(sender); });
    if (!box || !rules || !close) return false;
    box->setContentSize(gfx::Size(kWidth, kHeight));
    if (!addPanelTitle(box, " How to play ", 450)) return false;

    // The labels below are children of the picture, placed in its own coordinates, so they scroll
    // along with the table they are printed on.
    rules->setAnchor(gfx::Vec2(0, 0));
    for (int n = 1; n <= 6; ++n)
        for (int f = 1; f <= 6; ++f) {
            gfx::Label* label = tableText();
            if (!label) return false;
            // One column per number of dice, one row per face, rows going down. Three dice showing
            // twos (n = 3, f = 2) land at x = 189 + 124 = 313, y = 658 - 34.2 = 623.8, and are
            // kept in table_[2][1].
            label->setPosition(189 + 62 * (n - 1), 658 - 34.2f * (f - 1));
            rules->addChild(label);
            table_[n - 1][f - 1] = label;
        }
    straight_ = tableText();
    threePairs_ = tableText();
    if (!straight_ || !threePairs_) return false;
    straight_->setPosition(356, 453);
    threePairs_->setPosition(356, 419);
    rules->addChild(straight_);
    rules->addChild(threePairs_);

    // The keys line, when shown, takes the bottom of the rules' view.
    const float keysRoom = showsKeys_ ? kKeysLineHeight : 0;
    // Without the keys line the view is 410 high from y = 13; with it, 360 high from y = 63. Its
    // top edge stays at 423 either way, clear of the title.
    rulesView_ = gfx::ScrollView::create(gfx::Size(548, 410 - keysRoom), rules);
    rulesView_->setAnchor(gfx::Vec2(0, 0));
    rulesView_->setPosition(23, 13 + keysRoom);
    // Opens the view at the top of the rules, which is the lowest offset.
    rulesView_->setContentOffset(rulesView_->minContainerOffset());
    box->addChild(rulesView_);

    if (showsKeys_) {
        gfx::Label* keys = DialogLook::caption(keysLine, 17, DialogLook::cream);
        if (!keys) return false;
        keys->setPosition(kWidth / 2, 13 + kKeysLineHeight / 2);
        fitToWidth(keys, 520);
        box->addChild(keys);
    }

    close->setPosition(kWidth - 27, kHeight - 27);
    addPanelMenu(box)->addItem(close);
    // The box is handed to the base class only when complete, so each failure above returns before
    // the dialog is joined to its parent. The focus order comes after it.
    if (!initWithParentAndBox(parent, box)) return false;
    setFocusOrder({close});
    return true;
}

void HelpDialog::onButtonClick(gfx::MenuItem* sender) {
    SoundPlayer::playClick();
    // Closing is the one action here, so the sender is not looked at.
    dismiss(0);
}

bool HelpDialog::keyPressed(const gfx::KeyEvent& event) {
    if (event.key != gfx::Key::Up && event.key != gfx::Key::Down)
        return bv::BVBaseDialog::keyPressed(event);
    // The lowest offset shows the top of the rules; Down moves towards their end.
    gfx::Vec2 offset = rulesView_->contentOffset();
    offset.y += event.key == gfx::Key::Down ? kScrollStep : -kScrollStep;
    rulesView_->setContentOffset(offset, true);

    // Scrolling and reading advance side by side but are not tied: one press is 120 units and one
    // spoken line, whatever part of the picture that line belongs to.
    const std::vector<std::string> lines = spokenLines();
    const int last = int(lines.size()) - 1;
    spokenLine_ += event.key == gfx::Key::Down ? 1 : -1;
    // Held within 0..last, so at either end the same line is said again. From the initial -1 the
    // first Down gives 0, and an Up pressed first gives -2, which also becomes 0.
    spokenLine_ = spokenLine_ < 0 ? 0 : (spokenLine_ > last ? last : spokenLine_);
    gfx::Speech::instance().say(lines[spokenLine_]);
    return true;
}

std::string HelpDialog::spokenIntro() const {
    return "How to play. Down reads the rules a line at a time, Up the line before, Escape "
           "closes them.";
}

std::vector<std::string> HelpDialog::spokenLines() const {
    std::vector<std::string> lines = {kRulesTableTitle};
    const char* faces[6] = {"Ones", "Twos", "Threes", "Fours", "Fives", "Sixes"};
    for (int f = 1; f <= 6; ++f) {
        std::string line = faces[f - 1];
        const char* separator = ": ";
        for (int n = 1; n <= 6; ++n) {
            // Uses the flag that refresh() stored, so the spoken row agrees with the printed one.
            const int points = FarkleAI::sameFacePoints(n, f, doubling_);
            // Counts that score nothing are left out. The separator changes only after a scoring
            // count, so the colon always stands before the first one: if a face scores from three
            // dice on, its line starts with "3 dice" right after the colon.
            if (points <= 0) continue;
            line += separator + std::to_string(n) + (n == 1 ? " die " : " dice ") +
                    std::to_string(points);
            separator = ", ";
        }
        lines.push_back(line);
    }
    const GameSettings::Variations variations = GameSettings::getVariations();
    lines.push_back("Straight, 1 2 3 4 5 6: " + std::to_string(variations.straightScore));
    lines.push_back("Three pairs: " + std::to_string(variations.threePairsScore));
    for (const RulesParagraph& p : kRulesParagraphs)
        lines.push_back(std::string(p.title) + ". " + p.body);
    if (showsKeys_) {
        std::string keys = keysLine;
        const size_t lineBreak = keys.find('\n');
        // The line break on the panel becomes the end of a sentence when spoken.
        if (lineBreak != std::string::npos) keys.replace(lineBreak, 1, ". ");
        lines.push_back(keys);
    }
    return lines;
}

void HelpDialog::onEnter() {
    bv::BVBaseDialog::onEnter();
    // Each showing starts reading from the first line again, and picks up variations changed since
    // the last one.
    spokenLine_ = -1;
    refresh();
}

void HelpDialog::refresh() {
    const GameSettings::Variations variations = GameSettings::getVariations();
    // Set before the loop, which passes it on for all 36 cells.
    doubling_ = variations.doubling;
    for (int n = 1; n <= 6; ++n)
        for (int f = 1; f <= 6; ++f)
            table_[n - 1][f - 1]->setText(toString(FarkleAI::sameFacePoints(n, f, doubling_)));
    straight_->setText(toString(variations.straightScore));
    threePairs_->setText(toString(variations.threePairsScore));
}
